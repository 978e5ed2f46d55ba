#pragma once
// At the start of each frame: the world's ads service catches up, and the work its threads
// handed over runs on the game thread, before input and everything else.
#include "platform/core/world.h"

namespace sf {

class AdsPump : public System {
public:
    explicit AdsPump(World& world) : world_(world) {}
    void run(Stage stage, double dt) override;

private:
    World& world_;
};

}  // namespace sf
