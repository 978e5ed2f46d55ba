// The grid placer and the clear-all tool.
#include <gtest/gtest.h>

#include <set>

#include "game/enemies/hazards/armaggedon.h"
#include "game/enemies/hazards/spawn_enemy_grid.h"
#include "game/fixtures/waves/waves_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

// Runs the grid placer and the clear-all tool inside a started play scene and checks which
// entities they leave in the world.
struct GridAndClear : waves_fixture::PlayScene {
    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
    }
};

TEST_F(GridAndClear, TheGridFillsFifteenByFifteenUnitsUnderThePlacer) {
    Entity* placer = world().createEntity("Grid");
    placer->setPosition({-3, -2, 0});
    placer->addComponent<spawnEnemyGrid>()->enemy = waves_fixture::templ("enemies/target");
    frames(1);
    ASSERT_EQ(placer->childCount(), 225u);
    std::set<std::pair<int, int>> cells;
    for (Entity* e : placer->children()) {
        const Vec3 p = e->localPosition();
        EXPECT_EQ(p.z, 0);
        // Cutting to whole numbers names the cell, so 15 x 15 = 225 different pairs prove that no
        // two enemies share one.
        cells.insert({int(p.x), int(p.y)});
        EXPECT_GE(p.x, 1);
        EXPECT_LE(p.y, 15);
    }
    EXPECT_EQ(cells.size(), 225u) << "one per cell";
    // The first child sits at local (1, 1), so the placer at (-3, -2) puts it at (-2, -1) in the
    // world.
    EXPECT_EQ(placer->child(0)->position(), Vec3(-2, -1, 0));
}

TEST_F(GridAndClear, TheClearAllSwitchesItselfOffAndRemovesTheListedEnemies) {
    Entity* listed = spawn("enemies/target", {0, 3, 0});
    Entity* unlisted = spawn("enemies/target", {1, 3, 0});
    // The empty entry checks that the clear gets past a null in the list and still removes the
    // listed enemy.
    gm().invaders = {listed, nullptr};
    Entity* tool = world().createEntity("Armaggedon");
    auto* clear = tool->addComponent<Armaggedon>();
    EXPECT_FALSE(tool->activeSelf()) << "off as soon as it is enabled";
    Ref<Entity> a = listed, b = unlisted;
    clear->invader_death();
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

}  // namespace
