/*
 * Wraps raw XML text as a resource for the shared dive reading; repeated calls lengthen both
 * lists, since nothing here clears them.
 */
#include "game/enemies/flight/xml_parser.h"

#include "game/enemies/flight/path_resource.h"
#include "platform/core/fields.h"

namespace sf::game {

void XMLParser::describe(ClassBuilder<XMLParser>& c) {
    c.field("xmlRawFile", &XMLParser::xmlRawFile)
        .field("vlist", &XMLParser::vlist)
        .field("waypoints", &XMLParser::waypoints);
    c.method("parseXmlFile", &XMLParser::parseXmlFile);
}

void XMLParser::parseXmlFile(std::string xmlData) {
    // The entity's name serves as the resource name, so a log line about a faulty document shows
    // it.
    readDivePath(TextResource{entity().name, std::move(xmlData)}, entity().position().x, vlist);
    waypoints = vlist;
}

}  // namespace sf::game
