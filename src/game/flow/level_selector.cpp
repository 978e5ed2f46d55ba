/*
 * Prepares the level list from the stored arcade progress and records which level was picked. A
 * second after start, Setup unlocks buttons, pulses the newest and scrolls towards it. levelSetter
 * then writes the choice to the LevelTracker record, from which GameManager takes its starting
 * level in BossMode.
 */
#include "game/flow/level_selector.h"

#include <algorithm>
#include <exception>

#include "game/flow/pref_keys.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "services/ads/admanager.h"

namespace sf::game {

namespace {

constexpr double kSetupDelay = 1;
constexpr float kScrollSeconds = 1.25f;
constexpr float kScrollOffset = 9000;  // content units: the newest button lands mid-screen
constexpr float kPulseScale = 1.12f, kPulseSeconds = 0.45f;

}  // namespace

void levelSelector::describe(ClassBuilder<levelSelector>& c) {
    c.field("_LT", &levelSelector::_LT).field("levelButton", &levelSelector::levelButton)
        .field("scrollRect", &levelSelector::scrollRect).field("target", &levelSelector::target)
        .field("contentPanel", &levelSelector::contentPanel);
    c.method("Setup", &levelSelector::Setup).method("levelSetter", &levelSelector::levelSetter);
}

void levelSelector::onCreate() {
    if (!_LT) _LT.ptr = &sharedAsset<LevelTracker>("LevelTracker");
    _LT->load();
}

void levelSelector::onStart() {
    try {
        invoke("Setup", kSetupDelay);
    } catch (const std::exception& e) {
        log::info(e.what());
    }
    if (Admanager* am = Admanager::Instance.get()) am->showbanner();
}

void levelSelector::pulse(Button& b, bool on) {
    auto* tw = world().service<Tweens>();
    if (!tw) return;
    // The order matters: the running tween is stopped first, then the scale is put back, so a
    // button caught mid-pulse does not stay enlarged and a new pulse starts from 1.
    tw->killTweensOf(sf::target(b.entity()));
    b.entity().setLocalScale({1, 1, 1});
    if (on)
        tw->scaleTo(sf::target(b.entity()), {kPulseScale, kPulseScale, 1}, kPulseSeconds)
            .setEase(Ease::InOutSine).setLoops(-1, LoopType::Yoyo);
}

// Locks all the buttons and stops their pulses before unlocking, so it can run again after
// progress changes. Progress 0 unlocks button 0 without a pulse; progress 5 unlocks 0 to 4 and
// pulses 4.
void levelSelector::Setup() {
    if (!scrollRect) scrollRect = getComponent<ScrollView>();
    Prefs* p = world().service<Prefs>();
    const int a = p ? p->getInt(prefkey::arcade) : 0;
    for (auto& ref : levelButton)
        if (Button* b = ref.get()) {
            b->setInteractable(false);
            pulse(*b, false);
        }
    pulsing_ = -1;
    auto button = [&](int i) { return size_t(i) < levelButton.size() ? levelButton[size_t(i)].get() : nullptr; };
    if (a < 1) {
        if (Button* b = button(0)) b->setInteractable(true);
    } else {
        const int n = std::min(a, kMaxUnlocked);
        for (int i = 0; i < n; ++i) {
            Button* b = button(i);
            if (!b) continue;
            b->setInteractable(true);
            // Overwritten on each pass, so the scroll below aims at the last unlocked button that
            // exists.
            target = b->getComponent<RectTransform>();
        }
        // Progress beyond the cap pulses the last button that can be unlocked.
        pulsing_ = std::min(a - 1, kMaxUnlocked - 1);
        if (Button* b = button(pulsing_)) pulse(*b, true);
        else pulsing_ = -1;
    }
    auto* tw = world().service<Tweens>();
    if (contentPanel && target && tw) {
        const Vec2 at = contentPanel->anchoredPosition;
        // With the content at y = 0 and the button at y = -9500, the content moves to 9500 - 9000
        // = 500.
        tw->anchorPos(sf::target(contentPanel->entity()), {at.x, at.y - target->anchoredPosition.y - kScrollOffset}, kScrollSeconds)
            .setEase(Ease::InOutSine);
    }
    SnapTo(target.get());
}

// Ignores its argument and only clamps the content; the movement towards the button comes from the
// tween in Setup.
void levelSelector::SnapTo(RectTransform*) {
    if (scrollRect) scrollRect->clampContent();
}

void levelSelector::levelSetter(int _level) {
    // Picks up to kLastPickable are stored as given; a higher one resumes at the level nextLevel
    // last saved.
    _LT->_lastLevel = _level <= kLastPickable ? _level : _LT->arcadeLevelSaved;
    if (Admanager* am = Admanager::Instance.get()) am->hidebanner();
}

}  // namespace sf::game
