#pragma once
// The level-select screen: unlocks one button per boss-mode level reached (at most 51), pulses the
// newest, scrolls to it, and hands the pressed level to the boss-mode scene.
#include <vector>

#include "game/flow/level_tracker.h"
#include "platform/core/entity.h"

namespace sf {

class Button;
class RectTransform;
class ScrollView;

}  // namespace sf

namespace sf::game {

class levelSelector : public Component {
    SF_COMPONENT(levelSelector)
public:
    static constexpr int kMaxUnlocked = 51;
    static constexpr int kLastPickable = 50;  // a higher level asks for the stored progress

    Shared<LevelTracker> _LT;
    std::vector<Ref<Button>> levelButton;
    Ref<ScrollView> scrollRect;
    Ref<RectTransform> target;  // the scroll goal: the newest unlocked button after set-up
    Ref<RectTransform> contentPanel;
    static void describe(ClassBuilder<levelSelector>& c);

    void onCreate() override;
    void onStart() override;
    void Setup();
    void levelSetter(int _level);
    void SnapTo(RectTransform* to);
    int pulsing() const { return pulsing_; }  // the button that pulses, or -1

private:
    void pulse(Button& b, bool on);
    int pulsing_ = -1;
};

}  // namespace sf::game
