/*
 * Pairs the binding that reaches entities with the system that owns the tweens, so one object in
 * the world's system list both keeps them and advances them.
 */
#pragma once
// Drives the tweens once a frame, after routines and before late update, on game and real time.
#include "platform/core/world.h"
#include "platform/tween/binding.h"
#include "platform/tween/tweens.h"

namespace sf {

class EntityTweenBinding : public TweenBinding {
public:
    bool alive(TweenTarget) const override;
    Vec3 position(TweenTarget, Space) const override;
    void setPosition(TweenTarget, Space, Vec3) override;
    Quat rotation(TweenTarget, Space) const override;
    void setRotation(TweenTarget, Space, Quat) override;
    Vec3 scale(TweenTarget) const override;
    void setScale(TweenTarget, Vec3) override;
    Vec2 anchoredPosition(TweenTarget) const override;
    void setAnchoredPosition(TweenTarget, Vec2) override;
    void setText(TweenTarget, std::string_view) override;
};

class TweenSystem : public System {
public:
    explicit TweenSystem(World& w);
    ~TweenSystem() override;
    void run(Stage stage, double dt) override;
    Tweens& tweens() { return tweens_; }

private:
    World& w_;
    // Declared before tweens_, whose constructor receives it: members are built in declaration
    // order and destroyed in reverse, so the binding outlives the tweens.
    EntityTweenBinding binding_;
    Tweens tweens_;
};

}  // namespace sf
