/*
 * Handles presses on the menu's buttons. The three play methods differ only in the scene name they
 * hand to play, which starts the loadScene routine and keeps its id in loading_ so that a second
 * load is not started while it runs. Leaving for the menu loads directly, without the loading
 * screen, and quitting goes through a routine of its own.
 */
#include "game/flow/game_play_buttons.h"

#include "game/audio/sound_manager.h"
#include "game/flow/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sf::game {

void GamePlayButtons::describe(ClassBuilder<GamePlayButtons>& c) {
    c.field("source", &GamePlayButtons::source).field("button", &GamePlayButtons::button)
        .field("app_version", &GamePlayButtons::app_version).field("loader", &GamePlayButtons::loader)
        .field("_loadingSlider", &GamePlayButtons::_loadingSlider);
    c.method("play_Game", &GamePlayButtons::play_Game).method("play_ARCADEMODE", &GamePlayButtons::play_ARCADEMODE)
        .method("_play_LevelSelect", &GamePlayButtons::_play_LevelSelect).method("quitGame", &GamePlayButtons::quitGame)
        .method("toMenu", &GamePlayButtons::toMenu);
}

void GamePlayButtons::onStart() {
    // An audio source on this entity takes precedence over the one set by content.
    if (auto* own = getComponent<AudioSource>()) source = own;
    if (auto* p = world().service<Prefs>(); p && p->has(prefkey::level)) p->remove(prefkey::level);
    if (app_version) app_version->setText(std::string("Your Version: ") + app::version());
}

void GamePlayButtons::play_Game() { play("ClassicMode"); }
void GamePlayButtons::play_ARCADEMODE() { play("BossMode"); }
void GamePlayButtons::_play_LevelSelect() { play("LevelSelect"); }

// The preference, animator and sound steps run on each press; only the load itself is held back
// while one is running.
void GamePlayButtons::play(const std::string& scene) {
    if (auto* p = world().service<Prefs>(); p && p->getInt(prefkey::npa) == -1) p->setInt(prefkey::npa, 1);
    if (button)
        if (auto* a = button->getComponent<Animator>()) a->setEnabled(true);
    if (SoundManager::instance) SoundManager::instance->PlaySound("beginGame");
    // One background load at a time: a second press would replace the load the first one watches.
    if (loading_ && isRoutineRunning(loading_)) return;
    loading_ = startRoutine(loadScene(scene), "loadScene");
}

// The name is taken by value because the routine outlives play, whose argument is a temporary
// string that is gone before the half-second wait ends.
Routine GamePlayButtons::loadScene(std::string scene) {
    if (loader) loader->setActive(true);
    co_await waitSeconds(0.5);
    SceneLoad* op = world().loadSceneAsync(scene);
    while (!op->isDone()) {
        if (_loadingSlider) _loadingSlider->setValue(op->progress());
        co_await waitNextFrame();
    }
    co_await waitNextFrame();
}

void GamePlayButtons::toMenu() {
    if (SoundManager::instance) SoundManager::instance->PlaySound("button_click");
    world().loadScene("Menu");
}

void GamePlayButtons::quitGame() {
    try {
        startRoutine(quitting(), "quitting");
    } catch (const std::exception& e) {
        log::info(e.what());
    }
}

Routine GamePlayButtons::quitting() {
    co_await waitEndOfFrame();
    // Caught here as well as in quitGame, because after the wait the routine is resumed from
    // elsewhere and quitGame's handler is no longer on the stack.
    try {
        app::quit();
    } catch (const std::exception& e) {
        log::info(e.what());
    }
}

}  // namespace sf::game
