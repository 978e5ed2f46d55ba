#pragma once
// Memory for what is made and dropped by the thousand in play (entities, components, routine
// frames), recycled per size class: a destroyed wave's memory serves the next one. A freed block
// holds the link to the next free one of its class; sizes above the biggest class go straight to
// the heap. An empty class takes a run of blocks at once, each run larger than the one before,
// cut from one block reserved at start-up, so a class that reaches a new peak in play takes
// nothing from the heap until that block is used up. Never given back, and per thread: a class
// holds no more than the most blocks of its size ever alive at once on that thread.
#include <cstddef>
#include <vector>

namespace sf {

namespace freelists {

void* take(std::size_t size);
void give(void* p, std::size_t size) noexcept;

}  // namespace freelists

// For the small lists each entity or collider keeps (components, children, contacts): their room
// comes back to the free lists with their owner.
template <class T>
struct FreeListAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    using value_type = T;
    FreeListAllocator() = default;
    template <class U>
    FreeListAllocator(const FreeListAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(freelists::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { freelists::give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const FreeListAllocator<U>&) const { return true; }
};

template <class T>
using SmallList = std::vector<T, FreeListAllocator<T>>;

}  // namespace sf
