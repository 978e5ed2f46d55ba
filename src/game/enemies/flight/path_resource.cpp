#include "game/enemies/flight/path_resource.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "platform/core/scene_loader.h"
#include "platform/storage/content_log.h"

namespace sf::game {

namespace {

// Every node kind is kept, so that the root really is the second top-level node and every child
// of it really is read as a point, whatever stands there.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration |
                                 pugi::parse_comments | pugi::parse_doctype | pugi::parse_pi;

// Visits the descendants of `node` in document order without recursion: documents are outside
// input, and their nesting must not decide the depth of our stack.
template <class Fn>
void forEachDescendant(pugi::xml_node node, Fn&& fn) {
    pugi::xml_node cur = node.first_child();
    while (cur) {
        fn(cur);
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != node && !cur.next_sibling()) cur = cur.parent();
        if (cur == node) return;
        cur = cur.next_sibling();
    }
}

// An element's inner text is all the text below it; any other node's is its own value.
std::string innerText(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return node.value();
    std::string text;
    forEachDescendant(node, [&](pugi::xml_node n) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) text += n.value();
    });
    return text;
}

bool hasDataElement(const pugi::xml_document& doc) {
    bool found = false;
    forEachDescendant(doc, [&](pugi::xml_node n) {
        found = found || (n.type() == pugi::node_element && std::strcmp(n.name(), "Data") == 0);
    });
    return found;
}

// Far beyond the play field (a few units across), yet small enough that squared distances and
// lengths summed along a path stay finite.
constexpr float kMaxCoordinate = 1e9f;

// Invariant reading whatever the process locale: from_chars never consults it.
std::optional<float> parseNumber(std::string_view field) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = field.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(kSpace) - first + 1);
    if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc{} || end != field.data() + field.size() || !(std::fabs(value) <= kMaxCoordinate))
        return std::nullopt;
    return value;
}

enum class Mirror { LeftOfCentre, RightOfQuarter, Never };

bool mirrors(Mirror rule, float entityX) {
    switch (rule) {
        case Mirror::LeftOfCentre: return entityX < 0;
        case Mirror::RightOfQuarter: return entityX > 0.25f;
        case Mirror::Never: return false;
    }
    return false;
}

struct Reading {
    Mirror mirror = Mirror::Never;
    bool needsDataElement = false;
};

// The points of one document in flight order, unmirrored, or nothing after logging why it is
// faulty (when `report`).
std::optional<std::vector<Vec3>> parsePoints(const TextResource& res, bool needsDataElement, bool report) {
    auto fail = [&](std::string_view why) -> std::optional<std::vector<Vec3>> {
        if (report) contentLog(fmt::format("path resource '{}': {}; path not read", res.name.str(), why));
        return std::nullopt;
    };
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(res.text.data(), res.text.size(), kParseFlags);
    if (!parsed)
        return fail(fmt::format("malformed XML at byte {} ({})", parsed.offset,
                                parsed.description()));
    if (needsDataElement && !hasDataElement(doc))
        return fail("no element named Data");
    pugi::xml_node root = doc.first_child().next_sibling();
    if (!root) return fail("no root node after the first one (the XML declaration)");

    std::vector<Vec3> points;
    int index = 0;
    for (pugi::xml_node child : root.children()) {
        std::string text = innerText(child);
        std::string_view view = text;
        size_t comma = view.find(',');
        if (comma == std::string_view::npos)
            return fail(fmt::format("point {} '{}' has fewer than two fields", index, text));
        std::string_view yField = view.substr(comma + 1);
        yField = yField.substr(0, yField.find(','));
        auto x = parseNumber(view.substr(0, comma));
        auto y = parseNumber(yField);
        if (!x || !y)
            return fail(fmt::format("point {} '{}' does not start with two numbers", index, text));
        points.push_back({*x, *y, 0});
        ++index;
    }
    return points;
}

// Good documents by their text: every enemy reads its path when it starts, and parsing allocates.
// A faulty document is never kept, so it is logged at every reading. Per thread, so that worlds
// on different threads never share it.
struct Parsed {
    std::string text;
    bool needsDataElement = false;
    std::vector<Vec3> points;
};
constexpr size_t kMaxParsed = 64;  // room for every path the content holds; past it, oldest out

const std::vector<Vec3>* parsedPoints(const TextResource& res, bool needsDataElement, bool report = true) {
    thread_local std::vector<Parsed> cache;
    thread_local size_t next = 0;
    for (const Parsed& p : cache)
        if (p.needsDataElement == needsDataElement && p.text == res.text) return &p.points;
    auto points = parsePoints(res, needsDataElement, report);
    if (!points) return nullptr;
    Parsed& slot = cache.size() < kMaxParsed ? cache.emplace_back() : cache[next++ % kMaxParsed];
    slot = {res.text, needsDataElement, std::move(*points)};
    return &slot.points;
}

// Appends the document's points, mirrored by the reading's rule.
template <class List>
bool appendPoints(const TextResource& res, const Reading& reading, float entityX, List& out) {
    const std::vector<Vec3>* points = parsedPoints(res, reading.needsDataElement);
    if (!points) return false;
    const bool flip = mirrors(reading.mirror, entityX);
    out.reserve(out.size() + points->size() + 1);  // one growth, room for an end point too
    for (const Vec3& p : *points) out.push_back({flip ? -p.x : p.x, p.y, p.z});
    return true;
}

template <class List>
bool append(const TextResource& res, const Reading& reading, float entityX,
            std::optional<Vec3> end, List& vlist) {
    if (!appendPoints(res, reading, entityX, vlist)) return false;
    if (end) vlist.push_back(*end);
    return true;
}

}  // namespace

template <class List>
bool readEntryPath(const TextResource& res, float entityX, std::optional<Vec2> spot, List& vlist) {
    std::optional<Vec3> end;
    if (spot) end = Vec3{spot->x, spot->y, 0};
    return append(res, {Mirror::LeftOfCentre}, entityX, end, vlist);
}

template <class List>
bool readEntryPath(std::span<const TextResource> list, int index, float entityX,
                   std::optional<Vec2> spot, List& vlist) {
    if (const TextResource* res = pathResourceAt(list, index, "MoveToStart"))
        if (readEntryPath(*res, entityX, spot, vlist)) return true;
    // The failure is already logged; the first resource is the one every entry list can fly.
    if (list.empty() || index == 0) return false;
    return readEntryPath(list.front(), entityX, spot, vlist);
}

void readAheadEntryPaths(SceneLoader& content) {
    try {
        for (const TextResource& res : content.folder("paths")) parsedPoints(res, false, false);
    } catch (const ResourceError&) {
        // The folder cannot be listed: each entrant reads its own path, and says what is wrong.
    }
}

template <class List>
bool readDivePath(const TextResource& res, float entityX, List& vlist) {
    return append(res, {Mirror::RightOfQuarter}, entityX, Vec3{entityX, -7, 0}, vlist);
}

#define SF_PATH_READINGS(List)                                                                   \
    template bool readEntryPath(const TextResource&, float, std::optional<Vec2>, List&);         \
    template bool readEntryPath(std::span<const TextResource>, int, float, std::optional<Vec2>,  \
                                List&);                                                          \
    template bool readDivePath(const TextResource&, float, List&);
SF_PATH_READINGS(std::vector<Vec3>)
SF_PATH_READINGS(SmallList<Vec3>)
#undef SF_PATH_READINGS

bool readBonusPath(const TextResource& res, float entityX, std::vector<Vec3>& vlist,
                   std::vector<Vec3>& initvlist) {
    const size_t first = vlist.size();
    if (!appendPoints(res, {Mirror::LeftOfCentre}, entityX, vlist)) return false;
    initvlist.insert(initvlist.end(), vlist.begin() + long(first), vlist.end());
    return true;
}

bool readBossPath(const TextResource& res, std::vector<Vec3>& vlist) {
    return append(res, {Mirror::Never, true}, 0, std::nullopt, vlist);
}

const TextResource* pathResourceAt(std::span<const TextResource> list, int index,
                                   std::string_view reader) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return &list[index];
    contentLog(fmt::format("{}: path resource index {} is outside its list of {}", reader, index,
                           list.size()));
    return nullptr;
}

}  // namespace sf::game
