/*
 * Moves menu panels and window buttons with short tweens on their anchored positions. The start
 * brings both panels to x = 0 and raises the level-complete button, and each enable raises the
 * exit button. Every move is skipped when the tween service or its target is absent.
 */
#include "game/flow/ui_manager.h"

#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/ui/rect_transform.h"

namespace sf::game {

void UIManager::describe(ClassBuilder<UIManager>& c) {
    c.field("MainMenu", &UIManager::MainMenu).field("ConfigMenu", &UIManager::ConfigMenu)
        .field("MissionCompleteButton", &UIManager::MissionCompleteButton).field("ExitButton", &UIManager::ExitButton);
    c.method("closeMainMenu", &UIManager::closeMainMenu).method("showWindow", &UIManager::showWindow)
        .method("showMissionComplete", &UIManager::showMissionComplete).method("DeleteAllPrefs", &UIManager::DeleteAllPrefs);
}

void UIManager::onStart() {
    if (auto* tw = world().service<Tweens>()) {
        if (MainMenu) tw->anchorPosX(target(MainMenu->entity()), 0, 0.25f);
        if (ConfigMenu) tw->anchorPosX(target(ConfigMenu->entity()), 0, 0.25f);
    }
    showMissionComplete();
}

void UIManager::showMissionComplete() {
    auto* tw = world().service<Tweens>();
    // Rises to the same height as the exit button, but in 1 second instead of 5.
    if (tw && MissionCompleteButton) tw->anchorPosY(target(MissionCompleteButton->entity()), 500, 1).setSnapping();
}

void UIManager::showWindow() {
    auto* tw = world().service<Tweens>();
    if (tw && ExitButton) tw->anchorPosY(target(ExitButton->entity()), 500, 5).setSnapping();
}

void UIManager::closeMainMenu() {
    auto* tw = world().service<Tweens>();
    if (!tw) return;
    // The panels leave in opposite directions, the main menu to negative x and the settings to
    // positive x; x = 0 is where onStart places them.
    if (MainMenu) tw->anchorPosX(target(MainMenu->entity()), -1078, 0.25f).setEase(Ease::InOutElastic);
    if (ConfigMenu) tw->anchorPosX(target(ConfigMenu->entity()), 1080, 0.25f).setEase(Ease::InOutElastic);
}

void UIManager::onEnable() { showWindow(); }

void UIManager::onDisable() {
    if (auto* tw = world().service<Tweens>()) tw->killTweensOf(target(entity()));
}

void UIManager::DeleteAllPrefs() {
    // This clears far more than settings: hi-score, coins, unlocked ships and the leaderboard id
    // go too.
    if (auto* p = world().service<Prefs>()) p->removeAll();
    entity().setActive(false);
}

}  // namespace sf::game
