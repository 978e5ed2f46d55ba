#pragma once
// The full-screen house ad: counts down in real time whatever the game's time scale, holds the
// game still while it is up, and closes from its close button at any moment. For rewarded kinds
// the reward is earned when the countdown runs out.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {

class Button;
class Text;

class HouseAd : public Component {
    SF_COMPONENT(HouseAd)
public:
    Ref<Text> countdownText;
    Ref<Text> kindText;
    Ref<Button> closeButton;
    static void describe(ClassBuilder<HouseAd>& c);

    void begin(bool rewarded, double seconds, std::function<void()> onReward, std::function<void()> onClose);
    void close();  // the close control
    double remaining() const { return remaining_; }

    void onStart() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void showCountdown();
    void resume();
    bool rewarded_ = false;
    double remaining_ = 0;
    bool paused_ = false;
    bool closed_ = false;
    double savedTimeScale_ = 1;
    std::function<void()> onReward_, onClose_;
};

}  // namespace sf
