/*
 * Keeps a line's points on the level-select buttons. The start sizes the line to the button list,
 * and each update then maps the centre of each button from screen to world, so the trail follows
 * the scrolling.
 */
#include "game/flow/lr_trail_select.h"

#include "game/flow/level_selector.h"
#include "platform/core/fields.h"
#include "platform/render/line_renderer.h"
#include "platform/render/main_camera.h"
#include "platform/ui/button.h"
#include "platform/ui/placement.h"

namespace sf::game {

namespace {

// UI buttons live on the screen; the line is drawn in the world, on the plane z = 0.
Vec3 worldPointOf(const Entity& button, const MainCamera* cam) {
    const Vec2 c = placeOf(button).screen().center();
    if (!cam) return {c.x, c.y, 0};
    // A camera at z = -10 gives depth 10, the distance from it to the plane z = 0.
    const float depth = -cam->entity().position().z;
    return cam->screenToWorldPoint({c.x, c.y, depth});
}

}  // namespace

void LRTrailSelect::describe(ClassBuilder<LRTrailSelect>& c) {
    c.field("lr", &LRTrailSelect::lr).field("levelSelector", &LRTrailSelect::levelSelector);
}

void LRTrailSelect::onStart() {
    if (!lr) lr = getComponent<LineRenderer>();
    // The line is sized only here; update stops at the shorter of the two lists.
    if (lr && levelSelector) lr->points.assign(levelSelector->levelButton.size(), Vec3{});
    update();
}

void LRTrailSelect::update() {
    if (!lr || !levelSelector) return;
    const MainCamera* cam = MainCamera::main();
    const auto& buttons = levelSelector->levelButton;
    for (size_t i = 0; i < buttons.size() && i < lr->points.size(); ++i)
        if (const Button* b = buttons[i].get()) lr->points[i] = worldPointOf(b->entity(), cam);
}

}  // namespace sf::game
