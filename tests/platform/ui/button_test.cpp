// Buttons: bindings by name with their arguments, listeners, interactable, press and release.
#include "ui_world.h"

using namespace sf;
using namespace sf::test;

namespace {

// Puts one button on a canvas, plays touches on it and reads what ran, in order, from the calls
// list of a probe component. The bindings aim at the probe on an entity of its own, so a call that
// shows up there was routed by its target and not by the button's place in the tree. SetUp runs
// the base's set-up first, as the world and canvas come from there. Tests that reuse the button
// clear the list between rounds.
struct Buttons : UiWorld {
    Entity* probeEntity = nullptr;
    ClickProbe* probe = nullptr;
    Button* b = nullptr;  // screen x 220..320, y 455..505
    void SetUp() override {
        UiWorld::SetUp();
        probeEntity = w.createEntity("Probe");
        probe = probeEntity->addComponent<ClickProbe>();
        // Canvas units are half a screen unit here, so 200 x 100 about the centre (270, 480)
        // covers 100 x 50 on screen.
        b = button(canvas(), "Play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    }
    // The C++ type of arg decides which kind of argument the binding holds; left out, the method
    // is called without one. Text is therefore passed as a std::string and not as a bare literal.
    UiCall call(const char* method, MethodArg arg = {}) {
        UiCall c;
        c.target = probeEntity;
        c.component = "ClickProbe";
        c.method = method;
        c.arg = std::move(arg);
        return c;
    }
};

TEST_F(Buttons, ClickCallsEachBindingWithItsArgumentThenListeners) {
    b->onClick = {call("ping"), call("withInt", 7), call("withFloat", 0.5f), call("withText", std::string("classic")),
                  call("withEntity", Ref<Entity>(probeEntity))};
    b->addClickListener([&] { probe->calls.push_back("listener"); });
    tap({270, 480});
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"ping", "int:7", "float:0.500000", "text:classic",
                                                      "entity:Probe", "listener"}));
    // The touch can still be looked up after the tap has ended, with its mark that the UI took it.
    EXPECT_TRUE(input.findTouch(0)->overUi);
}

TEST_F(Buttons, BindingWithoutTargetCallsTheButtonsOwnEntity) {
    // With the target cleared, the component is looked up on the button's entity, which has no
    // ClickProbe until this line.
    auto* own = b->entity().addComponent<ClickProbe>();
    UiCall c = call("ping");
    c.target = nullptr;
    b->onClick = {c};
    tap({270, 480});
    EXPECT_EQ(own->calls, std::vector<std::string>{"ping"});
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(Buttons, MissingTargetsAreSkippedAndTheRestStillRun) {
    UiCall gone = call("ping");
    Entity* doomed = w.createEntity("Doomed");
    gone.target = doomed;
    w.destroy(doomed);
    UiCall wrongComponent = call("ping");
    wrongComponent.target = &b->entity();  // has no ClickProbe
    // The two broken bindings come first, so giving up at the first failure would leave the list
    // empty.
    b->onClick = {gone, wrongComponent, call("withInt", 1)};
    frame();
    tap({270, 480});
    EXPECT_EQ(probe->calls, std::vector<std::string>{"int:1"});
}

TEST_F(Buttons, ClickNeedsPressAndReleaseOverTheButton) {
    b->onClick = {call("ping")};
    b->onDown = {call("withText", std::string("down"))};
    b->onUp = {call("withText", std::string("up"))};
    press({270, 480});
    EXPECT_TRUE(b->pressed());
    moveTo({400, 480});  // slide off and let go elsewhere
    release({400, 480});
    // onUp answers the press wherever the finger lifts; only the click depends on lifting over the
    // button.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"text:down", "text:up"}));
    probe->calls.clear();
    press({400, 480});  // pressed elsewhere, released on it
    release({270, 480});
    // Without a press that began on it, the button gets neither the click nor onUp.
    EXPECT_TRUE(probe->calls.empty());
    press({230, 460});  // within the button: near its corner
    // A long slide inside the rect does not cancel the click. On release onUp runs before onClick.
    moveTo({310, 500});
    release({310, 500});
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"text:down", "text:up", "ping"}));
}

TEST_F(Buttons, NotInteractableIgnoresTouchesButStillHoldsThem) {
    b->onClick = {call("ping")};
    b->onDown = {call("withText", std::string("down"))};
    b->setInteractable(false);
    tap({270, 480});
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_TRUE(input.findTouch(0)->overUi);  // the game must not steer to a greyed-out button
    // Clicking from code obeys interactable as well, and reports through its result that nothing
    // ran.
    EXPECT_FALSE(b->click());
    b->setInteractable(true);
    frame();
    tap({270, 480});
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"text:down", "ping"}));
}

TEST_F(Buttons, TurningOffWhileHeldSuppressesTheClickButNotTheRelease) {
    b->onClick = {call("ping")};
    b->onUp = {call("withText", std::string("up"))};
    press({270, 480});
    b->setInteractable(false);
    // Interactable is looked at again on release, so the click is dropped, while onUp still runs
    // to pair with the press already made.
    release({270, 480});
    EXPECT_EQ(probe->calls, std::vector<std::string>{"text:up"});
}

TEST_F(Buttons, HidingAHeldButtonReleasesIt) {
    b->onUp = {call("withText", std::string("up"))};
    press({270, 480});
    b->entity().setActive(false);
    // The release is sent from within setActive, before another frame or touch event.
    EXPECT_EQ(probe->calls, std::vector<std::string>{"text:up"});
    release({270, 480});  // the release goes nowhere now
    EXPECT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(ui.heldTouches(), 0u);
}

TEST_F(Buttons, LookTintsTheImageWithoutReplacingItsColour) {
    Image* img = b->getComponent<Image>();
    img->color = {1, 0, 0, 1};  // game code recolours the button
    frame();
    EXPECT_EQ(img->paintedColor(), (Color{1, 0, 0, 1}));
    press({270, 480});
    // The tint is multiplied in for painting only. Writing it into color would lose the red set
    // above and would tint a second time on the next change of look.
    EXPECT_EQ(img->paintedColor(), mulColor({1, 0, 0, 1}, b->pressedColor));
    release({270, 480});
    b->setInteractable(false);
    frame();
    EXPECT_EQ(img->paintedColor(), mulColor({1, 0, 0, 1}, b->disabledColor));
}

TEST_F(Buttons, TwoFingersOnTwoButtonsClickBoth) {
    // 400 units down is 200 on screen, which puts the centre at (270, 280).
    Button* other = button(b->entity().parent(), "Other", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -400}, {200, 100}});
    b->onClick = {call("withInt", 1)};
    other->onClick = {call("withInt", 2)};
    input.injectTouch(0, TouchPhase::Began, {270, 480});
    input.injectTouch(1, TouchPhase::Began, {270, 280});
    frame();
    input.injectTouch(1, TouchPhase::Ended, {270, 280});
    frame();
    input.injectTouch(0, TouchPhase::Ended, {270, 480});
    frame();
    // Each finger keeps the button it pressed, so the clicks come in the order of release, finger
    // 1 first.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"int:2", "int:1"}));
}

}  // namespace
