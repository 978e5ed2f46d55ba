#pragma once
// Fires bullets from the object pool in the patterns its content describes. Other code only
// enables it (fire), disables it (stop at once, keeping its place) and resets it (back to the
// first step, timers cleared). The steps run in order and the list loops.
//
// Angles are degrees in the screen plane: 0 is +x (right), 90 is up, -90 straight down.
//
//   {"type": "BulletPatternEmitter", "offset": [0, -0.6],
//    "steps": [
//      {"kind": "fan", "bullet": "bullets/boss_pellet", "count": 5, "spread": 60,
//       "aimAtPlayer": true, "speed": 4, "repeat": 3, "interval": 0.4, "pause": 1},
//      {"kind": "spiral", "bullet": "bullets/boss_orb", "count": 3, "turn": 12,
//       "spin": 30, "interval": 0.08, "repeat": 60, "speed": 3, "pause": 1.5},
//      {"kind": "ring", "bullet": "bullets/boss_bullet", "count": 16, "angle": 0, "turn": 11.25,
//       "repeat": 4, "interval": 0.6, "speed": 2.5, "acceleration": 2, "maxSpeed": 6},
//      {"kind": "wave", "bullet": "bullets/boss_needle", "count": 1, "angle": -90,
//       "amplitude": 40, "period": 2, "interval": 0.1, "repeat": 40, "speed": 6}]}
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/field_types.h"

namespace sf {

// fan: `count` shots over `spread` degrees, centred on the player or on `angle`.
// spiral: `count` evenly spaced arms starting at `angle`, turning `turn` degrees per volley
//   plus `spin` degrees per second of the step (1 / interval is its shots per second).
// ring: `count` shots evenly round the circle from `angle`, each ring turned `turn` further.
// wave: a fan whose aim sweeps `amplitude` degrees either side of the player or `angle` as a
//   sine of `period` seconds.
enum class PatternKind { fan, spiral, ring, wave };

template <>
struct EnumNames<PatternKind> {
    static const std::vector<std::pair<const char*, PatternKind>>& list();
};

struct PatternStep {
    PatternKind kind = PatternKind::fan;
    TemplateRef bullet;  // pooled; given a BulletMotion if it has none
    int count = 1;
    float spread = 0;
    bool aimAtPlayer = false;  // fan, wave: at the entity tagged "Player"; `angle` when none
    float angle = -90;
    float turn = 0;
    float spin = 0;
    float amplitude = 0;
    float period = 1;
    float speed = 4;         // units per second at launch
    float acceleration = 0;  // units per second squared, negative slows
    float maxSpeed = 0;      // 0: no cap
    float lifetime = 6;      // seconds before the bullet goes back to the pool
    int repeat = 1;          // volleys in the step
    float interval = 0.5f;   // seconds between volleys
    float pause = 0;         // seconds after the last volley before the next step

    static void describe(FieldTable<PatternStep>& t);
};

class BulletPatternEmitter : public Component {
    SF_COMPONENT(BulletPatternEmitter)
public:
    std::vector<PatternStep> steps;
    Vec2 offset{};  // from the entity's world position, unrotated

    static void describe(ClassBuilder<BulletPatternEmitter>& c);

    void onCreate() override;
    void onEnable() override;
    void update() override;

    // Back to the first volley of the first step, at once when enabled.
    void resetPattern();

    // The directions of one volley of `step`: `volley` counts from 0 within the step and
    // `elapsed` is the step's game time. `aim` is the angle to the player, if aimed.
    static void volleyAngles(const PatternStep& step, int volley, double elapsed, float aim,
                             std::vector<float>& out);

    int currentStep() const { return step_; }

private:
    void fireVolley();
    void nextStep();
    float aimAngle(const PatternStep& s, Vec3 from);

    int step_ = 0;
    int volley_ = 0;         // volleys fired in the current step
    double elapsed_ = 0;     // game seconds since the current step began
    double wait_ = 0;        // until the next volley (or step, during the pause)
    bool fresh_ = true;      // reset since it last fired: the next enable fires at once
    Ref<Entity> player_;
    std::vector<float> angles_;  // scratch, kept to avoid allocating per volley
};

}  // namespace sf
