#pragma once
// An authoring aid that marks a path's points in the editor and does nothing while the game runs.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class DrawPointPath : public Component {
    SF_COMPONENT(DrawPointPath)
public:
    int xmlFileToUse = 0;
    SmallList<TextResource> xmlRawFile;
    std::vector<Vec3> vlist;
    TemplateRef point;  // marker placed on each point by the authoring tools
    static void describe(ClassBuilder<DrawPointPath>& c);
};

}  // namespace sf::game
