/*
 * Works out which button has the focus, once per update, and draws a frame round it. An update
 * reads the pad and keys, rebuilds the list of reachable buttons with their screen rects, drops a
 * focus that is no longer among them, then applies the move and last the click. The focused button
 * and its rect are kept between calls, and painting uses that stored rect, so it shows the state
 * the last update left.
 */
#include "platform/ui/focus_navigator.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/painter.h"
#include "platform/ui/placement.h"
#include "platform/ui/scroll_view.h"

namespace sf {

namespace {

constexpr float kFramePx = 4;  // logical pixels on a 540x960 screen

Vec2 direction(FocusMove m) {
    switch (m) {
        case FocusMove::Up: return {0, 1};
        case FocusMove::Down: return {0, -1};
        case FocusMove::Left: return {-1, 0};
        case FocusMove::Right: return {1, 0};
    }
    return {0, 0};
}

// Starts at the parent, so a scroll view on the entity itself is not its own list. Disabled or
// inactive ones are passed over for the next one up.
ScrollView* scrollerOf(const Entity& e) {
    for (const Entity* p = e.parent(); p; p = p->parent())
        if (auto* s = p->getComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

bool within(const Entity& e, const Entity& ancestor) {
    for (const Entity* p = &e; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// A button scrolled out of its list's view still counts while the list itself can be touched.
bool reachable(const Button& b, const std::vector<Canvas*>& canvases, UiRect& rect) {
    // The rect is filled in before the later tests, so the caller may use it only when the result
    // is true.
    if (!b.focusable || !b.interactable || !b.isActiveAndEnabled() || b.entity().isDestroying()) return false;
    rect = placeOf(b.entity()).screen();
    if (rect.w <= 0 || rect.h <= 0) return false;
    // A button covered at its centre fails here, and so does one cut off by a mask; only the
    // second kind should get through by the test of its list below.
    if (raycast(canvases, rect.center()).widget == &b) return true;
    const ScrollView* list = scrollerOf(b.entity());
    if (!list) return false;
    const RectTransform* view = list->viewport.isNone() ? list->getComponent<RectTransform>() : list->viewport.get();
    if (!view) return false;
    // Nothing over the middle of the view but the list's own parts (or nothing at all).
    const UiHit hit = raycast(canvases, view->screenRect().center());
    return !hit.graphic || within(hit.graphic->entity(), list->entity());
}

}  // namespace

// Moving right from (0, 0), a button at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 * 30
// = 120, so the first wins. On equal scores the earlier entry stays.
std::optional<size_t> FocusNavigator::nearest(const UiRect& from, FocusMove move, const std::vector<UiRect>& others) {
    const Vec2 dir = direction(move), c = from.center();
    std::optional<size_t> best;
    float bestScore = 0;
    for (size_t i = 0; i < others.size(); ++i) {
        const Vec2 d = others[i].center() - c;
        const float along = d.x * dir.x + d.y * dir.y;
        // This also drops the starting button itself, whose distance is 0, so callers can leave it
        // in the list.
        if (along <= 1) continue;  // beside or behind
        // The direction is a unit vector, so the cross product's size is the sideways distance in
        // pixels.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Straight ahead wins over a closer button far to the side.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::update(const Input& in, const std::vector<Canvas*>& canvases, const std::vector<Button*>& buttons) {
    const Gamepads& pads = in.gamepads();
    const bool held[5] = {pads.dpadUp(), pads.dpadDown(), pads.dpadLeft(), pads.dpadRight(), pads.south()};
    bool padDown[5];
    // Turns held buttons into single presses: a direction kept down moves the focus once. The
    // state is stored on every update, even when nothing is focused.
    for (int i = 0; i < 5; ++i) {
        padDown[i] = held[i] && !padHeld_[i];
        padHeld_[i] = held[i];
    }
    std::optional<FocusMove> move;
    // One move per update; when several directions go down together, up wins over down, then left,
    // then right.
    if (in.keyDown("up") || padDown[0]) move = FocusMove::Up;
    else if (in.keyDown("down") || padDown[1]) move = FocusMove::Down;
    else if (in.keyDown("left") || padDown[2]) move = FocusMove::Left;
    else if (in.keyDown("right") || padDown[3]) move = FocusMove::Right;
    const bool press = in.keyDown("return") || in.keyDown("keypad enter") || padDown[4];

    // Scratch lists kept between frames: a frame with buttons on screen allocates nothing.
    std::vector<Button*>& live = live_;
    std::vector<UiRect>& rects = rects_;
    live.clear();
    rects.clear();
    UiRect r;
    bool focusLive = false;
    for (Button* b : buttons)
        if (reachable(*b, canvases, r)) {
            if (b == focused_) {
                focusLive = true;
                // Taken afresh each update, since the button may have moved or its list scrolled.
                frame_ = r;
            }
            live.push_back(b);
            rects.push_back(r);
        }
    // A lost focus isn't handed to a neighbour: the next move starts again from the top, and a
    // press alone does nothing.
    if (!focusLive) focused_ = nullptr;

    if (move) {
        if (!focused_) {
            // The first move picks the top-most button (left-most among equals) to start from.
            for (size_t i = 0; i < live.size(); ++i) {
                const Vec2 a = rects[i].center();
                // Centres within half a pixel count as one row: at heights 600.3 and 600 the left
                // one wins, though it may be slightly lower.
                if (!focused_ || a.y > frame_.center().y + 0.5f ||
                    (std::fabs(a.y - frame_.center().y) <= 0.5f && a.x < frame_.center().x)) {
                    focused_ = live[i];
                    frame_ = rects[i];
                }
            }
        } else {
            // Within a list first: its far end lies beyond the buttons around it.
            std::vector<size_t>& pick = pick_;
            std::vector<UiRect>& among = among_;
            pick.clear();
            among.clear();
            if (const ScrollView* list = scrollerOf(focused_->entity()))
                for (size_t i = 0; i < live.size(); ++i)
                    if (scrollerOf(live[i]->entity()) == list) {
                        // `among` holds only this list's rects, so `pick` maps its indices back to
                        // positions in `live`.
                        pick.push_back(i);
                        among.push_back(rects[i]);
                    }
            std::optional<size_t> to;
            // Falls back to all reachable buttons when the list has none further that way, or when
            // the focused button is in no list and `among` is empty.
            if (auto j = nearest(frame_, *move, among)) to = pick[*j];
            else to = nearest(frame_, *move, rects);
            if (to) {
                focused_ = live[*to];
                frame_ = rects[*to];
            }
        }
    }
    if (move && focused_)
        if (ScrollView* list = scrollerOf(focused_->entity())) {
            // Revealing can scroll the content and move the button, so its rect is worked out
            // again before it is painted.
            list->reveal(frame_);
            frame_ = placeOf(focused_->entity()).screen();
        }
    // Comes after the move, so a direction and a press in the same update click the newly focused
    // button.
    if (press && focused_) focused_->click();
}

void FocusNavigator::paint(UiPainter& painter, float screenHeight) const {
    if (!focused_) return;
    // The stored rect has y up, while the painter wants y down from the top.
    const UiRect r = topDown(frame_, screenHeight);
    const float t = kFramePx;
    // The top and bottom strips run past both sides to fill the corners: round a 100x40 button
    // they are 108x4, and the side strips 4x40.
    painter.image("", {r.x - t, r.y - t, r.w + 2 * t, t}, kFrameColor, {});
    painter.image("", {r.x - t, r.y + r.h, r.w + 2 * t, t}, kFrameColor, {});
    painter.image("", {r.x - t, r.y, t, r.h}, kFrameColor, {});
    painter.image("", {r.x + r.w, r.y, t, r.h}, kFrameColor, {});
}

}  // namespace sf
