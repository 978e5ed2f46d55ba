/*
 * Builds a state snapshot from core readings, then lets the registered probes extend the same
 * object in turn.
 */
#include "platform/core/state_probe.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/world.h"

namespace sf {

static std::vector<StateProbe>& probes() {
    // Built on first use, so static initializers can add probes.
    static std::vector<StateProbe> p;
    return p;
}

void addStateProbe(StateProbe probe) { probes().push_back(std::move(probe)); }

nlohmann::json stateSnapshot(World& w) {
    nlohmann::json j = {{"ev", "state"}, {"scene", w.activeScene()}, {"entities", w.entityCount()}};
    for (auto& p : probes()) p(w, j);
    return j;
}

}  // namespace sf
