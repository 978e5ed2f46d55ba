#pragma once
// A leader's trail for its side wings: a short queue of its recent placements, oldest first,
// one appended every fixed step while the queue holds fewer than four.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class MarkerManager : public Component {
    SF_COMPONENT(MarkerManager)
public:
    struct Marker {
        Vec3 position;
        Quat rotation;
        Marker(Vec3 p, Quat r) : position(p), rotation(r) {}
    };
    static constexpr size_t kMaxMarkers = 4;

    SmallList<Marker> markerList;

    static void describe(ClassBuilder<MarkerManager>&);

    void onCreate() override { markerList.reserve(kMaxMarkers + 1); }
    void onStart() override { UpdateMarkerList(); }
    void fixedUpdate() override { UpdateMarkerList(); }
    void onDestroy() override { markerList.clear(); }

    void UpdateMarkerList();
    // Restarts the trail at the leader's present placement.
    void ClearMarkerList();
    void removeOldest();
};

}  // namespace sf::game
