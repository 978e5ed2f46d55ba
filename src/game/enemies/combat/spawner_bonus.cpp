// The bonus-stage result of the spawner that closes a bonus stage: once nothing is alive it
// shows the hits, counts the bonus up and adds it to the score.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/enemies/combat/spawner.h"
#include "game/flow/score_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf::game {

namespace {

constexpr int kPerfectHits = 40;   // a stage with this many hits and no enemy left...
constexpr int kPerfectBonus = 50;  // ...counts as this many
constexpr int kPointsPerHit = 100;

}  // namespace

void Spawner::showResult() {
    Entity* panel = world().findWithTag("bonusRoundScore");
    bonusscoreUI = panel;
    if (!panel) {
        log::info("bonus result: no entity tagged bonusRoundScore");
        return;
    }
    Entity* hits = panel->child(0);
    Entity* score = panel->child(1);
    _numHitsScoreText = hits ? hits->getComponent<Text>() : nullptr;
    _bonusScoreText = score ? score->getComponent<Text>() : nullptr;
    for (Entity* child : panel->children()) child->setActive(true);
    Text* hitsLine = _numHitsScoreText.get();
    if (!hitsLine) {
        log::info("bonus result: the panel's first child has no text");
        return;
    }
    if (bonus_points < kPerfectHits || entity().childCount() > 0) {
        hitsLine->setText("Total Hits: " + std::to_string(bonus_points));
        return;
    }
    bonus_points = kPerfectBonus;
    if (Entity* badge = hitsLine->entity().child(0)) badge->setActive(true);
    hitsLine->setText("Number of hits: " + std::to_string(bonus_points));
}

Routine Spawner::bonuss() {
    while (EnemyIsAlive()) {
        EnemyIsAlive();
        co_await waitNextFrame();
    }
    if (!GiveBonus) co_return;
    showResult();
    if (!_bonusScoreText) co_return;
    for (int i = 0; i <= bonus_points; ++i) {
        co_await waitSeconds(0.02);
        if (AudioSource* s = source.get(); s && !clip.empty()) {
            s->setClip(clip.name);
            s->label = clip.name;
            s->setVolume(0.5f);
            s->play();
        }
        if (Text* line = _bonusScoreText.get()) line->setText("Bonus Points: " + std::to_string(i * kPointsPerHit));
    }
    // The count-up ends on bonus_points x 100; the award is 100 more.
    const int award = bonus_points * kPointsPerHit + kPointsPerHit;
    if (scoreManager* keeper = scoreManager::current.get()) keeper->updateScore(award);
    if (trace::isOpen()) {
        Text* hits = _numHitsScoreText.get();
        trace::emit({{"ev", "bonusResult"}, {"hits", hits ? hits->text() : ""}, {"award", award}});
    }
    co_await waitSeconds(1);
    if (entity().parent()) destroySelf();
}

}  // namespace sf::game
