#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace tilewick::platform {

// An allocator for large byte buffers that start out zero: memory comes from calloc, which hands out
// fresh pages already zeroed by the system, so making an all-zero buffer of megabytes writes nothing
// and only the pages later written are ever faulted in. Because of that, value-initialising an element
// (vector(n), resize(n)) leaves the allocation's zero in place instead of storing it again: a vector
// using this allocator must only grow into freshly allocated storage (never shrink and then grow
// back), which holds for buffers sized once.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    // Value-initialisation: the memory is already zero.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    bool operator==(const ZeroedAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace tilewick::platform
