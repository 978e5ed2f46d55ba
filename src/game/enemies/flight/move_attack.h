#pragma once
// The enemy's dive component: so far the flag that a hit and the return home set and clear,
// the process-wide reference to the latest one created, and its enabled state, which is the
// dive itself (formation entry switches it off when the enemy is home).
#include "platform/core/entity.h"

namespace sf {

class MoveAttack : public Component {
    SF_COMPONENT(MoveAttack)
public:
    static inline Ref<MoveAttack> current;  // the most recently created; never cleared

    bool _triggered = false;
    static void describe(ClassBuilder<MoveAttack>& c);
    void onCreate() override { current = this; }
};

}  // namespace sf
