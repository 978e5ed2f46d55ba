#pragma once
// Offers the dive-attack reading of a path resource, which nothing in the game calls.
#include <string>
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class XMLParser : public Component {
    SF_COMPONENT(XMLParser)
public:
    SmallList<TextResource> xmlRawFile;
    std::vector<Vec3> vlist;
    std::vector<Vec3> waypoints;
    static void describe(ClassBuilder<XMLParser>& c);

    // Appends the document's dive path, mirrored for this entity's x, to vlist and copies vlist
    // into waypoints.
    void parseXmlFile(std::string xmlData);
};

}  // namespace sf::game
