# Two commands matter: `make play` and `make test`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Seconds each fuzz target runs in `make fuzz`, and in `make fuzz-smoke`.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 3
# Bot runs of `make soak` (at least 1000 waves), and its kills at random moments.
SOAK_RUNS ?= 70
SOAK_KILLS ?= 100
# Warnings are errors in `make test` (and in what it builds); `make play` only shows them.
WERROR ?= OFF
# Debian's Python, the one python3-matplotlib is installed for.
PYTHON ?= /usr/bin/python3

.PHONY: deps build build-asan play test test-asan fuzz fuzz-build fuzz-smoke soak bench balance screens clips clean format web serve-web test-web

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEFIRE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Flags for the game: make play ARGS="--width 720 --height 1280 --data-dir /tmp/lanefire"
play: build
	$(BUILD)/lanefire $(ARGS)

# The formatting, clang-tidy on the changed files, every test binary shuffled and repeated
# (scripts/run-tests) in both builds and each test of $(BUILD) alone, ten kills of the bot, five more on a
# nearly full disk, and the browser build played in headless Chromium (a check each); the last line is the
# summary.
test: WERROR = ON
test: build build-asan web
	@scripts/run-tests --jobs $(JOBS) \
		--check "git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror" \
		--check "scripts/tidy --jobs $(JOBS) $(ASAN_BUILD)" \
		--check scripts/check-includes --check "$(BUILD)/lanefire check-data" \
		--check "scripts/kill-loop --kills 10 $(BUILD)/lanefire" \
		--check "scripts/kill-loop --kills 5 --nearly-full 256 $(BUILD)/lanefire" \
		--check "tests/web/run --web $(WEB_BUILD) --desktop $(BUILD)" --alone $(BUILD) $(BUILD) $(ASAN_BUILD)

# The same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: build-asan
	@scripts/run-tests --jobs $(JOBS) $(ASAN_BUILD)

build-asan: deps
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANEFIRE_SANITIZE=ON -DLANEFIRE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The libFuzzer targets of fuzz/, built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEFIRE_FUZZ=ON -DLANEFIRE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Each target for FUZZ_SECONDS; fails on any crash, hang, leak or sanitizer report.
fuzz: fuzz-build
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Each target for a few seconds: they still build, and their kept inputs still pass.
fuzz-smoke: fuzz-build
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

# The bot for SOAK_RUNS runs under the sanitizers (memory, frame cost, leaks), then SOAK_KILLS kills.
soak: build build-asan
	scripts/soak --runs $(SOAK_RUNS) $(ASAN_BUILD)/lanefire
	scripts/kill-loop --kills $(SOAK_KILLS) $(BUILD)/lanefire
	scripts/kill-loop --kills $(SOAK_KILLS) --nearly-full 256 $(BUILD)/lanefire

# Every benchmark and the program's own figures in one table; `make bench WRITE=1` also writes it into
# docs/performance.md.
bench: build
	@scripts/bench --build $(BUILD) $(if $(WRITE),--out docs/performance.md)

# The bot over many seeds and runs: docs/balance.md and its plots in docs/balance/.
balance: build
	@$(PYTHON) tools/balance.py --binary $(BUILD)/lanefire --jobs $(JOBS)

# A PNG of every screen in docs/screens/ (540x960), to look at side by side.
screens: build
	@scripts/screens $(BUILD)/lanefire docs/screens

# Short animated PNGs in docs/clips/ (a merge, a kill, a wave start, a boss intro), to judge motion.
clips: build
	@PYTHON=$(PYTHON) JOBS=$(JOBS) scripts/clips $(BUILD)/lanefire docs/clips

# The browser build (emscripten, WebGL 2): $(WEB_BUILD)/index.html with lanefire.js, .wasm and .data.
# Debian's emscripten finds its JavaScript modules in /usr/share/nodejs also under another Node.js.
web: deps
	@emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "serve-web: http://localhost:$(WEB_PORT)/"
	@cd $(WEB_BUILD) && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Plays the page in headless Chromium (tests/web/play.mjs); the desktop program gives the frame times beside.
test-web: web
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEFIRE_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lanefire
	@tests/web/run --web $(WEB_BUILD) --desktop $(BUILD)

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
