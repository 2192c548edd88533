#pragma once
// The number of heap allocations the program has made so far. It counts only in a program linked with
// engine_alloc_count (the game, the benchmarks, the allocation tests); elsewhere it stays 0, so the
// sanitizers keep their own new and delete.

#include <atomic>
#include <cstdint>

namespace engine {

std::uint64_t AllocationCount();

namespace detail {
extern std::atomic<std::uint64_t> g_allocations;
} // namespace detail

} // namespace engine
