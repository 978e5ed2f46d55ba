// What the UI hands the painter: order, y-down rects, tints, text placement and clips.
#include <fmt/format.h>

#include "platform/ui/mask.h"
#include "platform/ui/text.h"
#include "ui_world.h"

using namespace sf;
using namespace sf::test;

namespace {

// Turns each painter call into one line of text, so a test compares a whole frame, order included,
// with a list of strings. fmt prints floats in their shortest form, hence "100" and "0.5" in the
// expected lines, and an image without a sprite name shows as "-".
struct RecordingPainter : UiPainter {
    std::vector<std::string> log;
    void image(const std::string& sprite, const UiRect& r, Color tint, UiSlice slice) override {
        log.push_back(fmt::format("image {} {} {} {} {} a={} border={}x{}", sprite.empty() ? "-" : sprite, r.x, r.y, r.w,
                                  r.h, tint.a, slice.border, slice.scale));
    }
    void text(std::string_view s, Vec2 at, const UiTextStyle& st) override {
        log.push_back(fmt::format("text '{}' {} {} size={} align={} outline={}", s, at.x, at.y, st.sizePx, int(st.align),
                                  st.outlinePx));
    }
    // Fixed metrics instead of a real font: half the size per character, so "abcd" at 20 px is 40
    // wide and 20 tall.
    Vec2 measureText(std::string_view s, float sizePx, bool) override { return {float(s.size()) * sizePx / 2, sizePx}; }
    void pushClip(const UiRect& r) override { log.push_back(fmt::format("clip {} {} {} {}", r.x, r.y, r.w, r.h)); }
    void popClip() override { log.push_back("unclip"); }
};

struct Painting : UiWorld {
    RecordingPainter painter;
    void SetUp() override {
        UiWorld::SetUp();
        ui.setPainter(&painter);
    }
    std::vector<std::string> paint() {
        // Clearing first leaves just this frame's calls, so a test can change a component and
        // paint again.
        painter.log.clear();
        frame();
        return painter.log;
    }
};

TEST_F(Painting, CanvasesBySortingOrderThenParentsBeforeChildren) {
    // Created first but with the higher order, so its node must come last in the log.
    Entity* top = canvas("Top", 2);
    Entity* bottom = canvas("Bottom", 1);
    node(top, "T", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 60}});  // top-left corner
    Entity* a = node(bottom, "A", {{0, 0}, {0, 0}, {0, 0}, {20, 40}, {200, 100}});
    a->getComponent<Image>()->sprite.name = "panel";
    a->getComponent<Image>()->border = 4;
    // Scaled with the canvas, two units to a pixel: 3 becomes 1.5, while the border itself stays
    // 4.
    a->getComponent<Image>()->borderScale = 3;
    // Stretched over A less 20 units on each axis: 180 by 80 units, so 90 by 40 px centred in A's
    // 100 by 50.
    node(a, "A1", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    node(bottom, "B", {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 100}})->setActive(false);
    EXPECT_EQ(paint(), (std::vector<std::string>{
                           "image panel 10 890 100 50 a=1 border=4x1.5",  // y down: 960 - 20 - 50
                           "image - 15 895 90 40 a=1 border=0x0.5",
                           "image - 0 0 50 30 a=1 border=0x0.5",
                       }));
}

TEST_F(Painting, MaskClipsOnlyWhatIsBelowIt) {
    Entity* c = canvas();
    Entity* view = node(c, "View", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
    view->addComponent<Mask>();
    // Starts 150 px up, above the 100 px tall view, so it lies wholly outside the clip; it is
    // still handed to the painter, between clip and unclip.
    node(view, "Row", {{0, 0}, {0, 0}, {0, 0}, {0, 300}, {200, 100}});
    node(c, "After", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 20}});
    EXPECT_EQ(paint(), (std::vector<std::string>{
                           "image - 0 860 100 100 a=1 border=0x0.5",
                           "clip 0 860 100 100",
                           "image - 0 760 100 50 a=1 border=0x0.5",
                           "unclip",
                           "image - 0 950 10 10 a=1 border=0x0.5",
                       }));
}

TEST_F(Painting, TextSitsInItsBoxByAnchor) {
    Entity* c = canvas();
    // Box: screen x 100..300, y-down 400..500.
    Entity* box = node(c, "Label", {{0, 0}, {0, 0}, {0, 0}, {200, 920}, {400, 200}}, false);
    auto* t = box->addComponent<Text>();
    t->setText("abcd");  // measured 4 * size/2 wide, size tall
    t->fontSize = 40;    // 20 px
    t->outline = 4;
    struct Case { TextAnchor anchor; const char* want; };
    // x is the box's left edge, middle or right edge, and the measured width does not enter it;
    // align carries the rest. y does allow for the text height: Center is 450 - 20 / 2 = 440, the
    // bottom anchors are 500 - 20 = 480.
    const Case cases[] = {
        {TextAnchor::TopLeft, "text 'abcd' 100 400 size=20 align=0 outline=2"},
        {TextAnchor::Center, "text 'abcd' 200 440 size=20 align=1 outline=2"},
        {TextAnchor::BottomRight, "text 'abcd' 300 480 size=20 align=2 outline=2"},
        {TextAnchor::Bottom, "text 'abcd' 200 480 size=20 align=1 outline=2"},
        {TextAnchor::Left, "text 'abcd' 100 440 size=20 align=0 outline=2"},
    };
    for (const Case& k : cases) {
        t->alignment = k.anchor;
        EXPECT_EQ(paint(), std::vector<std::string>{k.want});
    }
    // The bottom edge stays at 500 and the height goes from 100 to 200 px, so the top moves to
    // 300.
    box->setLocalScale({1, 2, 1});  // scaled about the bottom-left pivot: twice as tall, text too
    t->alignment = TextAnchor::TopLeft;
    EXPECT_EQ(paint(), std::vector<std::string>{"text 'abcd' 100 300 size=40 align=0 outline=4"});
    // Empty text must produce no painter call at all, not a call with an empty string.
    t->setText("");
    EXPECT_TRUE(paint().empty());
}

TEST_F(Painting, PressedAndDisabledButtonsDimTheirImage) {
    Button* b = button(canvas(), "B", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    b->getComponent<Image>()->color = {1, 1, 1, 0.8f};
    // Multiplied with the image's own alpha, not put in its place: 0.8 * 0.5 = 0.4.
    b->disabledColor = {1, 1, 1, 0.5f};
    b->setInteractable(false);
    EXPECT_EQ(paint(), std::vector<std::string>{"image - 220 455 100 50 a=0.4 border=0x0.5"});
}

}  // namespace
