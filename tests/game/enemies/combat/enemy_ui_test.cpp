// An enemy's health bar: on the second canvas, a fixed height above the enemy in screen space as
// it moves, showing its current health, hidden and shown again with the enemy.
#include "game/player/ship_scene.h"

#include "game/bosses/boss_health.h"
#include "game/enemies/combat/enemy_ui.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace sf::game::ship_fixture {
namespace {

struct HealthBar : ShipScene {};

TEST_F(HealthBar, FollowsItsEnemyShowsItsHealthAndHidesWithIt) {
    Entity* second = world().createEntity("BarsCanvas");
    second->addComponent<Canvas>()->sortingOrder = 5;
    Entity* enemy = world().createEntity("Boss");
    enemy->setPosition({-1, 2, 0});
    auto* hp = enemy->addComponent<bossHealth>();
    hp->enemyMaxHp = 40;
    auto* bar = enemy->addComponent<enemyUI>();
    bar->healthTemplate.name = "ship/health_bar";
    h.frames(2);
    ASSERT_TRUE(bar->healthPanel);
    ASSERT_TRUE(bar->healthSlider);
    EXPECT_EQ(bar->healthPanel->parent(), &bar->canvas[1]->entity());
    EXPECT_EQ(bar->healthSlider->maxValue, 40);

    for (Vec3 at : {Vec3{-1, 2, 0}, Vec3{1.5f, 4, 0}}) {
        enemy->setPosition(at);
        hp->enemyCurrentHP = at.y * 5;
        h.frames(1);
        const Vec3 want = MainCamera::main()->worldToScreenPoint(at + Vec3{0, 0.35f, 0});
        const UiRect r = bar->healthPanel->getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x + r.w / 2, want.x, 0.5f);
        EXPECT_NEAR(r.y + r.h / 2, want.y, 0.5f);
        EXPECT_EQ(bar->healthSlider->value(), at.y * 5);
    }
    enemy->setActive(false);
    EXPECT_FALSE(bar->healthPanel->activeSelf());
    enemy->setActive(true);
    EXPECT_TRUE(bar->healthPanel->activeSelf());
}

}  // namespace
}  // namespace sf::game::ship_fixture
