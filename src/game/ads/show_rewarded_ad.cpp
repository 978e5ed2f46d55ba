/*
 * Turns taps on the continue panel into a life, the double ship or a change of scene, showing
 * whichever ad the Admanager has ready. onStart sets the button states and slides the panel in.
 * The three ways to a life check offerOpen first and close the panel through hidePanel when they
 * are done, while DoubleShip and LevelSelectScene leave it alone. No method waits for an ad to
 * end: the grant follows the show call directly. Lives are kept by gm and coins by the
 * scoreManager.
 */
#include "game/ads/show_rewarded_ad.h"

#include <exception>

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/pref_keys.h"
#include "game/flow/score_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "services/ads/admanager.h"

namespace sf::game {

namespace {

constexpr float kSlideSeconds = 0.25f;

void setActive(const Ref<Entity>& e, bool on) {
    if (e) e->setActive(on);
}

// An index past the end and an empty reference both give nullptr, so callers need one check only.
Button* button(const std::vector<Ref<Button>>& list, size_t i) { return i < list.size() ? list[i].get() : nullptr; }

}  // namespace

void showRewardedAd::describe(ClassBuilder<showRewardedAd>& c) {
    c.field("videoOneUP", &showRewardedAd::videoOneUP).field("gm", &showRewardedAd::gm)
        .field("rewardsButtons", &showRewardedAd::rewardsButtons).field("coinButton", &showRewardedAd::coinButton);
    c.method("RunOnActive", &showRewardedAd::RunOnActive).method("DoubleShip", &showRewardedAd::DoubleShip)
        .method("LevelSelectScene", &showRewardedAd::LevelSelectScene).method("ExtraLife", &showRewardedAd::ExtraLife)
        .method("showRewardedVideo", &showRewardedAd::showRewardedVideo).method("UseCoins", &showRewardedAd::UseCoins);
}

void showRewardedAd::onStart() {
    RunOnActive();
    // The coin button starts hidden; showRewardedVideo brings it up when there is no ad to show.
    setActive(coinButton, false);
}

void showRewardedAd::RunOnActive() {
    Admanager* am = Admanager::Instance.get();
    const bool interstitialReady = am && am->IsInterstitialAdAvailable();
    const PlayerController* pc = PlayerController::current.get();
    const bool secondShip = pc && pc->player2 && pc->player2->activeInHierarchy();
    // Off only when the second ship is already flying and an interstitial is ready; in every other
    // case the button is switched on.
    if (Button* b = button(rewardsButtons, 0)) b->setInteractable(!(secondShip && interstitialReady));
    // A remaining life keeps this button off. With none left it is switched on if an interstitial
    // is ready, and otherwise keeps the state it had.
    if (Button* b = button(rewardsButtons, 1)) {
        if (rewardsButtons.empty() || (gm && gm->lives > 0)) b->setInteractable(false);
        else if (interstitialReady) b->setInteractable(true);
    }
    if (videoOneUP) tweens().anchorPosY(target(*videoOneUP), 0, kSlideSeconds);
}

// A panel closed by a grant earlier in the frame (a second touch, a repeated call) grants nothing.
bool showRewardedAd::offerOpen() const { return entity().activeInHierarchy(); }

void showRewardedAd::grantLife() {
    // At 8 lives the reward goes through, at 9 nothing happens.
    if (gm && gm->lives < kMaxLives) gm->rewardLife();
}

void showRewardedAd::hidePanel() {
    if (gm) setActive(gm->rewardVideo, false);
}

void showRewardedAd::showRewardedVideo() {
    if (!offerOpen()) return;
    playSound("button_click");
    Admanager* am = Admanager::Instance.get();
    // Both answers are taken before anything is shown, so the later branches judge the state at
    // the tap and not what showing an ad made of it.
    const bool video = am && am->IsRewardVideoAvailable();
    const bool interstitial = am && am->IsInterstitialAdAvailable();
    if (am && !video) {
        if (interstitial) am->ShowInterstitial();
        grantLife();
    } else if (video) {
        am->ShowRewardBasedVideo();
        grantLife();
    }
    // With neither ad ready, both are requested for a later tap, and the early return skips
    // hidePanel so that the player can still pay with coins.
    if (!video && !interstitial) {
        if (am) {
            am->RequestRewardBasedVideo();
            am->RequestInterstitial();
        }
        setActive(coinButton, true);
        return;
    }
    hidePanel();
}

void showRewardedAd::UseCoins() {
    if (!offerOpen()) return;
    scoreManager* sm = scoreManager::current.get();
    // With 24 coins the offer is refused and only the coin button goes away; with 25 it is
    // accepted and leaves 0.
    if (!sm || sm->coinScoreCount < kLifePrice) {
        setActive(coinButton, false);
        return;
    }
    sm->coinUpdateScore(-kLifePrice);  // stored at once: a closed window keeps the payment with the life
    if (gm && gm->lives < kMaxLives) gm->rewardLife();
    hidePanel();
    setActive(coinButton, false);
}

void showRewardedAd::ExtraLife() {
    if (!offerOpen()) return;
    if (gm && gm->lives < 10) gm->startRoutine("playerAdd");
    playSound("button_click");
    // Only a rewarded video is shown here, with no interstitial in its place, and the panel closes
    // either way.
    if (Admanager* am = Admanager::Instance.get(); am && am->IsRewardVideoAvailable()) am->ShowRewardBasedVideo();
    hidePanel();
}

void showRewardedAd::DoubleShip() {
    // An exception from the ad calls or the ship ends in the log instead of reaching the caller.
    // The steps after the throw are skipped, so the preference is not written if doubleShip fails.
    try {
        if (Admanager* am = Admanager::Instance.get()) {
            if (am->IsRewardVideoAvailable()) {
                am->ShowRewardBasedVideo();
            } else if (am->IsInterstitialAdAvailable()) {
                am->ShowInterstitial();
            } else {
                am->RequestRewardBasedVideo();
                am->RequestInterstitial();
            }
        }
        if (PlayerController* pc = PlayerController::current.get()) pc->doubleShip();
        if (Prefs* p = world().service<Prefs>()) p->setInt(prefkey::doubleShip, 1);
    } catch (const std::exception& e) {
        log::info(e.what());
    }
}

void showRewardedAd::LevelSelectScene() {
    Admanager* am = Admanager::Instance.get();
    // An interstitial is shown only when no rewarded video is ready.
    if (am && !am->IsRewardVideoAvailable() && am->IsInterstitialAdAvailable()) am->ShowInterstitial();
    // The scene is looked up first, so content without it gives a log line and the player stays
    // where they are.
    if (world().content() && world().content()->hasScene("LevelSelect")) world().loadScene("LevelSelect");
    else log::info("showRewardedAd: no scene \"LevelSelect\"");
}

}  // namespace sf::game
