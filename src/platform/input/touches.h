#pragma once
// Touch records and their per-frame phases. Each record remembers the source that made it (the
// mouse, one SDL finger, a scripted id), so later moves and the release find it again.
#include <cstdint>
#include <vector>

#include "platform/input/touch.h"

namespace sf {

struct TouchSource {
    enum Kind : uint8_t { Mouse, Finger, Scripted };
    Kind kind = Mouse;
    int64_t device = 0, finger = 0;
    bool operator==(const TouchSource&) const = default;
};

class TouchSet {
public:
    // Start of a frame: drops the touches that ended last frame and settles the rest to
    // Stationary. A touch that began and ended within one frame shows Began, then Ended.
    void age();
    // id < 0 takes the lowest id no touch holds. A second press from a source already down
    // within the same frame merges into its touch.
    void press(TouchSource src, Vec2 pos, int id = -1);
    void move(TouchSource src, Vec2 pos);
    void release(TouchSource src, Vec2 pos, bool canceled);
    // The position of the source's touch that is still down, if any.
    const Touch* down(TouchSource src) const;

    size_t size() const { return recs_.size(); }
    const Touch& operator[](size_t i) const { return recs_.at(i).touch; }
    Touch* find(int id);
    const Touch* find(int id) const;

private:
    struct Rec {
        Touch touch;
        TouchSource src;
        bool endPending = false;
        bool cancelPending = false;
    };
    Rec* live(TouchSource src);
    int lowestFreeId() const;
    std::vector<Rec> recs_;
};

}  // namespace sf
