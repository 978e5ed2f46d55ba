#pragma once
// Clips everything below this entity to its rect, for drawing and for touches alike. Its own
// graphic is not clipped.
#include "platform/core/component.h"

namespace sf {

class Mask : public Component {
    SF_COMPONENT(Mask)
public:
    static void describe(ClassBuilder<Mask>&);
};

}  // namespace sf
