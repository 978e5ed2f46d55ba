#include "platform/ads/house_ad.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace sf {

void HouseAd::describe(ClassBuilder<HouseAd>& c) {
    c.field("countdownText", &HouseAd::countdownText).field("kindText", &HouseAd::kindText)
        .field("closeButton", &HouseAd::closeButton);
    c.method("close", &HouseAd::close);
}

void HouseAd::begin(bool rewarded, double seconds, std::function<void()> onReward, std::function<void()> onClose) {
    rewarded_ = rewarded;
    remaining_ = seconds;
    onReward_ = std::move(onReward);
    onClose_ = std::move(onClose);
    if (kindText) kindText->setText(rewarded ? "WATCH TO EARN YOUR REWARD" : "A WORD FROM OUR SPONSOR");
    showCountdown();
}

// The game stops under the ad from the frame after it opens, as an app does when an ad covers
// it; the caller that showed it finishes its own frame as it was.
void HouseAd::onStart() {
    if (closed_) return;
    savedTimeScale_ = world().time().timeScale;
    world().setTimeScale(0);
    paused_ = true;
}

void HouseAd::update() {
    if (remaining_ <= 0) return;
    remaining_ -= world().time().unscaledDeltaTime;
    if (remaining_ <= 0) {
        remaining_ = 0;
        if (rewarded_ && onReward_) std::exchange(onReward_, {})();
    }
    showCountdown();
}

// After everyone's update: a key that pauses and resumes the game underneath (the options menu)
// does not start it.
void HouseAd::lateUpdate() {
    if (paused_ && world().time().timeScale != 0) world().setTimeScale(0);
}

void HouseAd::showCountdown() {
    if (!countdownText) return;
    const int s = int(std::ceil(remaining_));
    if (rewarded_) countdownText->setText(s > 0 ? "REWARD IN " + std::to_string(s) : "REWARD EARNED");
    else countdownText->setText(s > 0 ? "AD ENDS IN " + std::to_string(s) : "TAP X TO CLOSE");
}

void HouseAd::close() {
    if (closed_) return;
    closed_ = true;
    resume();
    if (onClose_) std::exchange(onClose_, {})();
    else world().destroy(&entity());
}

void HouseAd::resume() {
    if (!paused_) return;
    paused_ = false;
    world().setTimeScale(savedTimeScale_);
}

void HouseAd::onDestroy() {
    closed_ = true;
    resume();
}

}  // namespace sf
