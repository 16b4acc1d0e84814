#pragma once

// Counts every allocation made through operator new in the process, by replacing the global operator.
// Include it from exactly one source file of a benchmark program.
#include <cstdlib>
#include <new>

#include "bench/AllocationCount.h"

// The counting replacement pairs malloc with free; GCC cannot see that the two replaced operators belong
// together and warns about the pairing.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    tilewick::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
