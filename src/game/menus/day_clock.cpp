/*
 * Holds two wall-clock deadlines and sets both afresh once expiryTime has passed. onStart either
 * adopts the stored deadline or calls arm, and update compares the clock with it each frame.
 */
#include "game/menus/day_clock.h"

#include "game/flow/pref_keys.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/date_time.h"
#include "platform/storage/prefs.h"

namespace sf::game {

void dayClock::describe(ClassBuilder<dayClock>& c) {
    c.field("rate", &dayClock::rate).field("dailyChallenge", &dayClock::dailyChallenge);
}

void dayClock::arm() {
    const int64_t now = nowLocalTicks();
    expiryTime = now + 3600 * kTicksPerSecond;
    expiryDayTime = now + kTicksPerDay;
    if (auto* p = world().service<Prefs>()) {
        p->setString(prefkey::timer, packLocalDateTime(expiryTime));
        p->setString(prefkey::timer, packLocalDateTime(expiryDayTime));  // the one that stays
    }
}

void dayClock::onStart() {
    auto* p = world().service<Prefs>();
    // A missing store and a text that does not unpack both give nullopt, which leads to arm().
    const auto stored = p ? unpackLocalDateTime(p->getString(prefkey::timer, "0")) : std::nullopt;
    if (!stored) {
        arm();
        return;
    }
    // One deadline is stored, so after a restart both fields hold it.
    expiryTime = expiryDayTime = *stored;
    log::info("True");
}

void dayClock::update() {
    if (nowLocalTicks() > expiryTime) arm();
}

}  // namespace sf::game
