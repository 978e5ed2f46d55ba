/*
 * Lays out buttons on a canvas, sends key presses and compares the name of the focused button
 * after them. The table of layouts covers plain moves with the arrows; separate tests cover
 * clicking by key, popups and hidden buttons. The last test calls the search for the nearest rect
 * directly, with no world at all. Moves build on each other, as each starts from the button the
 * one before left focused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_world.h"

namespace sf::test {
namespace {

// One button to create. The flags default to true, so a table entry spells them out only for a
// locked button (interactable false) or one the keys must skip (focusable false).
struct Spot {
    std::string name;
    Vec2 pos;
    bool interactable = true;
    bool focusable = true;
};

struct FocusCase {
    std::string what;
    std::vector<Spot> layout;       // canvas units about the centre, y up
    std::vector<std::string> keys;  // pressed one per frame
    std::string focused;            // "" = nothing
};

// GoogleTest finds this overload by argument lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.what; }

// UiWorld already is a test fixture, so only the parameter interface is added. Both TEST_P and
// TEST_F use this class, but GetParam has a value only in the TEST_P cases.
class Focus : public UiWorld, public ::testing::WithParamInterface<FocusCase> {
protected:
    // Press and release each get a frame of their own, so the same key twice in a row counts as
    // two moves.
    void pressKey(const std::string& k) {
        input.injectKey(k, true);
        frame();
        input.injectKey(k, false);
        frame();
    }
    std::string focusedName() const {
        const Button* b = ui.focus().focused();
        // Nothing focused becomes the empty name, the same mark FocusCase uses.
        return b ? b->entity().name : "";
    }
};

// A column of three with a pair beside the middle one.
const std::vector<Spot> kMenu = {{"top", {0, 400}}, {"mid", {0, 0}}, {"bottom", {0, -400}}, {"side", {400, 20}}};
// A play screen: a control up top that the keys must leave alone, a window's button below it.
const std::vector<Spot> kPlay = {{"autoFire", {300, 700}, true, false}, {"next", {0, 0}}};
// A grid of 2x2 with the top right locked.
const std::vector<Spot> kGrid = {{"a", {-200, 200}}, {"b", {200, 200}, false}, {"c", {-200, -200}}, {"d", {200, -200}}};

TEST_P(Focus, ArrowsMoveToTheNearestReachableButton) {
    const FocusCase& c = GetParam();
    Entity* cv = canvas();
    for (const Spot& s : c.layout) {
        Button* b = button(cv, s.name, {.pos = s.pos, .size = {200, 120}});
        b->interactable = s.interactable;
        b->focusable = s.focusable;
    }
    frame();
    // The first key only picks a starting button, whatever its direction; the later ones move from
    // there. So two downs in the column end on mid, not on bottom.
    for (const std::string& k : c.keys) pressKey(k);
    EXPECT_EQ(focusedName(), c.focused) << c.what;
}

// In the grid, right from a skips the locked b and takes d, although d is as far down as it is
// across. In the play layout up never reaches autoFire. The descriptions hold spaces and colons,
// which test names do not allow, so the cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Focus,
    ::testing::Values(FocusCase{"no key: nothing focused", kMenu, {}, ""},
                      FocusCase{"the first move takes the top button", kMenu, {"down"}, "top"},
                      FocusCase{"then down the column", kMenu, {"down", "down"}, "mid"},
                      FocusCase{"past the last stays on it", kMenu, {"down", "down", "down", "down"}, "bottom"},
                      FocusCase{"up from the bottom", kMenu, {"down", "down", "down", "up"}, "mid"},
                      FocusCase{"right reaches the side button", kMenu, {"down", "down", "right"}, "side"},
                      FocusCase{"left comes back", kMenu, {"down", "down", "right", "left"}, "mid"},
                      FocusCase{"nothing to the left stays", kMenu, {"down", "left"}, "top"},
                      FocusCase{"a locked button is passed over", kGrid, {"down", "right"}, "d"},
                      FocusCase{"down from the top left", kGrid, {"down", "down"}, "c"},
                      FocusCase{"then right", kGrid, {"down", "down", "right"}, "d"},
                      FocusCase{"up past the locked one goes on diagonally", kGrid, {"down", "down", "right", "up"}, "a"},
                      FocusCase{"a play control is never focused", kPlay, {"up", "up", "right"}, "next"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Focus, EnterClicksTheFocusedButtonOnly) {
    Entity* cv = canvas();
    Button* top = button(cv, "top", {.pos = {0, 200}, .size = {200, 120}});
    Button* low = button(cv, "low", {.pos = {0, -200}, .size = {200, 120}});
    int topClicks = 0, lowClicks = 0;
    top->addClickListener([&] { ++topClicks; });
    low->addClickListener([&] { ++lowClicks; });
    frame();
    // The key neither clicks nor gives anything the focus, so the first down below still takes top
    // and the second moves to low.
    pressKey("return");  // nothing focused yet
    EXPECT_EQ(topClicks + lowClicks, 0);
    pressKey("down");
    pressKey("down");
    pressKey("return");
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(Focus, APopupOverTheScreenKeepsTheFocusInside) {
    Entity* cv = canvas();
    button(cv, "behind", {.pos = {0, 600}, .size = {200, 120}});
    // Stretched over the whole canvas and added after behind, so it lies on top of that button.
    Entity* popup = node(cv, "popup", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    button(popup, "yes", {.pos = {-200, 0}, .size = {200, 120}});
    button(popup, "no", {.pos = {200, 0}, .size = {200, 120}});
    frame();
    pressKey("up");
    EXPECT_EQ(focusedName(), "yes");
    // Going by position alone, this would reach behind, 600 units higher.
    pressKey("up");
    EXPECT_EQ(focusedName(), "yes") << "the covered button is out of reach";
    pressKey("right");
    EXPECT_EQ(focusedName(), "no");
    popup->setActive(false);
    frame();
    // The focus is dropped rather than handed on, so the next key makes a fresh start with the
    // buttons now in reach.
    EXPECT_EQ(focusedName(), "") << "a hidden button loses the focus";
    pressKey("down");
    EXPECT_EQ(focusedName(), "behind");
}

TEST(FocusNearest, PrefersStraightAheadOverACloserButtonToTheSide) {
    const UiRect from{0, 0, 10, 10};
    const std::vector<UiRect> others = {{60, 100, 10, 10}, {0, 150, 10, 10}, {0, -100, 10, 10}};
    // The rect at index 0 is nearer, about 117 from centre to centre against 150, but it lies 60
    // to the side.
    EXPECT_EQ(FocusNavigator::nearest(from, FocusMove::Up, others), 1u);
    EXPECT_EQ(FocusNavigator::nearest(from, FocusMove::Down, others), 2u);
    // Only index 0 has its centre further right, so it wins although it lies mostly above. To the
    // left there is none, hence no result.
    EXPECT_EQ(FocusNavigator::nearest(from, FocusMove::Right, others), 0u);
    EXPECT_EQ(FocusNavigator::nearest(from, FocusMove::Left, others), std::nullopt);
}

}  // namespace
}  // namespace sf::test
