#pragma once
// Replaces every plain form of new and delete with one that counts allocations. Include it in exactly one
// source file of a test or benchmark binary: replacement allocation functions exist once per program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace test {
inline std::atomic<long> g_allocations{0};
// Allocations made by the program so far.
inline long Allocations() {
    return g_allocations.load();
}
} // namespace test

// Every plain form, so that each allocation pairs with its own release (also under the sanitizers).
void* operator new(std::size_t size) {
    ++test::g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++test::g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
