// A bucket's slot list across the move from its own room to the free lists and back to empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/physics/slot_list.h"

namespace sf {
namespace {

std::vector<uint32_t> sorted(const SlotList& list) {
    std::vector<uint32_t> v(list.begin(), list.end());
    std::sort(v.begin(), v.end());
    return v;
}

TEST(SlotList, KeepsEverySlotThroughGrowthErasesAndMoves) {
    for (uint32_t count : {SlotList::kInPlace, SlotList::kInPlace + 1, 100u}) {
        SlotList list;
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < count; ++i) {
            list.push_back(i * 7);
            expected.push_back(i * 7);
        }
        EXPECT_EQ(sorted(list), expected) << count;
        for (uint32_t i = 0; i < count; i += 2) list.erase(i * 7);  // the first, and ones between
        std::erase_if(expected, [](uint32_t s) { return s % 14 == 0; });
        EXPECT_EQ(sorted(list), expected) << count;

        SlotList moved(std::move(list));
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(sorted(moved), expected) << count;
        list.push_back(3);  // the list moved from is usable again, in its own room
        EXPECT_EQ(sorted(list), std::vector<uint32_t>{3});
        while (!moved.empty()) moved.erase(moved[moved.size() - 1]);
        moved.push_back(9);
        EXPECT_EQ(sorted(moved), std::vector<uint32_t>{9});
    }
}

}  // namespace
}  // namespace sf
