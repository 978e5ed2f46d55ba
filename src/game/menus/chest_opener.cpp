/*
 * Gates a button behind a wait measured from a stored tick count. onStart restores that count and
 * disables the button if time is left, update then polls until the wait has run out, and
 * chestClick records a new count, which starts the next wait. isChestReady leaves the seconds left
 * in remaining_, so it has to run before the text is built from that field.
 */
#include "game/menus/chest_opener.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

#include "game/flow/pref_keys.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/date_time.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "services/ads/admanager.h"

namespace sf::game {
namespace {

// The whole string must be a number: an empty text or "12x" gives 0, the same value as a chest
// that has not been opened.
uint64_t parseTicks(const std::string& s) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

}  // namespace

void ChestOpener::describe(ClassBuilder<ChestOpener>& c) {
    c.field("msToWait", &ChestOpener::msToWait).field("chestTimer", &ChestOpener::chestTimer)
        .field("chestButton", &ChestOpener::chestButton);
    c.method("chestClick", &ChestOpener::chestClick);
}

// Minutes are not taken off x, so fmod strips them: 7509.4 leaves 309.4 after two hours, then 5
// minutes and 9.4 seconds.
std::string ChestOpener::countdownText(float seconds) {
    float x = seconds;
    const int h = int(std::floor(x / 3600));
    x -= 3600.0f * float(h);
    const int m = int(std::floor(x / 60));
    const long s = std::lround(std::fmod(x, 60.0f));
    return fmt::format("{}h {:02}m {:02}s ", h, m, s);
}

bool ChestOpener::isChestReady() {
    // Unsigned on purpose: an opening in the future (the clock was set back) wraps to a huge
    // elapsed time, so the chest counts as ready.
    const uint64_t elapsedMs = (uint64_t(nowLocalTicks()) - lastChestOpen) / 10000;
    // 10,000 ticks make a millisecond. With the default wait of 3,600,000 ms and 90,000 ms
    // elapsed, 3510 seconds remain.
    remaining_ = (msToWait - float(elapsedMs)) / 1000.0f;
    if (remaining_ < 0) {
        if (chestTimer) chestTimer->setText("Ready");
        return true;
    }
    return false;
}

void ChestOpener::onStart() {
    if (!chestTimer) chestTimer = entity().getComponentInChildren<Text>(true);
    if (!chestButton) chestButton = getComponent<Button>();
    if (auto* p = world().service<Prefs>()) lastChestOpen = parseTicks(p->getString(prefkey::LastChestOpen));
    // A ready chest gets its "Ready" text from this check, as update skips a button that is
    // already interactable.
    if (!isChestReady() && chestButton) chestButton->setInteractable(false);
}

void ChestOpener::update() {
    // An interactable button means the wait is over, so the clock is not read again until
    // chestClick disables it.
    if (!chestButton || chestButton->interactable) return;
    if (isChestReady()) {
        chestButton->setInteractable(true);
        if (chestTimer) chestTimer->setText("Ready");
    } else if (chestTimer) {
        chestTimer->setText(countdownText(remaining_));
    }
}

void ChestOpener::chestClick() {
    lastChestOpen = uint64_t(nowLocalTicks());
    const std::string ticks = std::to_string(lastChestOpen);
    log::info(ticks);
    // Stored as plain decimal digits, the form parseTicks reads back. Without a preference store
    // the wait lasts for this run only.
    if (auto* p = world().service<Prefs>()) p->setString(prefkey::LastChestOpen, ticks);
    if (chestButton) chestButton->setInteractable(false);
    // The chest's ad: the rewarded video, or the interstitial when there is no video to show.
    if (Admanager* am = Admanager::Instance.get()) {
        if (am->IsRewardVideoAvailable()) am->ShowRewardBasedVideo();
        else am->ShowInterstitial();
    }
}

}  // namespace sf::game
