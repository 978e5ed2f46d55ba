// Registration of the probes the g1 fixture content uses.
#include "game/fixtures/g1/g1_support.h"

namespace sf::g1 {

void G1RunOnActiveProbe::describe(ClassBuilder<G1RunOnActiveProbe>& c) {
    c.method("RunOnActive", &G1RunOnActiveProbe::RunOnActive);
}

SF_REGISTER(G1RunOnActiveProbe)
SF_REGISTER(G1LevelProbe)

}  // namespace sf::g1
