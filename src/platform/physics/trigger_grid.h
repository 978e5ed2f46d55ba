#pragma once
// The trigger world's broadphase: the plane cut into square cells, each listing the collider
// slots whose bounding box reaches into it. The cells tile a table, so the grid has no edge: a
// collider far outside the play field only shares a bucket with those a whole table width away,
// and the box tests reject them. The table's side doubles whenever colliders outnumber its
// buckets, so a crowd spread over a wide field does not pile up in aliased buckets. Colliders too
// large or too far out for cells sit in an overflow list that every query also scans. Each bucket
// keeps heard and unheard colliders apart, so that a crowd of unheard ones (bullets) is never
// paired with itself.
#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

#include "platform/physics/slot_list.h"

namespace sf {

// Inclusive cell range covered by a bounding box.
struct GridCells {
    int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool operator==(const GridCells&) const = default;
};

class TriggerGrid {
public:
    // Shots and bullets (0.1 to 0.3) sit in one to four cells, enemies (about 0.5) mostly in
    // one or two, and a cell holds a handful of colliders even in a dense swarm.
    static constexpr float kCellSize = 1.0f;
    // Wider boxes go to the overflow list rather than into dozens of cells. Staying below
    // kTableSide also means one collider never lands twice in the same bucket.
    static constexpr int32_t kMaxSpan = 8;
    static constexpr int32_t kTableSide = 64;  // the side it starts with

    TriggerGrid();

    // False when the box is too wide or too far out for cells (NaN included).
    static bool cover(const b2AABB& box, GridCells& cells);

    struct Bucket {
        SlotList heard, unheard;
    };

    void insert(uint32_t slot, const GridCells& cells, bool heard);
    void remove(uint32_t slot, const GridCells& cells, bool heard);
    void insertOverflow(uint32_t slot) { overflow_.push_back(slot); }
    void removeOverflow(uint32_t slot);

    // Marks the buckets `cells` reaches; takeMarked hands each marked bucket over once, in
    // the order they lie in memory, and clears the marks.
    void mark(const GridCells& cells);
    template <class Visit>
    void takeMarked(Visit&& visit);

    // One bucket holds every cell congruent to (x, y) modulo the table side.
    uint32_t bucketOf(int32_t x, int32_t y) const {
        const int32_t mask = side_ - 1;
        return static_cast<uint32_t>(y & mask) * static_cast<uint32_t>(side_) + static_cast<uint32_t>(x & mask);
    }
    const Bucket& bucket(uint32_t index) const { return buckets_[index]; }
    const std::vector<uint32_t>& overflow() const { return overflow_; }

    // More colliders sit in cells than there are buckets.
    bool crowded() const { return placed_ > buckets_.size(); }
    // Empties the cells into a table of twice the side; the caller inserts its colliders again.
    void grow();

private:
    void makeTable(int32_t side);

    int32_t side_ = kTableSide;
    std::vector<Bucket> buckets_;
    std::vector<uint64_t> marked_;  // a bit per bucket
    std::vector<uint32_t> overflow_;
    size_t placed_ = 0;  // colliders in cells
};

template <class Visit>
void TriggerGrid::takeMarked(Visit&& visit) {
    for (size_t word = 0; word < marked_.size(); ++word) {
        uint64_t bits = marked_[word];
        marked_[word] = 0;
        for (; bits; bits &= bits - 1)
            visit(static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits))));
    }
}

}  // namespace sf
