// Who gets a touch: the topmost widget, consumption for the game, pass-through, and drags handed
// from a pressed button to the scroll view above it.
#include "platform/ui/joystick.h"
#include "platform/ui/layout_refresh.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "ui_world.h"

using namespace sf;
using namespace sf::test;

namespace {

using Routing = UiWorld;

TEST_F(Routing, TopmostWidgetWinsAndTheTouchIsKeptFromTheGame) {
    int lower = 0, upper = 0, overlay = 0;
    Entity* c = canvas("Main", 0);
    button(c, "Lower", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}})->addClickListener([&] { ++lower; });
    button(c, "Upper", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 400}})->addClickListener([&] { ++upper; });
    Entity* top = canvas("Overlay", 1);
    button(top, "Corner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 860}})->addClickListener([&] { ++overlay; });

    tap({200, 480});  // only Lower is here
    tap({300, 480});  // Upper overlaps Lower: the later sibling wins
    tap({270, 400});  // the overlay canvas covers the bottom of both
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(overlay, 1);
    EXPECT_TRUE(input.isOverUi(0));
    press({270, 800}, 3);  // nothing there
    EXPECT_FALSE(input.isOverUi(3));
}

TEST_F(Routing, CanvasesAndWidgetsCanLetTouchesThrough) {
    int clicks = 0;
    Entity* hud = canvas("Hud");
    hud->getComponent<Canvas>()->blocksGameTouches = false;
    button(hud, "Pause", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}})->addClickListener([&] { ++clicks; });
    Entity* game = canvas("Controls", 1);
    Button* fire = button(game, "FireArea", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300}});
    fire->passTouches = true;
    int downs = 0, ups = 0;
    fire->addDownListener([&] { ++downs; });
    fire->addUpListener([&] { ++ups; });

    tap({270, 480}, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.isOverUi(0));
    press({100, 50}, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(input.isOverUi(1));
    release({100, 50}, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(Routing, GraphicWithoutWidgetStillKeepsTheTouch) {
    node(canvas(), "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    press({10, 10});
    EXPECT_TRUE(input.isOverUi(0));
    EXPECT_EQ(ui.heldTouches(), 0u);
}

TEST_F(Routing, SliderFollowsTheDragAndCallsItsBinding) {
    Entity* probeEntity = w.createEntity("Probe");
    auto* probe = probeEntity->addComponent<ClickProbe>();
    Entity* c = canvas();
    // Screen x 170..370.
    Entity* s = node(c, "Volume", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    Entity* fill = node(s, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    Entity* handle = node(s, "Handle", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 40}});
    auto* slider = s->addComponent<Slider>();
    slider->fillRect = fill->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    slider->onValueChanged = {UiCall{probeEntity, "ClickProbe", "withFloat", {}},
                              UiCall{probeEntity, "ClickProbe", "withText", std::string("fixed")}};
    std::vector<float> heard;
    slider->addListener([&](float v) { heard.push_back(v); });

    press({220, 480});  // a quarter along: the value jumps there
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    moveTo({320, 500});  // vertical drift does not matter
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->getComponent<RectTransform>()->rect().w, 300);
    EXPECT_FLOAT_EQ(handle->getComponent<RectTransform>()->rect().center().x, 340 + 300);
    moveTo({500, 480});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    moveTo({510, 480});  // still 1: no change, no call
    release({510, 480});
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1}));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"float:0.250000", "text:fixed", "float:0.750000", "text:fixed",
                                                      "float:1.000000", "text:fixed"}));
}

TEST_F(Routing, SliderWholeNumbersRangeAndInteractable) {
    Entity* s = node(canvas(), "Level", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    auto* slider = s->addComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->wholeNumbers = true;
    slider->setValue(0);
    EXPECT_EQ(slider->value(), 10);
    press({170 + 200 * 0.33f, 480});
    EXPECT_EQ(slider->value(), 13);
    release({170 + 200 * 0.33f, 480});
    slider->setValue(99);
    EXPECT_EQ(slider->value(), 20);
    slider->interactable = false;
    press({170, 480});
    EXPECT_EQ(slider->value(), 20);
}

TEST_F(Routing, JoystickGivesTheHorizontalOffsetAndZeroOnRelease) {
    // Base screen x 170..370 (centre 270), so full travel is 100 px either way.
    Entity* base = node(canvas(), "Joystick", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    Entity* knob = node(base, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    auto* stick = base->addComponent<Joystick>();
    stick->knob = knob->getComponent<RectTransform>();

    press({295, 500});
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.25f);
    EXPECT_TRUE(input.isOverUi(0));
    moveTo({220, 300});  // dragging out of the base keeps steering
    EXPECT_FLOAT_EQ(stick->horizontal(), -0.5f);
    EXPECT_EQ(knob->getComponent<RectTransform>()->anchoredPosition, Vec2(-100, 0));
    moveTo({0, 480});
    EXPECT_FLOAT_EQ(stick->horizontal(), -1);
    release({0, 480});
    EXPECT_EQ(stick->horizontal(), 0);
    EXPECT_EQ(knob->getComponent<RectTransform>()->anchoredPosition, Vec2(0, 0));

    press({370 - 1, 480});
    EXPECT_GT(stick->horizontal(), 0.98f);
    base->setActive(false);  // hidden mid-drag
    EXPECT_EQ(stick->horizontal(), 0);
    moveTo({300, 480});
    EXPECT_EQ(stick->horizontal(), 0);

    stick->range = 50;  // knob travel in the base's units
    base->setActive(true);
    release({300, 480});
    press({270 + 10, 480});
    EXPECT_FLOAT_EQ(stick->horizontal(), 0.4f);
    EXPECT_EQ(knob->getComponent<RectTransform>()->anchoredPosition, Vec2(20, 0));
}

struct Scrolling : UiWorld {
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    Button* row = nullptr;
    int clicks = 0;
    void SetUp() override {
        UiWorld::SetUp();
        // Viewport: screen y 380..580; content 1000 units (500 px) tall, top-aligned.
        Entity* v = node(canvas(), "Scores", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
        v->addComponent<Mask>();
        view = v->addComponent<ScrollView>();
        Entity* c = node(v, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}}, false);
        content = c->getComponent<RectTransform>();
        view->content = content;
        row = button(c, "Row", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});  // screen y 530..580
        row->addClickListener([&] { ++clicks; });
        frame();
    }
};

TEST_F(Scrolling, DragMovesTheContentWithinRange) {
    press({200, 400});
    moveTo({200, 402});  // under the threshold: nothing yet
    EXPECT_EQ(content->anchoredPosition.y, 0);
    moveTo({200, 450});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 100);  // 50 px = 100 units since the press
    moveTo({200, 900});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600);  // 1000 tall in a 400 view: 600 at most
    moveTo({200, 100});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);    // never below the top
    release({200, 100});
}

TEST_F(Scrolling, DragFromAButtonScrollsInsteadOfClicking) {
    int ups = 0;
    row->addUpListener([&] { ++ups; });
    press({270, 550});
    EXPECT_TRUE(row->pressed());
    moveTo({270, 575});
    EXPECT_FALSE(row->pressed());  // the scroll view took the touch: the press is let go
    EXPECT_EQ(ups, 1);
    release({270, 575});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 50);
    tap({270, 560});  // the row moved up by 25 px and is still under this point
    EXPECT_EQ(clicks, 1);
}

TEST_F(Scrolling, CodeAndTweensAreBroughtBackIntoRange) {
    content->anchoredPosition.y = -9000;
    frame();
    EXPECT_EQ(content->anchoredPosition.y, 0);
    content->sizeDelta.y = 200;  // shorter than the view: sits at the top
    content->anchoredPosition.y = 150;
    Ui::refreshLayout(view->entity());
    EXPECT_EQ(content->anchoredPosition.y, 0);
}

TEST_F(Scrolling, MaskKeepsTouchesOffHiddenRows) {
    int hidden = 0;
    // 500 units down the content: screen y 280..330, below the view.
    button(&content->entity(), "Hidden", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -500}, {0, 100}})->addClickListener([&] { ++hidden; });
    tap({270, 300});
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(input.isOverUi(0));
    content->anchoredPosition.y = 300;  // scrolled into view: screen y 430..480
    frame();
    tap({270, 450});
    EXPECT_EQ(hidden, 1);
}

}  // namespace
