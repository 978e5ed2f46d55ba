// The skin from the selection record: its animator flag and shot template, applied at the first
// frame and again after each kill.
#include "ship_scene.h"

#include "game/player/ship_skin.h"

namespace sf::game::ship_fixture {
namespace {

struct Skins : ShipScene {
    // The skin source stays set until it is replaced, so an empty one goes back here; otherwise
    // the last skin chosen would carry over into later tests.
    void TearDown() override { setSkinSource({}); }
};

TEST_F(Skins, AppliedAtTheFirstFrameFromTheSelection) {
    const std::vector<std::string> flags{"isPlayerBlue", "isPlayerOrange", "isPlayerGreen", "isPlayerKorvane",
                                         "isPlayerSuperKorvane", "isPlayerRedCross", "isPlayerRealOrange"};
    struct Case {
        ShipSkin skin;
        const char* flag;  // nullptr: none
        const char* laser;
    };
    // ship4, ship6 and ship7 share a shot template, so only the flag tells them apart.
    const Case cases[] = {
        {ShipSkin::ship1, "isPlayerBlue", "ship/shot_3"},     {ShipSkin::ship2, "isPlayerOrange", "ship/shot"},
        {ShipSkin::ship3, "isPlayerGreen", "ship/shot_1"},    {ShipSkin::ship4, "isPlayerKorvane", "ship/shot_4"},
        {ShipSkin::ship5, "isPlayerSuperKorvane", "ship/shot_2"}, {ShipSkin::ship6, "isPlayerRedCross", "ship/shot_4"},
        {ShipSkin::ship7, "isPlayerRealOrange", "ship/shot_4"}, {ShipSkin::def, nullptr, "ship/shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.skin));
        ShipSkin chosen = c.skin;
        // Set before open(), since the skin is applied at the new scene's first frame.
        setSkinSource([chosen] { return std::optional<ShipSkin>(chosen); });
        h.open("Ship");
        h.frames(2);
        PlayerController* p = PlayerController::current.get();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->laser.name, c.laser);  // ship2 and the default keep the scene's shots
        // All seven flags are compared, so one wrongly left on fails too. c.flag is tested first
        // because comparing a string with a null pointer is undefined; for the default skin every
        // flag must be false.
        for (const std::string& f : flags) EXPECT_EQ(p->anim->getBool(f), c.flag && f == c.flag) << f;
    }
}

TEST_F(Skins, NoSelectionRecordLeavesTheSceneLook) {
    h.open("Ship");
    h.frames(2);
    EXPECT_EQ(PlayerController::current->laser.name, "ship/shot");
}

TEST_F(Skins, ReappliedAfterAKill) {
    // No frame runs between this and _Kill(), so ship3 can only arrive through the kill.
    setSkinSource([] { return std::optional<ShipSkin>(ShipSkin::ship3); });
    ship->swapLaser(0);
    ship->_Kill();
    EXPECT_EQ(ship->laser.name, "ship/shot_1");
    EXPECT_TRUE(ship->anim->getBool("isPlayerGreen"));
}

}  // namespace
}  // namespace sf::game::ship_fixture
