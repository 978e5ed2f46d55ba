#pragma once
// A point pop-up that adds its bonus to the score.
#include <string>

#include "platform/core/component.h"

namespace sf {

class Text;

}  // namespace sf

namespace sf::game {

class specialPointsVFX : public Component {
    SF_COMPONENT(specialPointsVFX)
public:
    int bonus_to_give = 0;
    float aliveTime = 1;
    Ref<Text> points;
    static void describe(ClassBuilder<specialPointsVFX>& c);
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void GiveScore();
    void RemovePoints();
    void setText(const std::string& s);  // what the pop-up shows from now on

private:
    int authoredBonus_ = 0;  // a pooled pop-up comes back with its template's value
};

}  // namespace sf::game
