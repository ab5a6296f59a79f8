#pragma once
/// Small blocks from size-class free lists: a block given back is handed out again for the next
/// request of its class, so code that makes and drops small objects at a steady rate (routine
/// frames, resource packs) stops reaching the heap once the lists have warmed up. New blocks come
/// from the global `operator new`, so allocation counters still see the lists grow.
/// Single-threaded, like the rest of the runtime.
#include <cstddef>
#include <new>

namespace eng {

/// A block of at least `size` bytes, aligned for any object up to `alignof(std::max_align_t)`.
void* block_allocate(std::size_t size);
/// Gives back a block of `block_allocate(size)`.
void block_free(void* p, std::size_t size) noexcept;

/// A standard allocator over the block lists (for containers and `std::allocate_shared`).
template <class T>
struct BlockAllocator {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(block_allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { block_free(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
