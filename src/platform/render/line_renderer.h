#pragma once
// A polyline through points (world space, or the entity's local space).
#include <vector>

#include "platform/core/component.h"

namespace sf {

class LineRenderer : public Component {
    SF_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> points;
    float width = 0.05f;  // world units
    Color color = Color::white();
    bool worldSpace = true;
    int sortingOrder = 0;
    bool additive = false;
    static void describe(ClassBuilder<LineRenderer>& c);
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace sf
