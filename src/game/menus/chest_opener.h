#pragma once
// The reward chest: pressable once per cooldown, kept across restarts by the wall clock. While
// it cools down its text counts the time left.
#include <cstdint>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/component.h"

namespace sf {

class Button;
class Text;

}  // namespace sf

namespace sf::game {

class ChestOpener : public Component {
    SF_COMPONENT(ChestOpener)
public:
    float msToWait = 3'600'000;
    Ref<Text> chestTimer;
    Ref<Button> chestButton;
    uint64_t lastChestOpen = 0;  // local ticks of the last opening
    static void describe(ClassBuilder<ChestOpener>& c);

    void onStart() override;
    void update() override;

    void chestClick();

    // "2h 05m 09s " for 7509.4 seconds; the seconds are rounded, so 59.6 reads "0h 00m 60s ".
    static std::string countdownText(float seconds);

private:
    bool isChestReady();
    float remaining_ = 0;  // seconds, from the last readiness check
};

}  // namespace sf::game
