#pragma once
// What the per-second trace snapshot reports. The core fills in the scene and the entity count;
// game modules add their own readings (score, lives, ship position...) with a probe.
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace sf {

class World;
using StateProbe = std::function<void(World&, nlohmann::json&)>;

void addStateProbe(StateProbe probe);
// {"ev":"state", "scene":..., "entities":..., plus whatever the probes add}
nlohmann::json stateSnapshot(World& w);

}  // namespace sf
