/*
 * Registers the fields of two path-holding components and, on request, reads a dive path that ends
 * at the entity's own x and y -7.
 */
#include "game/enemies/flight/path_holders.h"

#include "game/enemies/flight/path_resource.h"
#include "platform/core/fields.h"

namespace sf::game {

void DrawPointPath::describe(ClassBuilder<DrawPointPath>& c) {
    c.field("xmlFileToUse", &DrawPointPath::xmlFileToUse)
        .field("xmlRawFile", &DrawPointPath::xmlRawFile)
        .field("vlist", &DrawPointPath::vlist)
        .field("point", &DrawPointPath::point);
}

void XMLParser::describe(ClassBuilder<XMLParser>& c) {
    c.field("xmlRawFile", &XMLParser::xmlRawFile)
        .field("vlist", &XMLParser::vlist)
        .field("waypoints", &XMLParser::waypoints);
    c.method("parseXmlFile", &XMLParser::parseXmlFile);
}

void XMLParser::parseXmlFile(std::string xmlData) {
    // The entity's name serves as the resource name, so a logged fault points to it. A failed read
    // leaves vlist unchanged.
    readDivePath(TextResource{entity().name, std::move(xmlData)}, entity().position().x, vlist);
    waypoints = vlist;
}

}  // namespace sf::game
