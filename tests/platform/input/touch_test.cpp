// Touch phases, ids and the mapping of mouse and finger events onto the logical screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/log.h"
#include "platform/input/input.h"

using namespace sf;

namespace {

// Builds SDL mouse and finger events, or injects touches directly, and checks the touches an Input
// lists after each frame. Fed and injected events wait for beginFrame(), which gives each touch
// one phase for that frame and drops those that had ended the frame before. SDL counts y downwards
// while the readings count it upwards on a 540x960 logical screen, so most expected positions are
// 960 minus the fed y. The tests also tell a touch's place in the list, touch(i), from its id,
// findTouch(id).
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// As with buttons, which names the source: SDL_TOUCH_MOUSEID marks motion that SDL made up from a
// finger.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// nx and ny are fractions of the window from 0 to 1, not pixels, as SDL reports fingers.
SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}

struct InputTest : ::testing::Test {
    Input in;
    void SetUp() override { log::setQuiet(true); }
    void frame() { in.beginFrame(0, 1.0 / 60); }
};

// One step of a touch's life per frame, and the phase the game reads in that frame.
struct PhaseCase {
    const char* name;
    std::vector<std::vector<std::pair<TouchPhase, Vec2>>> frames;  // injected before each frame
    std::vector<const char*> expected;                               // phase per frame, "-" for none
};

// Looks at the first listed touch alone, which is enough for cases that use a single touch.
const char* phaseName(const Input& in) {
    if (in.touchCount() == 0) return "-";
    switch (in.touch(0).phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Canceled: return "canceled";
    }
    return "?";
}

TEST_F(InputTest, PhasesFollowTheTouchFrameByFrame) {
    using P = TouchPhase;
    // A touch shows one phase a frame. An end or cancel that arrives together with the beginning
    // is held back to the next frame, so that a game reading once a frame never misses the press.
    const std::vector<PhaseCase> cases = {
        {"press, move, hold, lift",
         {{{P::Began, {10, 10}}}, {{P::Moved, {20, 10}}}, {}, {{P::Ended, {20, 10}}}, {}},
         {"began", "moved", "stationary", "ended", "-"}},
        {"press and lift in one frame still shows both",
         {{{P::Began, {10, 10}}, {P::Ended, {10, 10}}}, {}, {}},
         {"began", "ended", "-"}},
        {"a move in the frame it began stays began",
         {{{P::Began, {10, 10}}, {P::Moved, {30, 10}}}, {}},
         {"began", "stationary"}},
        {"a move to the same place is no move",
         {{{P::Began, {10, 10}}}, {{P::Moved, {10, 10}}}},
         {"began", "stationary"}},
        {"cancel",
         {{{P::Began, {10, 10}}}, {{P::Canceled, {10, 10}}}, {}},
         {"began", "canceled", "-"}},
        {"cancel in the frame it began",
         {{{P::Began, {10, 10}}, {P::Canceled, {10, 10}}}, {}},
         {"began", "canceled"}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each case, so that no touch left from the one before is still listed.
        Input fresh;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            for (auto& [phase, pos] : c.frames[f]) fresh.injectTouch(3, phase, pos);
            fresh.beginFrame(0, 1.0 / 60);
            // Indexed by the frame, so expected needs an entry for each entry of frames, the empty
            // ones included.
            EXPECT_STREQ(phaseName(fresh), c.expected[f]) << "frame " << f;
        }
    }
}

TEST_F(InputTest, DeltaSumsTheMovesOfOneFrameAndResetsNext) {
    in.injectTouch(0, TouchPhase::Began, {100, 100});
    frame();
    in.injectTouch(0, TouchPhase::Moved, {110, 100});
    in.injectTouch(0, TouchPhase::Moved, {130, 90});
    frame();
    // (10, 0) and (20, -10) add up; the position is simply the last one given.
    EXPECT_EQ(in.touch(0).delta, Vec2(30, -10));
    EXPECT_EQ(in.touch(0).position, Vec2(130, 90));
    EXPECT_EQ(in.touch(0).positionTopDown, Vec2(130, 960 - 90));
    frame();
    EXPECT_EQ(in.touch(0).delta, Vec2(0, 0));
}

TEST_F(InputTest, InjectedTouchesWaitForTheNextFrame) {
    in.injectTouch(0, TouchPhase::Began, {1, 1});
    EXPECT_EQ(in.touchCount(), 0);
    frame();
    EXPECT_EQ(in.touchCount(), 1);
}

TEST_F(InputTest, MouseLeftButtonIsTouchZeroWithYUp) {
    in.feed(mouseButton(true, 100, 160));
    frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).id, 0);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // 960 - 160 = 800.
    EXPECT_EQ(in.touch(0).position, Vec2(100, 800));
    EXPECT_EQ(in.mousePosition(), Vec2(100, 800));
    in.feed(mouseMotion(120, 160));
    frame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    in.feed(mouseButton(false, 120, 160));
    frame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputTest, MouseWithoutButtonOnlyMovesThePointer) {
    in.feed(mouseMotion(50, 60));
    // The right button begins no touch.
    in.feed(mouseButton(true, 50, 60, 0, SDL_BUTTON_RIGHT));
    frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.mousePosition(), Vec2(50, 900));
}

TEST_F(InputTest, OnePressIsOneTouchWhateverSdlMirrors) {
    // The mouse mirrored as a finger...
    in.feed(mouseButton(true, 100, 100));
    // SDL_MOUSE_TOUCHID marks a finger event that SDL made from the mouse. Counting it as well
    // would list two touches for one press.
    in.feed(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.1f));
    frame();
    EXPECT_EQ(in.touchCount(), 1);
    in.feed(mouseButton(false, 100, 100));
    in.feed(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.2f, 0.1f));
    frame();
    // The first frame shows the touch as ended, the second drops it.
    frame();
    EXPECT_EQ(in.touchCount(), 0);
    // ...and a finger mirrored as the mouse.
    in.feed(finger(SDL_FINGERDOWN, 7, 1, 0.5f, 0.5f));
    in.feed(mouseButton(true, 270, 480, SDL_TOUCH_MOUSEID));
    in.feed(mouseMotion(280, 480, SDL_TOUCH_MOUSEID));
    frame();
    ASSERT_EQ(in.touchCount(), 1);
    // The finger's own place, 0.5 of 540 and of 960. The mirrored motion to x = 280 must not drag
    // it along.
    EXPECT_EQ(in.touch(0).position, Vec2(270, 480));
}

TEST_F(InputTest, FingersGoThroughTheAppsLetterboxMapping) {
    // An app letterboxing by itself: a 1080x2400 window showing the logical screen twice as
    // large, 240 px down.
    in.setWindowMapping([](Vec2 p) { return Vec2{p.x / 2, (p.y - 240) / 2}; }, {1080, 2400});
    in.feed(finger(SDL_FINGERDOWN, 1, 1, 0.25f, 0.1f));  // window (270, 240): the screen's top edge
    in.feed(mouseMotion(540, 2160));                     // window bottom of the screen
    frame();
    ASSERT_EQ(in.touchCount(), 1);
    // Window (270, 240) maps to (135, 0) from the top, which is y = 960 counted upwards.
    EXPECT_EQ(in.touch(0).position, Vec2(135, 960));
    // (540 / 2, (2160 - 240) / 2) is (270, 960) from the top, so y is 0.
    EXPECT_EQ(in.mousePosition(), Vec2(270, 0));
}

TEST_F(InputTest, DefaultMappingTakesSdlsLogicalCoordinates) {
    // With SDL_RenderSetLogicalSize, SDL hands over mouse pixels and finger fractions of the
    // logical screen already.
    in.feed(finger(SDL_FINGERDOWN, 1, 1, 0.25f, 0.75f));
    in.feed(mouseMotion(135, 240));
    frame();
    // 0.25 * 540 = 135 and 960 - 0.75 * 960 = 240.
    EXPECT_EQ(in.touch(0).position, Vec2(135, 240));
    EXPECT_EQ(in.mousePosition(), Vec2(135, 720));
}

TEST_F(InputTest, IdsAreTheLowestFreeAndScriptedIdsAreKept) {
    in.feed(finger(SDL_FINGERDOWN, 1, 10, 0.1f, 0.1f));
    in.feed(finger(SDL_FINGERDOWN, 1, 11, 0.2f, 0.1f));
    frame();
    EXPECT_EQ(in.touch(0).id, 0);
    EXPECT_EQ(in.touch(1).id, 1);
    in.feed(finger(SDL_FINGERUP, 1, 10, 0.1f, 0.1f));
    frame();
    // Until then the ended touch still holds id 0, and the next finger could not have it.
    frame();  // the ended touch is gone now
    in.feed(finger(SDL_FINGERDOWN, 1, 12, 0.3f, 0.1f));
    in.injectTouch(5, TouchPhase::Began, {1, 1});
    in.injectTouch(1, TouchPhase::Began, {1, 1});  // held by a real finger: refused
    frame();
    ASSERT_EQ(in.touchCount(), 3);
    // The list keeps the order of arrival: finger 11 with id 1 moves up to the front, and the new
    // finger follows with the freed id 0.
    EXPECT_EQ(in.touch(0).id, 1);
    EXPECT_EQ(in.touch(1).id, 0);
    EXPECT_EQ(in.touch(2).id, 5);
    // Still finger 11's x, 108, and not the 1 of the refused injection.
    EXPECT_EQ(in.findTouch(1)->position.x, 0.2f * 540);
}

TEST_F(InputTest, OverUiMarkLastsForTheTouch) {
    in.injectTouch(2, TouchPhase::Began, {1, 1});
    frame();
    EXPECT_FALSE(in.isOverUi(2));
    // The mark goes by touch id and outlives the new frame and the move.
    in.markOverUi(2);
    in.injectTouch(2, TouchPhase::Moved, {5, 5});
    frame();
    EXPECT_TRUE(in.isOverUi(2));
    EXPECT_TRUE(in.touch(0).overUi);
    // An id with no touch reads as not over the UI.
    EXPECT_FALSE(in.isOverUi(9));
}

}  // namespace
