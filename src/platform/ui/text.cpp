/*
 * Draws a string through the painter, turning reference sizes into pixels and the y-up box into
 * the painter's y-down position. The alignment picks both the horizontal anchor and the top of the
 * block.
 */
#include "platform/ui/text.h"

#include "platform/core/fields.h"
#include "platform/input/touch.h"
#include "platform/ui/placement.h"

namespace sf {

const std::vector<std::pair<const char*, TextAnchor>>& EnumNames<TextAnchor>::list() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<std::pair<const char*, TextAnchor>> names{
        {"topLeft", TextAnchor::TopLeft}, {"top", TextAnchor::Top}, {"topRight", TextAnchor::TopRight},
        {"left", TextAnchor::Left}, {"center", TextAnchor::Center}, {"right", TextAnchor::Right},
        {"bottomLeft", TextAnchor::BottomLeft}, {"bottom", TextAnchor::Bottom}, {"bottomRight", TextAnchor::BottomRight}};
    return names;
}

void Text::describe(ClassBuilder<Text>& b) {
    describeGraphic(b);
    b.field("text", &Text::text_)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("outline", &Text::outline)
        .field("outlineColor", &Text::outlineColor);
}

void Text::paint(UiPainter& painter, const UiPlacement& at) const {
    float px = fontSize * at.map.scale.y;
    if (text_.empty() || px <= 0) return;
    UiRect box = at.screen();
    // This relies on TextAnchor listing rows of three from the top left: Right is 5, which gives
    // column 2 and row 1.
    int a = int(alignment);
    int column = a % 3, row = a / 3;  // 0 left/top, 1 centre/middle, 2 right/bottom
    UiTextStyle style;
    style.sizePx = px;
    style.color = paintedColor();
    style.align = column == 0 ? UiHAlign::Left : column == 1 ? UiHAlign::Center : UiHAlign::Right;
    style.bold = bold;
    style.outlinePx = outline * at.map.scale.y;
    style.outlineColor = outlineColor;
    // The left edge, middle or right edge of the box, matching style.align.
    float x = box.x + box.w * 0.5f * float(column);
    float top = box.y + box.h;  // y up
    // Only the middle and bottom rows need the measured height. For a box at y 100, 200 high, and
    // a block of 50, the top is 225 or 150.
    if (row > 0) {
        float blockH = painter.measureText(text_, px, bold).y;
        top = row == 1 ? box.y + (box.h + blockH) / 2 : box.y + blockH;
    }
    painter.text(text_, {x, kLogicalScreen.y - top}, style);
}


}  // namespace sf
