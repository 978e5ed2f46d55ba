/*
 * Keeps the running score and coins, mirrors them to the HUD and writes them to the preference
 * store. Stored values come in through prep shortly after the start; from then on updateScore adds
 * points, pays extra lives and passes the total to keepHiScoreUp, while coins go through
 * coinUpdateScore. Disabling the component writes the last score and coins and flushes the store.
 */
#include "game/flow/score_manager.h"

#include <algorithm>

#include "game/flow/game_manager.h"
#include "game/flow/pref_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/ui/text.h"

namespace sf::game {

namespace {
constexpr int kCoinsShownMax = 999;

void show(const Ref<Text>& t, long long value) {
    if (t) t->setText(std::to_string(value));
}
}  // namespace

void scoreManager::describe(ClassBuilder<scoreManager>& c) {
    c.field("gm", &scoreManager::gm).field("scoreText", &scoreManager::scoreText)
        .field("coinScoreText", &scoreManager::coinScoreText).field("hiScoreText", &scoreManager::hiScoreText)
        .field("scoreCount", &scoreManager::scoreCount).field("score", &scoreManager::score)
        .field("TimesTwo", &scoreManager::TimesTwo).field("coinScoreCount", &scoreManager::coinScoreCount)
        .field("hiScoreCount", &scoreManager::hiScoreCount).field("levelCount", &scoreManager::levelCount)
        .field("counter", &scoreManager::counter).field("source", &scoreManager::source)
        .field("extraLifeRewardScore", &scoreManager::extraLifeRewardScore);
    c.method("prep", &scoreManager::prep).method("updateScore", &scoreManager::updateScore)
        .method("coinUpdateScore", &scoreManager::coinUpdateScore);
}

void scoreManager::onCreate() {
    current = this;
    // An audio source on this entity takes the place of one set through the field.
    if (auto* own = getComponent<AudioSource>()) source = own;
}

// The call goes by name, so prep has to keep its entry in describe.
void scoreManager::onStart() { invoke("prep", 0.25); }

void scoreManager::prep() {
    Prefs* p = world().service<Prefs>();
    if (!p) return;
    levelCount = p->getInt(prefkey::level);
    if (p->has(prefkey::HiScore)) hiScoreCount = p->getInt(prefkey::HiScore);
    // This must come before updateScore(0): with counter at 0 the threshold would also be 0, and a
    // score of 0 would already earn a life.
    counter = 1;
    updateScore(0);
    if (!p->has(prefkey::coinScoreValue)) {
        log::info("NO COIN SCORE VALUE FOUND");
        coinUpdateScore(0);
    } else {
        int stored = p->getInt(prefkey::coinScoreValue);
        log::info(std::to_string(stored));
        // Shown and kept capped; the store keeps its value until the next coin change.
        coinScoreCount = std::min(stored, kCoinsShownMax);
        show(coinScoreText, coinScoreCount);
    }
}

void scoreManager::updateScore(int pointsTogive) {
    // Doubling applies to the points being added, not to the total: 100 points add 200 while
    // TimesTwo is on.
    scoreCount += TimesTwo ? pointsTogive * 2 : pointsTogive;
    score = scoreCount;

    // One life per call at most: a jump over several thresholds pays the rest on later calls.
    if (int64_t(scoreCount) >= 2 * int64_t(extraLifeRewardScore) * counter) {
        counter += 1;
        // A manager set through the field wins over the current one.
        GameManager* g = gm ? gm.get() : GameManager::current.get();
        if (g && g->entity().activeInHierarchy()) g->startRoutine("playerAdd");
        if (source) source->play();
        if (g) g->liveUpdate();
    }

    show(scoreText, scoreCount);
    keepHiScoreUp();
    if (scoreText) {
        Tweens* tw = world().service<Tweens>();
        // The tween counts up from 0 to the total; if there is no tween service, or the tween is
        // not playing, the text is set directly.
        if (!tw || !tw->countText(target(scoreText->entity()), 0, scoreCount, 0.25f).isPlaying())
            show(scoreText, scoreCount);
    }
}

void scoreManager::keepHiScoreUp() {
    if (hiScoreCount < scoreCount) {
        hiScoreCount = scoreCount;
        // The cast loses nothing, since hiScoreCount has just been copied from an int.
        if (Prefs* p = world().service<Prefs>()) p->setInt(prefkey::HiScore, int32_t(hiScoreCount));
    }
    show(hiScoreText, hiScoreCount);
}

void scoreManager::coinUpdateScore(int value) {
    coinScoreCount += value;
    show(coinScoreText, coinScoreCount);
    if (Prefs* p = world().service<Prefs>()) p->setInt(prefkey::coinScoreValue, coinScoreCount);
}

void scoreManager::onDisable() {
    TimesTwo = false;
    if (Prefs* p = world().service<Prefs>()) {
        p->setInt(prefkey::currentArcadeScore, score);
        p->setInt(prefkey::coinScoreValue, coinScoreCount);
        // The flush follows both writes so that it covers them, along with any hi-score set during
        // play.
        p->flush();
    }
}

void scoreManager::onApplicationQuit() {
    if (Prefs* p = world().service<Prefs>()) p->setInt(prefkey::currentArcadeScore, score);
}

}  // namespace sf::game
