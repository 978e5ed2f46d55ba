#pragma once
// A built-in player for attract mode and --autopilot. It plays through the touch input a person
// uses: touch 0 held down at the screen point under which it wants the ship (the ship follows
// the touch and fires while it is held), lined up under the carrier of a captured ship, a freed
// captured ship, a pick-up that has come low on the screen, or else the nearest enemy; it steps
// aside from enemy shots, divers and open beams coming down on it; and it taps the
// level-complete window's next-level button. Like a person it is not perfect: it rethinks a few
// times a second, and now and then its attention lapses for a moment. It decides from what it
// sees and from the game clock and draws no random numbers, so a seeded run repeats.
#include <vector>

#include "platform/core/entity.h"

namespace sf {

class World;
class Input;

}  // namespace sf

namespace sf::game {

class nextLevel;

class Autopilot : public Component {
    SF_COMPONENT(Autopilot)
public:
    static void describe(ClassBuilder<Autopilot>&);
    void onCreate() override;
    void update() override;

    // The world x the ship is steered to this frame, when there is a ship.
    float targetX() const { return targetX_; }

    // Attention lapses: for kLapse seconds out of every kLapsePeriod the pilot does not dodge.
    static constexpr double kLapsePeriod = 7.5;
    static constexpr double kLapse = 0.9;

private:
    bool tapNextLevel(Input& input);
    // What the pilot sees this think: pick-ups, enemies and rocks, enemy shots.
    void look();
    float chooseTarget(const Entity& ship);
    // Nothing dangerous is coming down on the ship's column at x.
    bool safeAt(float x, const Entity& ship) const;
    // The wanted x, or the nearest safe lane to the ship when the wanted one is not safe.
    float dodge(float want, const Entity& ship, float left, float right);
    void hold(Input& input, Vec2 screen);

    float targetX_ = 0;
    double nextThought_ = 0;  // game time of the next rethink
    Ref<nextLevel> nextButton_;
    double nextLookup_ = 0;   // real time of the next search for it
    float buttonSeen_ = 0;  // seconds the next-level button has been on offer
    int tapStep_ = 0;       // 0: steering; 1: pressed on the button; 2: released
    // Kept between frames so that steady play does not allocate.
    std::vector<Entity*> pickups_;
    std::vector<Entity*> invaders_;
    std::vector<Entity*> shots_;
    static constexpr size_t kSeenKinds = 8;  // tags looked for
    static constexpr size_t kSeenRoom = 4096;  // a boss fight puts a couple of thousand shots in view
};

// Adds the autopilot to the world, on an entity that survives scene loads; once per world.
void enableAutopilot(World& world);

}  // namespace sf::game
