#pragma once
// Where a UI entity sits: its rect in its parent's units, and the maps from those units and from
// its own (its children's) units to logical screen pixels, y up. An entity without a
// RectTransform fills its parent.
#include "platform/core/entity.h"
#include "platform/ui/ui_rect.h"

namespace sf {

class Canvas;

struct UiPlacement {
    UiRect local;       // in the parent's units
    UiMap parentMap;    // parent units -> screen
    UiMap map;          // own units -> screen (the local scale about the pivot included)
    UiRect screen() const { return map.apply(local); }
};

UiPlacement placeCanvas(const Canvas& c);
UiPlacement placeScreen(Vec2 referenceResolution);  // a canvas of that resolution
UiPlacement placeChild(const UiPlacement& parent, const Entity& child);
// Walks up to the nearest canvas; outside any canvas, a default 1080x1920 one stands in.
UiPlacement placeOf(const Entity& e);

}  // namespace sf
