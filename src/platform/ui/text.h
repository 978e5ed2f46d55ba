#pragma once
// A text block placed in the rect by one of nine anchors. Sizes are reference pixels (scaled with
// the canvas). Text does not catch touches unless raycastTarget is set in content.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/core/field_types.h"

namespace sf {

enum class TextAnchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
template <>
struct EnumNames<TextAnchor> {
    static const std::vector<std::pair<const char*, TextAnchor>>& list();
};

class Text : public Graphic {
    SF_COMPONENT(Text)
public:
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::TopLeft;
    bool bold = false;
    float outline = 0;  // width in reference pixels; 0: none
    Color outlineColor{0, 0, 0, 1};
    static void describe(ClassBuilder<Text>& b);

    Text() { raycastTarget = false; }
    const std::string& text() const { return text_; }
    void setText(std::string s) { text_ = std::move(s); }
    void paint(UiPainter& painter, const UiPlacement& at) const override;

private:
    std::string text_;
};

}  // namespace sf
