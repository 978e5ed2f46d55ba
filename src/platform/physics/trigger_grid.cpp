#include "platform/physics/trigger_grid.h"

#include <algorithm>

namespace sf {

namespace {

// Cell coordinates stay inside int32; spans between them are taken in 64 bits, where a box
// from -2^30 to 2^30 cannot wrap to a negative width.
constexpr float kMaxCellCoord = float(1 << 30);

// std::floor is a library call without SSE4.1; the range is already checked.
int32_t floorToInt(float v) {
    auto i = static_cast<int32_t>(v);
    return i - (v < static_cast<float>(i));
}

void eraseOne(std::vector<uint32_t>& list, uint32_t slot) {
    // Order does not matter: events are sorted before anyone sees them.
    auto it = std::find(list.begin(), list.end(), slot);
    *it = list.back();
    list.pop_back();
}

}  // namespace

TriggerGrid::TriggerGrid() { makeTable(kTableSide); }

void TriggerGrid::makeTable(int32_t side) {
    side_ = side;
    buckets_.clear();
    buckets_.resize(size_t(side) * size_t(side));
    marked_.assign((buckets_.size() + 63) / 64, 0);
    placed_ = 0;
}

void TriggerGrid::grow() { makeTable(side_ * 2); }

bool TriggerGrid::cover(const b2AABB& box, GridCells& cells) {
    constexpr float inv = 1.0f / kCellSize;
    float x0 = box.lowerBound.x * inv, y0 = box.lowerBound.y * inv;
    float x1 = box.upperBound.x * inv, y1 = box.upperBound.y * inv;
    // Written so that NaN fails too.
    bool inRange = x0 >= -kMaxCellCoord && y0 >= -kMaxCellCoord && x1 <= kMaxCellCoord &&
                   y1 <= kMaxCellCoord;
    if (!inRange) return false;
    cells = {floorToInt(x0), floorToInt(y0), floorToInt(x1), floorToInt(y1)};
    auto span = [](int32_t lo, int32_t hi) { return int64_t(hi) - int64_t(lo); };
    return span(cells.x0, cells.x1) < kMaxSpan && span(cells.y0, cells.y1) < kMaxSpan;
}

void TriggerGrid::insert(uint32_t slot, const GridCells& cells, bool heard) {
    for (int32_t y = cells.y0; y <= cells.y1; ++y)
        for (int32_t x = cells.x0; x <= cells.x1; ++x) {
            Bucket& bucket = buckets_[bucketOf(x, y)];
            (heard ? bucket.heard : bucket.unheard).push_back(slot);
        }
    ++placed_;
}

void TriggerGrid::remove(uint32_t slot, const GridCells& cells, bool heard) {
    for (int32_t y = cells.y0; y <= cells.y1; ++y)
        for (int32_t x = cells.x0; x <= cells.x1; ++x) {
            Bucket& bucket = buckets_[bucketOf(x, y)];
            (heard ? bucket.heard : bucket.unheard).erase(slot);
        }
    --placed_;
}

void TriggerGrid::mark(const GridCells& cells) {
    for (int32_t y = cells.y0; y <= cells.y1; ++y)
        for (int32_t x = cells.x0; x <= cells.x1; ++x) {
            uint32_t index = bucketOf(x, y);
            marked_[index / 64] |= uint64_t(1) << (index % 64);
        }
}

void TriggerGrid::removeOverflow(uint32_t slot) { eraseOne(overflow_, slot); }

}  // namespace sf
