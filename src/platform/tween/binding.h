#pragma once
// How the tween driver reaches the objects it moves. The driver never owns them: it holds a
// weak handle (slot + generation) and asks the binding, which the object model implements once,
// at every use.
#include <cstdint>
#include <string_view>

#include "platform/math/math.h"

namespace sf {

struct TweenTarget {
    uint32_t slot = 0, gen = 0;  // 0/0 = none
    explicit operator bool() const { return slot != 0 || gen != 0; }
    bool operator==(const TweenTarget&) const = default;
};

enum class Space : uint8_t { World, Local };

struct TweenBinding {
    virtual ~TweenBinding() = default;
    // False once the object is destroyed; its tweens then die without callbacks. Inactive
    // objects' tweens run on.
    virtual bool alive(TweenTarget) const = 0;
    virtual Vec3 position(TweenTarget, Space) const = 0;
    virtual void setPosition(TweenTarget, Space, Vec3) = 0;
    virtual Quat rotation(TweenTarget, Space) const = 0;
    virtual void setRotation(TweenTarget, Space, Quat) = 0;
    virtual Vec3 scale(TweenTarget) const = 0;  // local
    virtual void setScale(TweenTarget, Vec3) = 0;
    virtual Vec2 anchoredPosition(TweenTarget) const = 0;
    virtual void setAnchoredPosition(TweenTarget, Vec2) = 0;
    virtual void setText(TweenTarget, std::string_view) = 0;
};

}  // namespace sf
