#pragma once
// The attack group's scheduler: so far only its dive permission, which formation entry grants
// and withdraws, and its enabled state, which formation entry switches on when an enemy leaves
// the formation.
#include "platform/core/entity.h"

namespace sf {

class AttackEnabled : public Component {
    SF_COMPONENT(AttackEnabled)
public:
    bool canDive = false;
    static void describe(ClassBuilder<AttackEnabled>& c);
};

}  // namespace sf
