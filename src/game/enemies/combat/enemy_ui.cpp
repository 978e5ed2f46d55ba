#include "game/enemies/combat/enemy_ui.h"

#include "game/bosses/boss_health.h"
#include "game/enemies/combat/enemie_damage.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/main_camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace sf::game {

void enemyUI::describe(ClassBuilder<enemyUI>& c) {
    c.field("healthTemplate", &enemyUI::healthTemplate).field("healthPanelOffset", &enemyUI::healthPanelOffset);
}

void enemyUI::onStart() {
    // In scene order, not draw order: the bars' canvas may draw beneath the HUD and still be the
    // second one the scene lists.
    std::vector<Canvas*> found;
    for (Entity* root : world().topLevel())
        if (root->activeInHierarchy()) root->getComponentsInChildren(found);
    canvas.assign(found.begin(), found.end());
    enemieDamage = getComponent<game::enemieDamage>();
    bossHealth = getComponent<game::bossHealth>();
    if (healthTemplate.empty()) return;
    // The second canvas hosts the bars; a scene with one canvas gets them on that one.
    Canvas* host = canvas.size() > 1 ? canvas[1].get() : canvas.empty() ? nullptr : canvas[0].get();
    healthPanel = world().instantiate(healthTemplate.name, host ? &host->entity() : nullptr);
    if (!healthPanel) return;
    std::vector<Slider*> sliders;
    healthPanel->getComponentsInChildren(sliders, true);
    if (!sliders.empty()) healthSlider = sliders[0];
    if (game::bossHealth* h = bossHealth.get()) {
        enemyHP = h->enemyMaxHp;
        if (Slider* s = healthSlider.get()) {
            s->maxValue = h->enemyMaxHp;
            s->setValue(h->enemyMaxHp);
        }
    }
}

// After the frame's movement, so the bar never trails its enemy.
void enemyUI::lateUpdate() {
    if (const game::bossHealth* h = bossHealth.get()) enemyHP = h->enemyCurrentHP;
    else if (const game::enemieDamage* d = enemieDamage.get()) enemyHP = d->enemyCurrentHP;
    if (Slider* s = healthSlider.get()) s->setValue(enemyHP);
    Entity* panel = healthPanel.get();
    MainCamera* cam = MainCamera::main();
    if (!panel || !cam) return;
    const Vec3 at = entity().position() + Vec3{0, healthPanelOffset, 0};
    const Vec3 screen = cam->worldToScreenPoint(at);
    if (auto* rect = panel->getComponent<RectTransform>()) rect->setScreenPosition({screen.x, screen.y});
}

void enemyUI::showPanel(bool on) {
    if (Entity* panel = healthPanel.get()) panel->setActive(on);
}

void enemyUI::onDestroy() {
    if (Entity* panel = healthPanel.get()) world().destroy(panel);
}

}  // namespace sf::game
