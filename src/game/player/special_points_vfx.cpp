// A point pop-up: adds the value it carries when it appears, shows it, bobs, and goes.
#include <string>

#include "game/audio/sound_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/special_points_vfx.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/engine/tweening.h"
#include "platform/pool/pool.h"
#include "platform/ui/text.h"

namespace sf::game {

void specialPointsVFX::describe(ClassBuilder<specialPointsVFX>& c) {
    c.field("bonus_to_give", &specialPointsVFX::bonus_to_give)
        .field("aliveTime", &specialPointsVFX::aliveTime)
        .field("points", &specialPointsVFX::points);
    // invoke finds RemovePoints by its registered name, so the string here and the one in onEnable
    // must match.
    c.method("GiveScore", &specialPointsVFX::GiveScore).method("RemovePoints", &specialPointsVFX::RemovePoints);
}

void specialPointsVFX::onCreate() { authoredBonus_ = bonus_to_give; }

// A spawner may change the bonus for one use. Restoring it on disable matters because the next
// onEnable pays out at once.
void specialPointsVFX::onDisable() { bonus_to_give = authoredBonus_; }

void specialPointsVFX::onEnable() {
    GiveScore();
    // The pop-up removes itself after aliveTime seconds, without help from whoever spawned it.
    invoke("RemovePoints", aliveTime);
    if (bonus_to_give > 0) setText(std::to_string(bonus_to_give));
    tweens().punchPosition(target(entity()), {0, 1, 0}, 0.125f, 10, 1);
}

// With a bonus of 500 the count rises by 500 and the text reads "500". With no score manager the
// points are lost, but the sound and text still appear.
void specialPointsVFX::GiveScore() {
    // Straight onto the count: pop-up points never earn an extra life.
    if (scoreManager* sm = scoreManager::current.get()) {
        sm->scoreCount += bonus_to_give;
        sm->keepHiScoreUp();
    }
    playSound("points", &entity());
    setText(std::to_string(bonus_to_give));
}

void specialPointsVFX::RemovePoints() { ObjectPool::remove(&entity()); }

void specialPointsVFX::setText(const std::string& s) {
    if (Text* t = points.get()) t->setText(s);
}

}  // namespace sf::game
