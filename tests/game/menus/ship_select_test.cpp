// The ship-select screen: which skins can be pressed, the preview and the recorded choice.
#include <gtest/gtest.h>

#include "game/fixtures/flow/flow_support.h"
#include "game/flow/pref_keys.h"
#include "game/menus/ship_menu_system.h"
#include "game/player/current_ship_manager.h"
#include "harness.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace sf;
using namespace sf::game;

namespace {

// Checks the eight skin buttons, numbered 0 to 7, by calling the menu's handlers and reading the
// scene back. Unlocks are read from preferences at start-up, so they are stored before the scene
// opens. The first child of a button is its lock cover, which shows exactly when the button cannot
// be pressed. pressable() and locked() look through the menu pointer, so a test can aim them at
// another harness by reassigning it.
struct ShipSelectFixture : ::testing::Test {
    test::Harness h{flow_fixture::contentDir()};
    flow_fixture::TraceCapture trace;
    ShipMenuSystem* menu = nullptr;
    void open() {
        h.open("M7Ships");
        h.frames(1);
        menu = h.world().findObjectOfType<ShipMenuSystem>();
        ASSERT_TRUE(menu);
    }
    std::vector<int> pressable() {
        std::vector<int> out;
        for (int n = 0; n < 8; ++n)
            if (menu->ships[size_t(n)]->getComponent<Button>()->interactable) out.push_back(n);
        return out;
    }
    std::vector<int> locked() {
        std::vector<int> out;
        for (int n = 0; n < 8; ++n)
            if (menu->ships[size_t(n)]->child(0)->activeSelf()) out.push_back(n);
        return out;
    }
};

TEST_F(ShipSelectFixture, OnlyTheDefaultAndUnlockedSkinsCanBePressed) {
    struct Case { std::vector<int> unlocked; std::vector<int> pressable; };
    for (const Case& c : {Case{{}, {0}}, Case{{3}, {0, 3}}, Case{{1, 7}, {0, 1, 7}}}) {
        test::Harness fresh{flow_fixture::contentDir()};
        // Skin 0 needs no entry: with nothing stored it alone can be pressed, and {3} gives 0 and
        // 3.
        for (int n : c.unlocked)
            fresh.engine.prefs().setString(prefkey::shipUnlocked(n), prefkey::shipUnlockedValue(n));
        fresh.open("M7Ships");
        fresh.frames(1);
        menu = fresh.world().findObjectOfType<ShipMenuSystem>();
        ASSERT_TRUE(menu);
        EXPECT_EQ(pressable(), c.pressable);
        // The covers must be the exact complement: with 0 and 3 open, 1, 2, 4, 5, 6 and 7 are
        // covered.
        std::vector<int> shut;
        for (int n = 0; n < 8; ++n)
            if (std::find(c.pressable.begin(), c.pressable.end(), n) == c.pressable.end()) shut.push_back(n);
        EXPECT_EQ(locked(), shut);
    }
}

TEST_F(ShipSelectFixture, ChoosingRecordsOneSkin) {
    open();
    ASSERT_TRUE(CurrentShipManager::instance);
    CurrentShipManager& rec = *CurrentShipManager::instance;
    menu->SetShipGameView(5);
    // Choosing 2 after 5 has to clear the flag for 5, or the record would hold two skins.
    menu->SetShipGameView(2);
    EXPECT_TRUE(rec.ship2);
    EXPECT_FALSE(rec.ship5 || rec.def);
    menu->SetShipGameView(0);
    EXPECT_TRUE(rec.def);
    EXPECT_FALSE(rec.ship2);
}

TEST_F(ShipSelectFixture, PreviewShowsThePressedSkinAndTheSoundPlaysOnlyWhenTheWindowOpens) {
    open();
    Entity* window = &menu->ShipSelectCanvas->entity();
    menu->ShipImageSetter(h.world().find("Canvas/Ship3"));
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(menu->image->sprite.name, "g1dot");
    // The window is already up, so this press plays nothing and the count stays at 1.
    menu->ShipImageSetter(h.world().find("Canvas/Ship0"));
    EXPECT_EQ(trace.sounds("playercapture"), 1);
    menu->closeShipSelect();
    EXPECT_FALSE(window->activeSelf());
    // Closing makes the next press an opening again, even for the same skin, so the count goes to
    // 2.
    menu->ShipImageSetter(h.world().find("Canvas/Ship0"));
    EXPECT_EQ(trace.sounds("playercapture"), 2);
}

}  // namespace
