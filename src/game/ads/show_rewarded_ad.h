#pragma once
// The continue panel: after the last ship is lost, a rewarded video or 25 coins buy a life, a
// rewarded ad buys the double ship for the next play, or the player leaves for the level select.
// The reward is granted at the tap, whatever becomes of the ad.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {
class Button;
}

namespace sf::game {

class GameManager;

class showRewardedAd : public Component {
    SF_COMPONENT(showRewardedAd)
public:
    static constexpr int kLifePrice = 25;  // coins
    static constexpr int kMaxLives = 9;    // no life is granted from here at this count

    Ref<Entity> videoOneUP;  // the panel that slides in
    Ref<GameManager> gm;
    std::vector<Ref<Button>> rewardsButtons;  // 0: double ship, 1: watch an ad for a life
    Ref<Entity> coinButton;
    static void describe(ClassBuilder<showRewardedAd>& c);

    void onStart() override;
    void RunOnActive();
    void DoubleShip();
    void LevelSelectScene();
    void ExtraLife();
    void showRewardedVideo();
    void UseCoins();

private:
    bool offerOpen() const;
    void grantLife();
    void hidePanel();
};

}  // namespace sf::game
