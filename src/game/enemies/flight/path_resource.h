#pragma once
// Waypoint paths read from path resources. A path resource is an XML declaration followed by a
// root element; every child of the root is one point, its inner text "x,y" with '.' as the
// decimal separator (fields after the second are ignored, white space around a number is fine).
//
// Each reading appends to the caller's list and never empties it, mirrors x about the centre line
// x = 0 by its own rule (tested against the reading entity's world x) and may append an end
// point; z is always 0. A faulty resource (malformed XML, no node after the first, a point
// without two numbers) adds nothing: one log line names it and the reading returns false, so
// the caller keeps the list it had. The entry and dive readings fill either a plain list or an
// enemy's own SmallList, whose room goes back to the free lists with the enemy.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/free_lists.h"
#include "platform/storage/resources.h"
#include "platform/math/math.h"

namespace sf {
class SceneLoader;
}  // namespace sf

namespace sf::game {

// Formation entry (MoveToStart). Drawn for the right half: mirrored when entityX < 0. With a
// formation spot (mode diveIn) the path ends on its (x, y).
template <class List>
bool readEntryPath(const TextResource& res, float entityX, std::optional<Vec2> spot, List& vlist);
// The same from the entity's list: list[index], and the list's first resource if that fails.
template <class List>
bool readEntryPath(std::span<const TextResource> list, int index, float entityX,
                   std::optional<Vec2> spot, List& vlist);

// Parses every document of the content's entry-path folder ("paths") ahead, at a scene's start,
// so that the first entrant along each path finds it parsed mid-wave. Faults are left to the
// readings.
void readAheadEntryPaths(SceneLoader& content);

// Dive attack (MoveAttack, XMLParser). Drawn for the left half and the centre: mirrored when
// entityX > 0.25. Ends at (entityX, -7), below the playfield, in the diver's own column.
template <class List>
bool readDivePath(const TextResource& res, float entityX, List& vlist);

// Bonus stage (BonusPath). Mirrored when entityX < 0; both lists receive the same points.
bool readBonusPath(const TextResource& res, float entityX, std::vector<Vec3>& vlist,
                   std::vector<Vec3>& initvlist);

// Boss (bossMove). Never mirrored; the document must also hold an element named "Data".
bool readBossPath(const TextResource& res, std::vector<Vec3>& vlist);

// list[index], or nullptr with a log line naming `reader` when the index is outside the list.
const TextResource* pathResourceAt(std::span<const TextResource> list, int index,
                                   std::string_view reader);

}  // namespace sf::game
