/*
 * Turns bool parameters and triggers into play calls on the entity's sprite renderer. The setters
 * only record state in on_ and pending_; refresh, run on enable, on late update and after
 * copyFrom, acts on it. It looks first at pending triggers, then at a one-shot still playing, and
 * last at the state rules.
 */
#include "platform/render/animator.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/render/sprite_renderer.h"

namespace sf {

void AnimState::describe(FieldTable<AnimState>& t) {
    t.field("anim", &AnimState::anim).field("when", &AnimState::when).field("unless", &AnimState::unless);
}

void AnimTrigger::describe(FieldTable<AnimTrigger>& t) { t.field("name", &AnimTrigger::name).field("anim", &AnimTrigger::anim); }

void Animator::describe(ClassBuilder<Animator>& c) {
    c.field("bools", &Animator::bools).field("states", &Animator::states).field("triggers", &Animator::triggers);
    c.method("setTrigger", &Animator::setTrigger);
}

static bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

void Animator::onCreate() {
    // A copy, so later changes to the parameters leave the starting list as it was.
    on_ = bools;
    sprite_ = entity().getComponent<SpriteRenderer>();
}

void Animator::setBool(const std::string& name, bool on) {
    bool was = contains(on_, name);
    if (on && !was) on_.push_back(name);
    if (!on && was) on_.erase(std::find(on_.begin(), on_.end(), name));
}

bool Animator::getBool(const std::string& name) const { return contains(on_, name); }

void Animator::setTrigger(const std::string& name) {
    if (!contains(pending_, name)) pending_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) {
    auto it = std::find(pending_.begin(), pending_.end(), name);
    if (it != pending_.end()) pending_.erase(it);
}

void Animator::copyFrom(const Animator& o) {
    bools = o.bools;
    states = o.states;
    triggers = o.triggers;
    // The other's current parameters, not its starting ones; its pending triggers and running
    // one-shot are not taken over.
    on_ = o.on_;
    pending_.clear();
    oneShot_.clear();
    refresh();
}

// A state with empty when and unless lists matches whatever is on, so it works as the default and
// hides the states after it.
const std::string& Animator::chosen() const {
    static const std::string none;
    for (const AnimState& s : states) {
        bool ok = std::all_of(s.when.begin(), s.when.end(), [&](auto& n) { return contains(on_, n); }) &&
                  std::none_of(s.unless.begin(), s.unless.end(), [&](auto& n) { return contains(on_, n); });
        if (ok) return s.anim;
    }
    return none;
}

void Animator::refresh() {
    if (!sprite_) sprite_ = entity().getComponent<SpriteRenderer>();
    if (!sprite_) return;
    // A trigger with a rule starts its one-shot animation; triggers without one wait, unused.
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        // Looked up before the one-shot check below, so a new trigger interrupts one still
        // playing; at most one is consumed per refresh.
        auto rule = std::find_if(triggers.begin(), triggers.end(), [&](auto& t) { return t.name == *it; });
        if (rule != triggers.end()) {
            oneShot_ = rule->anim;
            pending_.erase(it);
            sprite_->play("");  // restart even when the same animation was playing
            sprite_->play(oneShot_);
            return;
        }
    }
    if (!oneShot_.empty()) {
        // States wait until the one-shot ends, though parameters may change meanwhile.
        if (!sprite_->animationDone()) return;
        oneShot_.clear();
    }
    const std::string& a = chosen();
    // With no match the renderer is left with what it was playing.
    if (!a.empty()) sprite_->play(a);
}

}  // namespace sf
