// The size-class free lists under entities, components and routine frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/core/free_lists.h"
#include "platform/core/world.h"

using namespace sf;

namespace {

struct Block {
    unsigned char* p;
    size_t size;
    unsigned char mark;
};

// Blocks of every class and some beyond the biggest, taken, partly given back and taken again,
// while each live one keeps its own bytes: a broken link or a wrong class would overwrite one.
TEST(FreeLists, LiveBlocksKeepTheirBytes) {
    const size_t sizes[] = {1, 8, 31, 32, 33, 100, 255, 700, 2047, 2048, 2049, 5000, 16384, 16385, 40000};
    std::vector<Block> live;
    auto takeAll = [&](unsigned char mark) {
        for (int round = 0; round < 40; ++round)
            for (size_t s : sizes) {
                auto* p = static_cast<unsigned char*>(freelists::take(s));
                std::memset(p, mark, s);
                live.push_back({p, s, mark});
            }
    };
    takeAll(0x11);
    for (size_t i = 0; i < live.size(); i += 2) freelists::give(live[i].p, live[i].size);
    std::vector<Block> kept;
    for (size_t i = 1; i < live.size(); i += 2) kept.push_back(live[i]);
    live = kept;
    takeAll(0x22);
    for (const Block& b : live) {
        bool intact = true;
        for (size_t i = 0; i < b.size; ++i) intact = intact && b.p[i] == b.mark;
        ASSERT_TRUE(intact) << b.size << " bytes marked " << int(b.mark);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.p) % alignof(std::max_align_t), 0u) << b.size;
    }
    for (const Block& b : live) freelists::give(b.p, b.size);
}

// A destroyed entity's memory serves the next one, and its lists' room goes back with it.
TEST(FreeLists, ADestroyedEntityServesTheNext) {
    World w;
    Entity* first = w.createEntity("first");
    std::set<const void*> rooms{first};
    for (int i = 0; i < 5; ++i) rooms.insert(w.createEntity("child", first));
    w.destroy(first);
    w.frame(1.0 / 60);
    Entity* next = w.createEntity("next");
    EXPECT_TRUE(rooms.count(next));
    EXPECT_EQ(next->childCount(), 0u);
}

// A big list's room (a bullet storm's tag list) is kept for the next list of its size too.
TEST(FreeLists, BigBlocksAreRecycledUpToTheBiggestClass) {
    for (size_t size : {size_t(3000), size_t(9000), size_t(16384)}) {
        void* p = freelists::take(size);
        freelists::give(p, size);
        auto* volatile heap = static_cast<char*>(std::malloc(size));  // would take p back, had it gone to the heap
        heap[0] = 1;  // used, so the compiler keeps the allocation
        EXPECT_EQ(freelists::take(size), p) << size;
        freelists::give(p, size);
        std::free(heap);
    }
}

}  // namespace
