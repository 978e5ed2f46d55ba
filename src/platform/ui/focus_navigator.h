#pragma once
// Keyboard and gamepad drive the UI: arrows or the d-pad move the focus to the nearest reachable
// button in that direction, Enter or the pad's A clicks it. A button is reachable when it is
// focusable, interactable and a touch at its centre would land on it, so a popup over a screen
// keeps the focus inside the popup. Nothing is focused until the first move; the frame is drawn
// on top.
#include <optional>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/ui_rect.h"

namespace sf {

class Button;
class Canvas;
class Input;
class UiPainter;

enum class FocusMove { Up, Down, Left, Right };

class FocusNavigator {
public:
    static constexpr Color kFrameColor{1.0f, 0.86f, 0.25f, 1.0f};
    // canvases in draw order; buttons every known button.
    void update(const Input& in, const std::vector<Canvas*>& canvases, const std::vector<Button*>& buttons);
    void paint(UiPainter& painter, float screenHeight) const;
    Button* focused() const { return focused_; }
    void forget(Button* b) {
        if (focused_ == b) focused_ = nullptr;
    }
    // The button nearest to `from` in direction `move` (screen rects, y up), or none.
    static std::optional<size_t> nearest(const UiRect& from, FocusMove move, const std::vector<UiRect>& others);

private:
    Button* focused_ = nullptr;
    bool padHeld_[5] = {};  // up, down, left, right, A at the previous frame
    UiRect frame_;
    std::vector<Button*> live_;
    std::vector<UiRect> rects_;
    std::vector<size_t> pick_;
    std::vector<UiRect> among_;
};

}  // namespace sf
