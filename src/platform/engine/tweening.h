#pragma once
// Tweens of entities: the driver of the tween module bound to the object model. Positions,
// rotations and scales act on an entity's transform; anchored positions on its RectTransform;
// counting numbers on its Text.
#include "platform/core/entity.h"
#include "platform/tween/tweens.h"

namespace sf {

inline TweenTarget target(const Entity& e) { return {e.slot(), e.generation()}; }
inline TweenTarget target(const Entity* e) { return e ? target(*e) : TweenTarget{}; }

// The running game's tween driver.
Tweens& tweens();

}  // namespace sf
