#include "game/enemies/combat/spawner.h"

#include "game/flow/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/ui/text.h"

namespace sf::game {

namespace {
constexpr std::string_view kAliveTags[] = {"invaders", "rock"};  // the next spawner waits for these to go
}

void Spawner::describe(ClassBuilder<Spawner>& c) {
    c.field("_mStates", &Spawner::_mStates)
        .field("_enemies", &Spawner::_enemies)
        .field("bonusHitRecord", &Spawner::bonusHitRecord)
        .field("points", &Spawner::points)
        .field("spawn_count_times", &Spawner::spawn_count_times)
        .field("count", &Spawner::count)
        .field("delay", &Spawner::delay)
        .field("initWait", &Spawner::initWait)
        .field("clip", &Spawner::clip)
        .field("_random", &Spawner::_random)
        .field("_spawner", &Spawner::_spawner)
        .field("xmlRawFile", &Spawner::xmlRawFile)
        .field("GiveBonus", &Spawner::GiveBonus)
        .field("checkDestroy", &Spawner::checkDestroy)
        .field("spawnBonus", &Spawner::spawnBonus)
        .field("setparentnull", &Spawner::setparentnull);
    c.routine("spawner", &Spawner::spawner);
    c.routine("bonuss", &Spawner::bonuss);
    c.routine("destroyIFNOTALIVE", &Spawner::destroyIFNOTALIVE);
}

void Spawner::onCreate() {
    if (!GiveBonus) return;
    GameManager* gm = GameManager::current.get();
    if (!gm) return;
    // Just off the screen on its own side, one unit beyond the edge.
    const float left = gm->levelBounds.x;
    Vec3 p = entity().position();
    p.x = p.x > 0 ? 1 - left : left - 1;
    p.z = 0;
    entity().setPosition(p);
}

void Spawner::onStart() {
    if (_random) delay = rng().range(0, delay);
    source = getComponent<AudioSource>();
    startRoutine("spawner");
    if (checkDestroy) startRoutine("destroyIFNOTALIVE");
    if (bonusHitRecord) bonus_points = bonusHitRecord->_numHits;
}

void Spawner::update() {
    if (searchCountDown >= 0) searchCountDown -= float(world().time().deltaTime);
}

void Spawner::onEnable() {
    bonusscoreUI = world().findWithTag("bonusRoundScore");
    xmlfiletouse = rng().range(0, 1) <= 0.5f ? 1 : 0;
}

void Spawner::onDisable() {
    Entity* panel = bonusscoreUI.get();
    if (!GiveBonus) {
        Entity* hits = panel ? panel->child(0) : nullptr;
        Entity* score = panel ? panel->child(1) : nullptr;
        if (!hits || !score) return;
        hits->setActive(false);
        score->setActive(false);
        if (Entity* badge = hits->child(0)) badge->setActive(false);
        return;
    }
    if (panel && panel->activeInHierarchy()) {
        if (Entity* hits = panel->child(0)) hits->setActive(false);
        if (Entity* score = panel->child(1)) score->setActive(false);
    }
    if (Text* hitsLine = _numHitsScoreText.get())
        if (Entity* badge = hitsLine->entity().child(0)) badge->setActive(false);
}

void Spawner::onDestroy() {
    if (Entity* panel = bonusscoreUI.get()) {
        Entity* hits = panel->child(0);
        if (hits && hits->activeSelf()) {
            hits->setActive(false);
            if (Entity* score = panel->child(1)) score->setActive(false);
        }
    }
    setDestroy();
}

bool Spawner::EnemyIsAlive() {
    searchCountDown -= float(world().time().deltaTime);
    if (searchCountDown > 0) return true;
    if (!world().anyWithTags(kAliveTags)) return false;
    searchCountDown = 0.1f;
    return true;
}

void Spawner::setDestroy() {
    Entity* parent = entity().parent();
    // A group removed as a whole hands over to nobody.
    if (!parent || parent->isDestroying()) return;
    const int index = entity().siblingIndex();
    if (parent->childCount() > 1 && size_t(index) + 1 < parent->childCount()) {
        parent->child(size_t(index) + 1)->setActive(true);
        return;
    }
    if (!EnemyIsAlive()) world().destroy(parent);
}

void Spawner::destroySelf() { world().destroy(&entity()); }

Routine Spawner::destroyIFNOTALIVE() {
    co_await waitSeconds(5);
    destroySelf();
}

}  // namespace sf::game
