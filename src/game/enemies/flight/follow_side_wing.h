#pragma once
// A side wing in group flight: every fixed step it takes its leader's oldest trail marker and
// sits at an offset from it. When the leader is gone it dives on its own; when the leader is
// home it goes home too.
#include "platform/core/entity.h"

namespace sf {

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

    void onCreate() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // Offset from the marker for a wing whose sibling index is s.
    static Vec3 firstWingOffset(int s) { return {0.35f - 0.005f * float(s), 0.5f, 0}; }
    static Vec3 secondWingOffset(int s) { return {-0.35f - 0.005f * float(s), 0.5f, 0}; }

private:
    void MoveAtk();
    void follow();
};

}  // namespace sf
