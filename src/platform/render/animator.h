#pragma once
// Picks the animation its entity's sprite renderer plays from bool parameters and triggers, by
// rules given in content:
//   {"type": "Animator",
//    "bools": ["isSuper", "isPlayerBlue"],
//    "states": [{"anim": "player/ship_super:idle", "when": ["isSuper"]},
//               {"anim": "player/ship_1:idle", "when": ["isPlayerBlue"]},
//               {"anim": "player/ship_0:idle"}],
//    "triggers": [{"name": "isShooting", "anim": "player/ship_0:shoot"}]}
// The first state whose `when` parameters are all true (and `unless` all false) plays. A trigger
// with a rule plays its animation once, then the states take over again.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/free_lists.h"
#include "platform/storage/shared_text.h"

namespace sf {

class SpriteRenderer;

// Rules are read by every instance of a template alike: their texts and lists are shared or take
// recycled room, so building an enemy copies no text.
struct AnimState {
    SharedText anim;
    SmallList<SharedText> when, unless;
    static void describe(FieldTable<AnimState>& t);
};

struct AnimTrigger {
    SharedText name, anim;
    static void describe(FieldTable<AnimTrigger>& t);
};

class Animator : public Component {
    SF_COMPONENT(Animator)
public:
    std::vector<std::string> bools;  // parameters that start true
    SmallList<AnimState> states;
    SmallList<AnimTrigger> triggers;
    static void describe(ClassBuilder<Animator>& c);

    void setBool(const std::string& name, bool on);
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    // Takes another animator's set-up (rules and parameters), as a copied controller.
    void copyFrom(const Animator& other);
    // The animation the rules choose now (empty when none matches).
    const std::string& chosen() const;

    void onCreate() override;
    void onEnable() override { refresh(); }
    void lateUpdate() override { refresh(); }

private:
    void refresh();
    std::vector<std::string> on_;       // bools now true
    std::vector<std::string> pending_;  // triggers set and not yet consumed
    std::string oneShot_;               // a trigger's animation while it plays
    SpriteRenderer* sprite_ = nullptr;
};

}  // namespace sf
