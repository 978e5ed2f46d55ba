#pragma once
// A side wing in group flight: every fixed step it takes its leader's oldest trail marker and
// sits at an offset from it. When the leader is gone it dives on its own; when the leader is
// home it goes home too. It stays on the wing once added and is switched off between group
// flights, so that a dive adds no component; a switched-off follower counts as none.
#include "platform/core/entity.h"

namespace sf::game {

class MoveAttack;
class MoveToStart;
class MarkerManager;

class FollowSideWing : public Component {
    SF_COMPONENT(FollowSideWing)
public:
    Ref<Entity> leader;
    Ref<MoveAttack> moveAttack;
    Ref<MoveToStart> moveToStart;
    Ref<MarkerManager> markM;

    static void describe(ClassBuilder<FollowSideWing>& c);

    // The wing's follower while it is following, else null.
    static FollowSideWing* of(const Entity& wing);
    // Starts the wing following: its switched-off follower again, or a new one.
    static FollowSideWing& attach(Entity& wing, Entity* lead);

    void onCreate() override;
    void fixedUpdate() override;
    void onDisable() override;

    // Offset from the marker for a wing whose sibling index is s.
    static Vec3 firstWingOffset(int s) { return {0.35f - 0.005f * float(s), 0.5f, 0}; }
    static Vec3 secondWingOffset(int s) { return {-0.35f - 0.005f * float(s), 0.5f, 0}; }

private:
    void MoveAtk();
    void follow();
};

}  // namespace sf::game
