/*
 * Carries a play scene from level to level. At start it takes the level from the LevelTracker
 * record in BossMode, or 0 elsewhere, and setUpLevel creates that level's template and sets the
 * flags and life icons. nextLevel moves the level, the record and the stored arcade progress on,
 * then swaps the level root. Within this class lives changes in respawn and playerAdd, which
 * refresh the icons afterwards. Several routines span frames, so shared objects such as the player
 * controller are looked up after a wait, not held across it.
 */
#include "game/flow/game_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "game/audio/sound_manager.h"
#include "game/enemies/flight/path_resource.h"
#include "game/flow/pref_keys.h"
#include "game/flow/score_manager.h"
#include "game/flow/score_submit.h"
#include "game/flow/ui_manager.h"
#include "game/player/player_controller.h"
#include "services/ads/admanager.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/application.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/main_camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

// The ad manager's steps (banner show and hide, closing the continue panel, clearing its
// disableAd flag) each run only when an ad manager exists.

namespace sf::game {

namespace {

// Levels count from 0, so the last one is captioned "Level 201".
constexpr int kLastLevel = 200;
// Caps both the lives playerAdd can reach and the icons shown, however many icons the scene has.
constexpr int kMaxLives = 10;

// The static is built on first use, so a reader can be registered even during static
// initialization.
FirstWaveReader& readerSlot() {
    static FirstWaveReader reader;
    return reader;
}

void setActive(const Ref<Entity>& e, bool on) {
    if (e) e->setActive(on);
}

// The continue panel's rewarded-ad start: whichever of its components registers "RunOnActive"
// (showRewardedAd in the game's panel) is asked; a panel without one just shows.
void runOnActive(Entity& panel) {
    // Indexed, with the size read again each pass, because the called method might add components
    // and an iterator could then dangle.
    for (size_t i = 0; i < panel.components().size(); ++i) {
        Component* c = panel.components()[i].get();
        if (!c->isDestroying() && c->cls().findMethod("RunOnActive")) c->call("RunOnActive");
    }
}

bool sceneExists(World& w, const std::string& name) {
    return w.content() && w.content()->hasScene(name);
}

}  // namespace

void setFirstWaveReader(FirstWaveReader reader) { readerSlot() = std::move(reader); }
const FirstWaveReader& firstWaveReader() { return readerSlot(); }

Vec2 computeLevelBounds() {
    // With no camera in the world yet, the play camera's own rest placement gives the same answer.
    MainCamera* cam = MainCamera::main();
    Camera view = cam ? cam->view() : Camera(Renderer::kLogicalWidth, Renderer::kLogicalHeight);
    Vec3 p = view.screenToWorld({view.screenWidth(), view.screenHeight(), view.position.z});
    return p.xy();
}

void GameManager::describe(ClassBuilder<GameManager>& c) {
    c.field("_LT", &GameManager::_LT).field("player", &GameManager::player)
        .field("missionComplete", &GameManager::missionComplete).field("lives", &GameManager::lives)
        .field("arcade", &GameManager::arcade).field("rewardVideo", &GameManager::rewardVideo)
        .field("rewardVideoButton", &GameManager::rewardVideoButton).field("invaders", &GameManager::invaders)
        .field("joystick", &GameManager::joystick).field("UnlockShipCanvas", &GameManager::UnlockShipCanvas)
        .field("LevelHolder", &GameManager::LevelHolder).field("levels", &GameManager::levels)
        .field("lifes", &GameManager::lifes).field("flags", &GameManager::flags)
        .field("failedflags", &GameManager::failedflags).field("bonus_round", &GameManager::bonus_round)
        .field("RemoveIfNotLevel1", &GameManager::RemoveIfNotLevel1)
        .field("transition_img", &GameManager::transition_img)
        .field("BackGroundWorlds", &GameManager::BackGroundWorlds).field("level", &GameManager::level)
        .field("levelNumberDisplay", &GameManager::levelNumberDisplay)
        .field("levelBounds", &GameManager::levelBounds).field("_waves", &GameManager::_waves)
        .field("ScoreText", &GameManager::ScoreText).field("m_Scene", &GameManager::m_Scene)
        .field("vibrate", &GameManager::vibrate).field("AppStartTime", &GameManager::AppStartTime)
        .field("thelevel", &GameManager::thelevel).field("worldCount", &GameManager::worldCount)
        .field("searchCountDown", &GameManager::searchCountDown);
    c.method("liveUpdate", &GameManager::liveUpdate).method("showVideoReward", &GameManager::showVideoReward)
        .method("rewardLife", &GameManager::rewardLife).method("FindInvaders", &GameManager::FindInvaders)
        .method("EnemyIsAlive", &GameManager::EnemyIsAlive).method("Restart", &GameManager::Restart)
        .method("setUpLevel", &GameManager::setUpLevel).method("runflags", &GameManager::runflags)
        .method("_flag_reset", &GameManager::_flag_reset).method("BGWorld", &GameManager::BGWorld);
    c.routine("ShipUnlocked", &GameManager::ShipUnlocked).routine("respawn", &GameManager::respawn)
        .routine("playerAdd", &GameManager::playerAdd).routine("complete", &GameManager::complete)
        .routine("nextLevel", &GameManager::nextLevel).routine("scoreUP", &GameManager::scoreUP)
        .routine("lastDitch", &GameManager::lastDitch).routine("loadMainMenu", &GameManager::loadMainMenu)
        .routine("reloadLevel", &GameManager::reloadLevel);
}

// Null when the world has no such service, so callers test the result before using it.
Prefs* GameManager::prefs() const { return world().service<Prefs>(); }

void GameManager::onCreate() {
    // A later manager leaves an existing registration alone, so code going through current keeps
    // reaching the one already there.
    if (!current) current = this;
    // The record is process-wide by name; a scene that names none still shares the one record.
    if (!_LT) _LT.ptr = &sharedAsset<LevelTracker>("LevelTracker");
    _LT->load();
    if (Prefs* p = prefs()) {
        if (!p->has(prefkey::arcade)) p->setInt(prefkey::arcade, 0);
        // The key's presence is what counts here; its stored value is not read. The joystick key
        // below works the same way.
        if (p->has(prefkey::vibrateOff)) vibrate = true;
    }
    AppStartTime = float(app::timeSinceStartup());
    if (Prefs* p = prefs()) {
        if (p->has(prefkey::TimeSinceLastPlay)) p->remove(prefkey::TimeSinceLastPlay);
        p->setFloat(prefkey::TimeSinceLastPlay, AppStartTime);
    }
    liveUpdate();
    if (joystick) joystick->setActive(prefs() && prefs()->has(prefkey::joystick));
    levelBounds = computeLevelBounds();
}

// Counted from 1, as the flags count the levels played.
void GameManager::showLevel() {
    if (levelNumberDisplay) levelNumberDisplay->setText("Level " + std::to_string(level + 1));
}

void GameManager::onStart() {
    if (SceneLoader* content = world().content()) readAheadEntryPaths(*content);
    level = 0;
    m_Scene = world().activeScene();
    arcade = m_Scene == "BossMode";
    if (arcade && prefs() && prefs()->has(prefkey::arcade)) {
        // The record may hold a number outside the range: 250 starts at 200, and -1 starts at 0.
        level = std::clamp(_LT->_lastLevel, 0, kLastLevel);
        if (level > 0 && !RemoveIfNotLevel1.empty()) setActive(RemoveIfNotLevel1[0], false);
    } else {
        level = 0;
    }
    // Both calls read level, so it must be settled before them.
    showLevel();
    setUpLevel();
}

const TemplateRef* GameManager::levelTemplate(int index) const {
    // Past the last template the list starts over, so a scene with few templates still plays on.
    if (levels.empty()) return nullptr;
    // With 12 templates, index 14 gives 14 % 12 = 2, the third template. The pointer goes into
    // levels and is good only while that vector is unchanged.
    return &levels[size_t(index) % levels.size()];
}

// Does not remove an earlier root. nextLevel destroys thelevel before calling this, because the
// assignment below replaces the handle to it. With no template, thelevel is left as it was.
void GameManager::instantiateLevel() {
    const TemplateRef* t = levelTemplate(level);
    if (!t || t->empty()) {
        log::info("GameManager: no level template for level " + std::to_string(level));
        return;
    }
    thelevel = world().instantiate(t->name, entity().position(), Quat{}, LevelHolder.get());
}

void GameManager::setUpLevel() {
    instantiateLevel();
    runflags();
    for (auto& icon : lifes) setActive(icon, false);
    // The smallest of the three limits wins: 12 lives with 15 icons shows 10. A negative count
    // shows none, as the loop then does not run.
    int shown = std::min({lives, int(lifes.size()), kMaxLives});
    for (int i = 0; i < shown; ++i) setActive(lifes[size_t(i)], true);
    cancelInvoke();
}

// Only switches icons on. After a life is lost, the icon that is no longer covered has to be
// hidden by the caller, as respawn does.
void GameManager::liveUpdate() {
    for (int i = 0; i < lives && i < kMaxLives && i < int(lifes.size()); ++i) setActive(lifes[size_t(i)], true);
}

void GameManager::runflags() {
    for (auto& f : flags) setActive(f, false);
    // The first flag stays lit even if level is negative, when the loop below would light nothing.
    if (!flags.empty()) setActive(flags[0], true);
    for (int i = 0; i <= level && i < int(flags.size()); ++i) setActive(flags[size_t(i)], true);
}

void GameManager::_flag_reset() {
    for (auto& f : flags) setActive(f, false);
}

// worldCount names the world to show next, not the one on screen. With three worlds and worldCount
// 2, the third is shown and the count wraps to 0.
void GameManager::BGWorld() {
    if (BackGroundWorlds.empty()) return;
    for (auto& w : BackGroundWorlds) setActive(w, false);
    // The count is a bound field, so content can set a value that would index outside the list.
    if (worldCount < 0 || worldCount >= int(BackGroundWorlds.size())) worldCount = 0;
    setActive(BackGroundWorlds[size_t(worldCount)], true);
    if (++worldCount >= int(BackGroundWorlds.size())) worldCount = 0;
    char line[48];  // a level change logs without building a string
    // format_to_n writes at most the buffer's size and out points just past the last character
    // written, so the view needs no terminator and stays inside the buffer.
    log::info(std::string_view(line, fmt::format_to_n(line, sizeof line, "{:*<32}{}", "", worldCount).out - line));
}

// Looks at the first two templates only, whatever the current level, and does nothing until a
// reader is registered. Entries with an empty name are skipped.
void GameManager::checkMissingLevels() {
    const FirstWaveReader& read = firstWaveReader();
    if (!read || !world().content()) return;
    for (int i = 0; i < 2 && i < int(levels.size()); ++i) {
        const std::string& path = levels[size_t(i)].name;
        if (path.empty()) continue;
        // An inactive copy: the reader sees the template's fields, and nothing in it wakes up.
        InstantiateOptions inactive;
        inactive.active = false;
        Entity* copy = world().instantiate(path, inactive);
        bool wave = false;
        try {
            wave = read(*copy);
        } catch (...) {
            // The copy has to go on this path too, or a reader that throws would leave it in the
            // world.
            world().destroy(copy);
            throw;
        }
        world().destroy(copy);
        if (!wave) throw std::logic_error("Wave cannot be emtpy." + path + " ");
    }
}

// Refreshes the invaders list and returns true when it came out empty, that is, when no invader
// was found.
bool GameManager::FindInvaders() {
    std::vector<Entity*> found;
    world().findAllWithTag("invaders", found);
    invaders.assign(found.begin(), found.end());
    return invaders.empty();
}

// Limits how often the world is searched: while the countdown is above zero the answer is true
// without looking, so the last kill can be noticed up to about 0.1 seconds late. Each call
// subtracts a whole frame's time, so it suits one call per frame. With frames of 0.03 seconds the
// countdown goes 0.07, 0.04, 0.01, -0.02, and the fourth call searches.
bool GameManager::EnemyIsAlive() {
    searchCountDown -= float(world().time().deltaTime);
    if (searchCountDown > 0) return true;
    // Rocks hold the level open as well as invaders. When neither is left the countdown is not
    // reset, so the next call searches again at once.
    if (!world().anyWithTag("invaders") && !world().anyWithTag("rock")) return false;
    searchCountDown = 0.1f;
    return true;
}

void GameManager::Restart() {
    if (Prefs* p = prefs()) p->flush();
}

void GameManager::showVideoReward() {
    submitBestScore(world());  // the game is over unless a continue is bought
    startRoutine(scoreUP(), "scoreUP");
    // A panel already open is not asked for its ad a second time, though the score count above
    // starts on each call.
    if (rewardVideo && !rewardVideo->activeSelf()) {
        rewardVideo->setActive(true);
        runOnActive(*rewardVideo);
    }
}

void GameManager::rewardLife() {
    startRoutine(playerAdd(), "playerAdd");
    if (Admanager::Instance) setActive(rewardVideo, false);
    PlayerController* pc = PlayerController::current.get();
    // Only a ship that is out of sight is brought back. respawn takes off the life that playerAdd
    // adds, so with 0 lives the count ends at 0 again and the ship returns.
    if (pc && pc->_rend && !pc->_rend->isVisible()) startRoutine(respawn(), "respawn");
}

Routine GameManager::ShipUnlocked() {
    setActive(UnlockShipCanvas, true);
    co_await waitSeconds(1);
    setActive(UnlockShipCanvas, false);
    co_await waitNextFrame();
}

Routine GameManager::respawn() {
    // Taken before the delay, so code reading lives during those 2.5 seconds already sees the
    // loss.
    lives -= 1;
    co_await waitSeconds(2.5);
    if (PlayerController* pc = PlayerController::current.get()) pc->Respawn();
    try {
        liveUpdate();
        // After the loss, lives is the index of the icon just past those still covered: going from
        // 3 to 2 hides lifes[2]. A count below zero or past the icons hides nothing.
        if (lives >= 0 && lives <= kMaxLives && lives < int(lifes.size())) setActive(lifes[size_t(lives)], false);
    } catch (const std::exception& e) {
        log::info(e.what());
    }
    if (Admanager* am = Admanager::Instance.get()) am->hidebanner();
    co_await waitNextFrame();
}

Routine GameManager::playerAdd() {
    co_await waitEndOfFrame();
    // A count already at or above the cap is left alone, so the 999 set by the automated test is
    // not pulled down.
    if (lives < kMaxLives) lives += 1;
    liveUpdate();
    for (int i = 0; i < lives && i < int(lifes.size()); ++i) setActive(lifes[size_t(i)], true);
    co_await waitNextFrame();
}

Routine GameManager::complete() {
    FindInvaders();
    if (Admanager* am = Admanager::Instance.get()) am->showbanner();
    // Any invader left keeps the panel hidden. Rocks do not count here, unlike in EnemyIsAlive.
    if (world().anyWithTag("invaders")) {
        setActive(missionComplete, false);
    } else if (missionComplete) {
        missionComplete->setActive(true);
        setActive(transition_img, true);
        if (auto* ui = missionComplete->getComponent<UIManager>()) ui->showWindow();
    }
    co_await waitNextFrame();
}

// Everything up to the end-of-frame wait happens in one go: new level number, saved progress,
// caption, old root removed, flags redrawn. The new level is created after that wait, from the
// level set here.
Routine GameManager::nextLevel() {
    if (Admanager* am = Admanager::Instance.get()) am->hidebanner();
    BGWorld();
    Prefs* p = prefs();
    if (level < kLastLevel) {
        level += 1;
        _LT->_lastLevel += 1;
        // Stored progress is not lowered by replaying early levels. With 9 stored, moving on to
        // level 4 writes nothing; with 5 stored, reaching level 5 writes _lastLevel.
        if (arcade && p && level >= p->getInt(prefkey::arcade)) {
            p->setInt(prefkey::arcade, _LT->_lastLevel);
            p->flush();
            log::info("SAVING LEVEL PROGRESS");
        }
        // levelSelector falls back on this value when the picked level is above its limit.
        _LT->arcadeLevelSaved = _LT->_lastLevel;
        char line[64];
        const auto n = fmt::format_to_n(line, sizeof line, "SAVED LEVEL: {} CURRENT LEVEL: {}",
                                        p ? p->getInt(prefkey::arcade) : 0, level);
        log::info(std::string_view(line, n.out - line));
    } else {
        // Finishing level 200 starts over at level 0, and in arcade play clears the stored
        // progress too.
        _flag_reset();
        _LT->_lastLevel = 0;
        if (arcade && p) p->setInt(prefkey::arcade, 0);
        level = 0;
    }
    _flag_reset();
    setActive(missionComplete, false);
    showLevel();
    if (thelevel) world().destroy(thelevel.get());
    runflags();
    checkMissingLevels();
    setActive(transition_img, false);
    // The old root has been destroyed and its successor does not exist yet, so nothing should
    // count on thelevel during this wait.
    co_await waitEndOfFrame();
    instantiateLevel();
    // Also writes out the cleared progress from the branch above that starts over, which does not
    // flush by itself.
    if (Prefs* q = prefs()) q->flush();
    co_await waitNextFrame();
}

Routine GameManager::scoreUP() {
    auto score = [] { return scoreManager::current ? scoreManager::current->scoreCount : 0; };
    const int S = score();
    if (S > 1000) {
        // The threshold also keeps step above zero; a score under 50 would give 0 and the loop
        // would not end. For 2500 the step is 50, giving 50 frames that show 0 to 2450.
        const int step = S / 50;
        for (int i = 0; i < S; i += step) {
            if (ScoreText) ScoreText->setText(std::to_string(i));
            co_await waitEndOfFrame();
            playSound("points");
        }
        if (rewardVideoButton)
            if (auto* b = rewardVideoButton->getComponent<Button>()) b->setInteractable(true);
    }
    // Reads the score afresh, so the text ends on the exact total, including points that arrived
    // during the count.
    if (ScoreText) ScoreText->setText(std::to_string(score()));
    // One flag and one sound per frame, for level + 1 frames. The sound plays even where
    // failedflags has no entry.
    for (int i = 0; i <= level; ++i) {
        co_await waitEndOfFrame();
        playSound("flagcompleted");
        if (i < int(failedflags.size())) setActive(failedflags[size_t(i)], true);
    }
}

Routine GameManager::lastDitch() {
    // Activating the level template itself has no counterpart here: templates carry no active
    // flag of their own and level roots are instantiated active, so only the waits remain.
    co_await waitRealSeconds(5);
    co_await waitNextFrame();
}

Routine GameManager::loadMainMenu() {
    if (Admanager* am = Admanager::Instance.get()) am->disableAd = false;
    co_await waitEndOfFrame();
    world().loadScene("Menu");
}

Routine GameManager::reloadLevel() {
    if (Prefs* p = prefs()) p->flush();
    co_await waitSeconds(1);
    // Tested after the wait, so a ship that is active again within that second keeps the scene
    // running.
    if (player && !player->activeSelf()) {
        // Loading a scene that is not there would end the run; the reload is skipped instead.
        if (sceneExists(world(), "scene1")) world().loadScene("scene1");
        else log::info("GameManager: no scene \"scene1\" to reload");
    }
    if (lives >= 0 && lives < int(lifes.size())) setActive(lifes[size_t(lives)], false);
}

}  // namespace sf::game
