// Registration of the probes the flow fixture content uses.
#include "game/fixtures/flow/flow_support.h"

namespace sf::game::flow_fixture {

void FlowRunOnActiveProbe::describe(ClassBuilder<FlowRunOnActiveProbe>& c) {
    c.method("RunOnActive", &FlowRunOnActiveProbe::RunOnActive);
}


}  // namespace sf::game::flow_fixture
