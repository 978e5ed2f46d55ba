/*
 * Plays a list of steps as timed volleys of pooled bullets. update counts wait_ down and, whenever
 * it is used up, fires a volley of the current step or moves on through nextStep. fireVolley takes
 * the aim from aimAngle, has volleyAngles turn the step into headings, and launches a bullet along
 * each. wait_ may go below zero: the debt shortens the next wait, and it also tells how long ago a
 * volley was due.
 */
#include "platform/bullets/bullet_pattern_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/bullets/bullet_motion.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

namespace sf {

namespace {
// A frame that falls far behind (a hitch, or content with no time between volleys) fires this
// many volleys at most and drops the rest of its backlog.
constexpr int kMaxVolleysPerFrame = 64;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

const std::vector<std::pair<const char*, PatternKind>>& EnumNames<PatternKind>::list() {
    static const std::vector<std::pair<const char*, PatternKind>> names{
        {"fan", PatternKind::fan}, {"spiral", PatternKind::spiral}, {"ring", PatternKind::ring},
        {"wave", PatternKind::wave}};
    return names;
}

// volleyAngles divides by count and by period, so both have lower limits above zero here. Steps
// filled in from code must keep to that too.
void PatternStep::describe(FieldTable<PatternStep>& t) {
    t.field("kind", &PatternStep::kind)
        .field("bullet", &PatternStep::bullet)
        .field("count", &PatternStep::count, {1, 360})
        .field("spread", &PatternStep::spread, {0, 360})
        .field("aimAtPlayer", &PatternStep::aimAtPlayer)
        .field("angle", &PatternStep::angle, {-3600, 3600})
        .field("turn", &PatternStep::turn, {-3600, 3600})
        .field("spin", &PatternStep::spin, {-36000, 36000})
        .field("amplitude", &PatternStep::amplitude, {0, 360})
        .field("period", &PatternStep::period, {0.01, 3600})
        .field("speed", &PatternStep::speed, {0, 1000})
        .field("acceleration", &PatternStep::acceleration, {-1000, 1000})
        .field("maxSpeed", &PatternStep::maxSpeed, {0, 1000})
        .field("lifetime", &PatternStep::lifetime, {0, 3600})
        .field("repeat", &PatternStep::repeat, {1, 100000})
        .field("interval", &PatternStep::interval, {0, 3600})
        .field("pause", &PatternStep::pause, {0, 3600});
}

void BulletPatternEmitter::describe(ClassBuilder<BulletPatternEmitter>& c) {
    c.field("steps", &BulletPatternEmitter::steps).field("offset", &BulletPatternEmitter::offset);
    c.method("resetPattern", &BulletPatternEmitter::resetPattern);
}

// With wait_ at 0 the next update fires at once, and fresh_ keeps onEnable from putting an
// interval in front of that volley.
void BulletPatternEmitter::resetPattern() {
    step_ = 0;
    volley_ = 0;
    elapsed_ = 0;
    wait_ = 0;
    fresh_ = true;
}

void BulletPatternEmitter::onCreate() {
    // Room for the widest volley up front, not when it is first fired.
    size_t widest = 0;
    // A negative count is raised to 0 first, since the cast would turn it into an enormous size.
    for (const PatternStep& s : steps) widest = std::max(widest, size_t(std::max(s.count, 0)));
    angles_.reserve(widest);
}

// With an interval of 0.4, a remaining wait of 0.1 is raised to 0.4, while 1.0 left of a pause
// stays. Switching the emitter off and on therefore cannot speed up its fire.
void BulletPatternEmitter::onEnable() {
    // Switched back on mid-pattern: carry on, but never sooner than one interval.
    if (!fresh_ && !steps.empty()) wait_ = std::max(wait_, double(steps[size_t(step_)].interval));
}

void BulletPatternEmitter::update() {
    if (steps.empty()) return;
    const double dt = world().time().deltaTime;
    elapsed_ += dt;
    wait_ -= dt;
    // With interval 0.4, a wait_ of 0.1 and a dt of 0.6 leave -0.5: one volley brings it to -0.1,
    // a second to 0.3, and the loop ends. A change of step uses up budget as well.
    for (int budget = kMaxVolleysPerFrame; wait_ <= 0; --budget) {
        if (budget == 0) {
            wait_ = 0;
            break;
        }
        const PatternStep& s = steps[size_t(step_)];
        if (volley_ < s.repeat) {
            fireVolley();
            ++volley_;
            // After the last volley the pause is added instead, and step_ stays on the finished
            // step until that has run out.
            wait_ += volley_ < s.repeat ? s.interval : s.pause;
        } else {
            nextStep();
        }
    }
}

// wait_ is left alone, so the new step's first volley is due in the same update. With wait_ at
// -0.05 the clock starts at 0.05, and that volley sees an elapsed time of 0.
void BulletPatternEmitter::nextStep() {
    step_ = (step_ + 1) % int(steps.size());
    volley_ = 0;
    elapsed_ = -wait_;  // the step began when the pause ran out, maybe earlier in this frame
}

// Falls back to the step's angle when there is no active player or the player is exactly at the
// muzzle, where no direction exists. The player found is kept and looked up again only once it is
// gone or inactive.
float BulletPatternEmitter::aimAngle(const PatternStep& s, Vec3 from) {
    if (!s.aimAtPlayer) return s.angle;
    if (!player_ || !player_->activeInHierarchy()) player_ = world().findWithTag("Player");
    Entity* p = player_.get();
    if (!p) return s.angle;
    const Vec3 d = p->position() - from;
    if (d.x == 0 && d.y == 0) return s.angle;
    return std::atan2(d.y, d.x) * kRad2Deg;
}

// Depends on its arguments alone and replaces the contents of `out`. Ring and spiral ignore `aim`.
void BulletPatternEmitter::volleyAngles(const PatternStep& s, int volley, double elapsed, float aim,
                                        std::vector<float>& out) {
    out.clear();
    const int n = s.count;
    switch (s.kind) {
        case PatternKind::fan:
        case PatternKind::wave: {
            float centre = aim;
            if (s.kind == PatternKind::wave)
                centre += s.amplitude * float(std::sin(kTwoPi * elapsed / double(s.period)));
            if (n == 1) {
                out.push_back(centre);
                break;
            }
            // Five shots over 60 degrees round -90 are 15 apart, from -120 to -60. A single shot
            // is handled above because n - 1 would be 0.
            const float step = s.spread / float(n - 1);
            for (int i = 0; i < n; ++i) out.push_back(centre - s.spread * 0.5f + step * float(i));
            break;
        }
        case PatternKind::ring:
        case PatternKind::spiral: {
            float base = s.angle + s.turn * float(volley);
            if (s.kind == PatternKind::spiral) base += float(double(s.spin) * elapsed);
            // Divided by n, not n - 1, because the ends of a full circle meet. With 16 shots the
            // gap is 22.5, so a turn of 11.25 puts each ring into the gaps of the one before.
            const float gap = 360.0f / float(n);
            for (int i = 0; i < n; ++i) out.push_back(base + gap * float(i));
            break;
        }
    }
}

void BulletPatternEmitter::fireVolley() {
    // Set before the early return: a volley without a pool or bullet still counts, and update
    // moves on past it.
    fresh_ = false;
    const PatternStep& s = steps[size_t(step_)];
    ObjectPool* pool = world().service<ObjectPool>();
    if (!pool || s.bullet.empty()) return;
    const Vec3 from = entity().position() + Vec3(offset);
    // wait_ is how long ago the volley fell due, so the step's clock at the volley is behind now.
    volleyAngles(s, volley_, elapsed_ + wait_, aimAngle(s, from), angles_);
    for (float a : angles_) {
        const float rad = a * kDeg2Rad;
        const Vec2 dir{std::cos(rad), std::sin(rad)};
        // Bullet art points down, the way enemy fire flies: turn that onto the heading.
        Entity* b = pool->spawn(s.bullet.name, from, Quat::axisAngle({0, 0, 1}, a + 90));
        if (!b) continue;
        auto* motion = b->getComponent<BulletMotion>();
        if (!motion) motion = b->addComponent<BulletMotion>();
        motion->launch(dir, s.speed, s.acceleration, s.maxSpeed, s.lifetime);
    }
}

}  // namespace sf
