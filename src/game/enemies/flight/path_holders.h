#pragma once
// Components that only hold path data. DrawPointPath is an authoring aid that marks a path's
// points in the editor and does nothing while the game runs; XMLParser offers the dive-attack
// reading of a path resource, which nothing in the game calls.
#include <string>
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class DrawPointPath : public Component {
    SF_COMPONENT(DrawPointPath)
public:
    int xmlFileToUse = 0;
    std::vector<TextResource> xmlRawFile;
    std::vector<Vec3> vlist;
    TemplateRef point;  // marker placed on each point by the authoring tools
    static void describe(ClassBuilder<DrawPointPath>& c);
};

class XMLParser : public Component {
    SF_COMPONENT(XMLParser)
public:
    std::vector<TextResource> xmlRawFile;
    std::vector<Vec3> vlist;
    std::vector<Vec3> waypoints;
    static void describe(ClassBuilder<XMLParser>& c);

    // Appends the document's dive path, mirrored for this entity's x, to vlist and copies vlist
    // into waypoints.
    void parseXmlFile(std::string xmlData);
};

}  // namespace sf::game
