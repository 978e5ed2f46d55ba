#pragma once
// A grid bucket's list of collider slots. It keeps its first few in place: a bucket mostly
// holds one to three colliders, and a step that reads them then reads nothing but the bucket.
// A crowd (a bullet storm) moves the list to room from the free lists, four times what it
// outgrew, and the list keeps that room until the bucket goes.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/core/free_lists.h"

namespace sf {

class SlotList {
public:
    static constexpr uint32_t kInPlace = 4;

    SlotList() = default;
    SlotList(SlotList&& o) noexcept : size_(o.size_), capacity_(o.capacity_) {
        std::memcpy(inPlace_, o.inPlace_, sizeof inPlace_);  // the slots, or the pointer to them
        o.size_ = 0;
        o.capacity_ = kInPlace;
    }
    SlotList(const SlotList&) = delete;
    SlotList& operator=(const SlotList&) = delete;
    ~SlotList() {
        if (spilled()) freelists::give(room_, capacity_ * sizeof(uint32_t));
    }

    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint32_t* begin() const { return spilled() ? room_ : inPlace_; }
    const uint32_t* end() const { return begin() + size_; }
    uint32_t operator[](size_t i) const { return begin()[i]; }

    void push_back(uint32_t slot) {
        if (size_ == capacity_) grow();
        data()[size_++] = slot;
    }
    // The slot must be listed. Order inside a bucket does not matter: events are sorted before
    // anyone sees them.
    void erase(uint32_t slot) {
        uint32_t* d = data();
        *std::find(d, d + size_, slot) = d[size_ - 1];
        --size_;
    }

private:
    bool spilled() const { return capacity_ > kInPlace; }
    uint32_t* data() { return spilled() ? room_ : inPlace_; }
    void grow() {
        const uint32_t capacity = capacity_ * 4;
        auto* room = static_cast<uint32_t*>(freelists::take(capacity * sizeof(uint32_t)));
        std::memcpy(room, data(), size_ * sizeof(uint32_t));
        if (spilled()) freelists::give(room_, capacity_ * sizeof(uint32_t));
        room_ = room;
        capacity_ = capacity;
    }

    uint32_t size_ = 0, capacity_ = kInPlace;
    union {
        uint32_t inPlace_[kInPlace] = {};
        uint32_t* room_;
    };
};

}  // namespace sf
