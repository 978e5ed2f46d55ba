#pragma once
// Runs the input's frame bookkeeping at the input stage of each frame. Scripted events are timed
// on the world's unscaled clock (Time::realtime): a paused game (time scale 0) still reaches the
// scripted tap that closes the pause panel. Headless frames are fixed steps, so it is repeatable.
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace sf {

class InputDriver : public System {
public:
    InputDriver(World& world, Input& input) : world_(world), input_(input) {}
    void run(Stage stage, double dt) override;

private:
    World& world_;
    Input& input_;
};

}  // namespace sf
