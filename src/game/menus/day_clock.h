#pragma once
// The daily clock: an hourly deadline and a day deadline on the wall clock, the day one kept in
// the preference store across restarts.
#include <cstdint>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf::game {

class dayClock : public Component {
    SF_COMPONENT(dayClock)
public:
    int64_t expiryTime = 0, expiryDayTime = 0;  // local ticks
    Ref<Entity> rate, dailyChallenge;
    static void describe(ClassBuilder<dayClock>& c);

    void onStart() override;
    void update() override;

private:
    void arm();
};

}  // namespace sf::game
