#pragma once
// Stacks the active children top to bottom (rows built at run time, such as leaderboard
// entries): each child spans the width inside the padding, keeps its own height (sizeDelta.y) and
// is given top-stretch anchors and a top-centre pivot. With fitHeight the layout's own height
// becomes the stack's (for a rect whose anchors do not stretch vertically).
#include "platform/core/component.h"

namespace sf {

class VerticalLayout : public Component {
    SF_COMPONENT(VerticalLayout)
public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool fitHeight = false;
    static void describe(ClassBuilder<VerticalLayout>& b);

    void apply();
    void onCreate() override;  // known to the UiSystem until destroyed
    void onDestroy() override;
};

}  // namespace sf
