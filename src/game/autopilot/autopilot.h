#pragma once
// A built-in player for attract mode and --autopilot. It plays through the touch input a person
// uses: touch 0 held down at the screen point under which it wants the ship (the ship follows
// the touch and fires while it is held), lined up under the nearest enemy, or under a pick-up
// that has come low on the screen; and it taps the level-complete window's next-level button.
// It decides from what it sees each frame and draws no random numbers, so a seeded run repeats.
#include <vector>

#include "platform/core/entity.h"

namespace sf {

class World;
class Input;

class Autopilot : public Component {
    SF_COMPONENT(Autopilot)
public:
    static void describe(ClassBuilder<Autopilot>&) {}
    void update() override;

    // The world x the ship is steered to this frame, when there is a ship.
    float targetX() const { return targetX_; }

private:
    bool tapNextLevel(Input& input);
    float chooseTarget(const Entity& ship);
    void hold(Input& input, Vec2 screen);

    float targetX_ = 0;
    float buttonSeen_ = 0;  // seconds the next-level button has been on offer
    int tapStep_ = 0;       // 0: steering; 1: pressed on the button; 2: released
    // Kept between frames so that steady play does not allocate.
    std::vector<const Entity*> pickups_;
    std::vector<Entity*> invaders_;
};

// Adds the autopilot to the world, on an entity that survives scene loads; once per world.
void enableAutopilot(World& world);

}  // namespace sf
