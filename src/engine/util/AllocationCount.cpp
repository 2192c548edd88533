/*
 * Holds the atomic counter behind AllocationCount(), whose relaxed read orders no other memory.
 */
#include "engine/util/AllocationCount.h"

namespace engine {

namespace detail {
std::atomic<std::uint64_t> g_allocations{0};
} // namespace detail

std::uint64_t AllocationCount() {
    return detail::g_allocations.load(std::memory_order_relaxed);
}

} // namespace engine
