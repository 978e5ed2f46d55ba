#pragma once
// How the UI draws: the renderer implements this once. Everything is in logical screen pixels of
// the 540x960 screen, y down from the top-left, like the renderer's own calls.
#include <string>
#include <string_view>

#include "platform/math/math.h"
#include "platform/ui/ui_rect.h"

namespace sf {

enum class UiHAlign { Left, Center, Right };

struct UiTextStyle {
    float sizePx = 20;
    Color color = Color::white();
    UiHAlign align = UiHAlign::Left;  // each line's alignment about the anchor point
    bool bold = false;
    float outlinePx = 0;  // 0: none
    Color outlineColor{0, 0, 0, 1};
};

// Nine-slice: `border` sprite pixels on each side keep their size (drawn `scale` logical pixels
// per sprite pixel) while the middle stretches. border 0: the whole sprite stretches.
struct UiSlice {
    float border = 0;
    float scale = 1;
};

class UiPainter {
public:
    virtual ~UiPainter() = default;
    // False on frames that are not drawn, where painting would be thrown away.
    virtual bool painting() const { return true; }
    // sprite empty: a solid rectangle of `tint`.
    virtual void image(const std::string& sprite, const UiRect& rect, Color tint, UiSlice slice) = 0;
    // anchor: the block's top-left, top-centre or top-right by style.align; lines split at '\n'.
    virtual void text(std::string_view utf8, Vec2 anchor, const UiTextStyle& style) = 0;
    // Width and height of the whole block.
    virtual Vec2 measureText(std::string_view utf8, float sizePx, bool bold) = 0;
    // Clips nest: each push intersects with the clip already in force.
    virtual void pushClip(const UiRect& rect) = 0;
    virtual void popClip() = 0;
};

}  // namespace sf
