#pragma once
// The attack group's scheduler. It sorts the group's enemies by kind at its first frame, then
// every 1.965 s may start an attack pass that offers the head of each list a dive and rotates the
// list, so the enemies of a kind take turns. It owns the group's dive paths (drawn anew at most
// every 5 s), the diver cap and the permission for a capture dive.
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/free_lists.h"

namespace sf::game {

class GameManager;

class AttackEnabled : public Component {
    SF_COMPONENT(AttackEnabled)
public:
    using List = SmallList<Ref<Entity>>;  // room back to the free lists with the group

    Ref<GameManager> gm;
    bool canDive = false;
    int diving = 0;              // dives under way; never below 0
    float timer = 0;             // pass cool-down; a capture sets it to 5
    float wait = 0;              // before the first attackCo
    float xmlfilechangetimer = 0;
    int maxDivers = 1;
    bool canCapture = false;
    std::vector<TextResource> xmlRawFile;  // the dive paths of a group without content to load them from
    int xmlFileToUse = 0;
    int count = 0;   // passes that re-armed the repeating attackCo, up to 15
    int multip = 1;  // +1: long pass next, -1: short pass next
    TemplateRef specialMiniBoss;
    List _invaders_e1, _invaders_e2, _invaders_e3, _invaders_e4;
    List _invaders_odd, _invaders_even;  // "e4" enemies left and right of the group's x
    List divingAttackers;

    static void describe(ClassBuilder<AttackEnabled>& c);

    // The group's dive paths: the content's folder for the mode once started, else xmlRawFile.
    std::span<const TextResource> divePaths() const { return loaded_ ? *loaded_ : xmlRawFile; }

    void onEnable() override;
    void onStart() override;
    void update() override;
    void onDestroy() override;

    // Drops destroyed entries from every list; withdraws the dive permission.
    void checkList();
    // Moves list[oldIndex] to newIndex when it still exists; 0 -> last rotates the list by one.
    static void Move(List& list, int oldIndex, int newIndex);
    // Sends one enemy on a dive when it is ready for one.
    void SetupAattack(Entity* go);
    void attackCo();

    // The kind an enemy's name tells: "e1", "e3", "e4", "e2" tested in that order; empty if none.
    static std::string_view kindOf(std::string_view name);

private:
    const std::vector<TextResource>* loaded_ = nullptr;  // the loader's, which lives as long as the world
    Routine Activate();
    Routine attack();
    Routine startAttack();
    void FillLists();
    void pickBonusCarrier();
    void offer(List& list);
    int listed() const { return int(divingAttackers.size()); }
    void forget(List& list);
};

}  // namespace sf::game
