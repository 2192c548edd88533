# Two commands matter: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan

.PHONY: deps build play test test-asan bench screens clean format

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/lanefire

test: build test-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(BUILD)/lanefire check-data

# The same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE render

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

# A PNG of every screen in docs/screens/ (540x960), to look at side by side.
screens: build
	@scripts/screens $(BUILD)/lanefire docs/screens

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
