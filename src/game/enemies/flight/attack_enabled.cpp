#include "game/enemies/flight/attack_enabled.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "game/enemies/combat/enemie_damage.h"
#include "game/enemies/flight/move_attack.h"
#include "game/enemies/flight/move_to_start.h"
#include "game/enemies/flight/path_resource.h"
#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

constexpr double kAttackPeriod = 1.965;
constexpr double kLongPassStep = 0.05;  // real seconds, whatever the time scale
constexpr int kRearmingPasses = 15;
constexpr float kPassCooldown = 3;
constexpr float kPathChangeCooldown = 5;
constexpr int kLastSiblingOffset = 24;  // past the last child: the child goes last

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Named once: a group starting mid-fight then builds no name to look its folder up by.
const std::string& divePathFolder(bool arcade) {
    static const std::string relative = "XMLVectorResource/Relative", classic = "XMLVectorResource/Classic";
    return arcade ? relative : classic;
}

}  // namespace

void AttackEnabled::describe(ClassBuilder<AttackEnabled>& c) {
    c.field("canDive", &AttackEnabled::canDive)
        .field("diving", &AttackEnabled::diving)
        .field("timer", &AttackEnabled::timer)
        .field("wait", &AttackEnabled::wait)
        .field("xmlfilechangetimer", &AttackEnabled::xmlfilechangetimer)
        .field("maxDivers", &AttackEnabled::maxDivers)
        .field("canCapture", &AttackEnabled::canCapture)
        .field("xmlRawFile", &AttackEnabled::xmlRawFile)
        .field("xmlFileToUse", &AttackEnabled::xmlFileToUse)
        .field("specialMiniBoss", &AttackEnabled::specialMiniBoss);
    c.method("attackCo", &AttackEnabled::attackCo).method("checkList", &AttackEnabled::checkList);
    c.routine("attack", &AttackEnabled::attack)
        .routine("startAttack", &AttackEnabled::startAttack)
        .routine("Activate", &AttackEnabled::Activate);
}

std::string_view AttackEnabled::kindOf(std::string_view name) {
    for (std::string_view k : {"e1", "e3", "e4", "e2"})
        if (contains(name, k)) return k;
    return {};
}

void AttackEnabled::onEnable() { startRoutine(Activate(), "Activate"); }

Routine AttackEnabled::Activate() {
    Entity& group = entity();
    const bool first = group.siblingIndex() == 0;
    // Reordering moves children about: walk a copy of the list (room from the free lists).
    const List kids(group.children().begin(), group.children().end());
    for (size_t i = 0; i < kids.size(); ++i) {
        Entity* child = kids[i].get();
        if (!child) continue;
        child->setSiblingIndex(first ? int(i) : int(i) + kLastSiblingOffset);
        if (auto* m = child->getComponent<MoveToStart>()) m->setEnabled(false);
        child->setActive(true);
    }
    co_await waitEndOfFrame();
    for (auto& k : kids)
        if (Entity* child = k.get())
            if (auto* m = child->getComponent<MoveToStart>()) m->setEnabled(true);
    co_await waitNextFrame();
}

void AttackEnabled::onStart() {
    gm = GameManager::current;
    const bool arcade = gm && gm->arcade;
    if (SceneLoader* content = world().content()) loaded_ = &content->folder(divePathFolder(arcade));
    // Read once here, so that the first dive along each path finds it parsed mid-fight.
    SmallList<Vec3> scratch;
    for (const TextResource& res : divePaths()) readDivePath(res, 0, scratch);
    xmlFileToUse = rng().intExclusive(0, int(divePaths().size()));
    FillLists();
    pickBonusCarrier();
    const int level = gm ? gm->level : 0;
    maxDivers = level < 3 ? 1 : 2;
    if (arcade && level > 0 && !specialMiniBoss.name.empty()) {
        const Vec3 at = entity().position();
        world().instantiate(specialMiniBoss.name, {at.x, at.y - gm->levelBounds.y, at.z}, Quat{}, entity().parent());
    }
    invoke("attackCo", wait);
    multip = 1;
}

void AttackEnabled::FillLists() {
    const float groupX = entity().position().x;
    for (Entity* child : entity().children()) {
        const std::string& name = child->name;
        if (contains(name, "e4")) {
            const float x = child->position().x;
            if (x < groupX) _invaders_odd.push_back(child);
            else if (x > groupX) _invaders_even.push_back(child);
        }
        const std::string_view kind = kindOf(name);
        if (kind == "e1") _invaders_e1.push_back(child);
        else if (kind == "e3") _invaders_e3.push_back(child);
        else if (kind == "e4") _invaders_e4.push_back(child);
        else if (kind == "e2") _invaders_e2.push_back(child);
    }
    // Each e1 leads the next two e3 of the list; a group short of e3 leaves its last e1 with fewer.
    for (size_t k = 0; k < _invaders_e1.size(); ++k) {
        auto* leader = _invaders_e1[k]->getComponent<MoveAttack>();
        if (!leader) continue;
        for (size_t w = 2 * k; w < 2 * k + 2 && w < _invaders_e3.size(); ++w) leader->flySideWing.push_back(_invaders_e3[w]);
    }
}

void AttackEnabled::pickBonusCarrier() {
    if (_invaders_e4.empty()) return;  // a group without an e4 carries no starting bonus
    const int n = int(_invaders_e4.size());
    Entity* carrier = _invaders_e4[n == 1 ? 0 : rng().intExclusive(0, n - 1)].get();
    if (auto* dmg = carrier ? carrier->getComponent<enemieDamage>() : nullptr) {
        dmg->startRoutine("onHit");
        dmg->spawnBonus = true;
    }
}

void AttackEnabled::update() {
    const float dt = float(world().time().deltaTime);
    if (timer > 0) timer -= dt;
    if (xmlfilechangetimer > 0) xmlfilechangetimer -= dt;
}

void AttackEnabled::attackCo() {
    canDive = true;
    checkList();
    if (listed() >= maxDivers) return;
    if (!startRoutine("attack")) log::info(fmt::format("AttackEnabled on \"{}\": no attack routine", entity().name));
}

Routine AttackEnabled::attack() {
    if (listed() < maxDivers) canDive = true;
    else if (!canDive) co_return;
    if (diving < maxDivers) canCapture = rng().value() > 0.7f;
    if (diving < maxDivers) startRoutine(startAttack(), "startAttack");
    co_await waitNextFrame();
}

void AttackEnabled::SetupAattack(Entity* go) {
    if (!go || go->isDestroying() || !go->activeInHierarchy()) return;
    auto* sprite = go->getComponent<SpriteRenderer>();
    auto* entry = go->getComponent<MoveToStart>();
    if (!sprite || !sprite->isVisible() || !entry || !entry->candive || !entry->CheckCanAttack()) return;
    entry->setEnabled(false);
    if (auto* dive = go->getComponent<MoveAttack>()) dive->setEnabled(true);
    if (std::find(divingAttackers.begin(), divingAttackers.end(), Ref<Entity>(go)) == divingAttackers.end())
        divingAttackers.push_back(go);
}

void AttackEnabled::offer(List& list) {
    if (list.empty()) return;
    SetupAattack(list.front().get());
    // The head loses its turn whether or not it went.
    Move(list, 0, int(list.size()) - 1);
}

void AttackEnabled::Move(List& list, int oldIndex, int newIndex) {
    if (oldIndex < 0 || oldIndex >= int(list.size()) || !list[size_t(oldIndex)]) return;
    Ref<Entity> e = list[size_t(oldIndex)];
    list.erase(list.begin() + oldIndex);
    list.insert(list.begin() + std::clamp(newIndex, 0, int(list.size())), e);
}

Routine AttackEnabled::startAttack() {
    if (count < kRearmingPasses) {
        ++count;
        cancelInvoke();
        co_await waitEndOfFrame();
        invokeRepeating("attackCo", kAttackPeriod, kAttackPeriod);
    }
    if (!divingAttackers.empty() || timer > 0) co_await waitNextFrame();
    checkList();
    if (multip == 1) {
        co_await waitRealSeconds(kLongPassStep);
        if (listed() <= 1) offer(_invaders_e1);
        co_await waitRealSeconds(kLongPassStep);
        if (listed() > 1) divingAttackers.clear();
        else offer(_invaders_e4);
        for (List* l : {&_invaders_e2, &_invaders_e3, &_invaders_even, &_invaders_e3}) {
            co_await waitRealSeconds(kLongPassStep);
            if (listed() < maxDivers) offer(*l);
        }
        co_await waitRealSeconds(kLongPassStep);
        if (listed() < maxDivers) startRoutine(startAttack(), "startAttack");
        multip = -multip;
        co_await waitEndOfFrame();
    } else {
        if (listed() < maxDivers) offer(_invaders_e2);
        if (listed() <= 1) offer(_invaders_e4);
        multip = -multip;
        co_await waitEndOfFrame();
    }
    const int level = gm ? gm->level : 0;
    if (maxDivers <= 2 && level >= 6 && timer <= 0) ++maxDivers;
    timer = kPassCooldown;
    checkList();
    if (xmlfilechangetimer <= 0) {
        xmlfilechangetimer = kPathChangeCooldown;
        xmlFileToUse = rng().intExclusive(0, int(divePaths().size()));
    }
}

void AttackEnabled::forget(List& list) {
    std::erase_if(list, [](const Ref<Entity>& e) { return !e; });
}

void AttackEnabled::checkList() {
    canDive = false;
    for (List* l : {&_invaders_e1, &_invaders_e3, &_invaders_e4, &_invaders_e2, &_invaders_odd, &_invaders_even})
        forget(*l);
    if (!divingAttackers.empty()) {
        forget(divingAttackers);
        if (diving > 0) --diving;
    }
}

void AttackEnabled::onDestroy() {
    cancelInvoke();
    stopAllRoutines();
}

}  // namespace sf::game
