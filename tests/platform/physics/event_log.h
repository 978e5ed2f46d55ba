#pragma once
// Helpers shared by the trigger world tests: step a world and note on which step each event
// showed up.
#include <ostream>
#include <vector>

#include "platform/physics/trigger_world.h"

namespace sf::test {

constexpr float kFixedStep = 0.02f;

struct LoggedEvent {
    int step = 0;
    ContactEvent::Type type = ContactEvent::Type::Enter;
    ColliderId a, b;
    bool operator==(const LoggedEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const LoggedEvent& e) {
    return os << "{step " << e.step << (e.type == ContactEvent::Type::Enter ? " Enter " : " Exit ")
              << e.a.slot << '/' << e.a.generation << " " << e.b.slot << '/' << e.b.generation
              << "}";
}

inline std::vector<ContactEvent> drain(TriggerWorld& world) {
    std::vector<ContactEvent> out;
    world.drainEvents(out);
    return out;
}

// Runs `steps` fixed steps, draining after each, as the frame loop does.
inline std::vector<LoggedEvent> runSteps(TriggerWorld& world, int steps, int firstStep = 1) {
    std::vector<LoggedEvent> log;
    std::vector<ContactEvent> batch;
    for (int i = 0; i < steps; ++i) {
        world.step(kFixedStep);
        world.drainEvents(batch);
        for (const ContactEvent& e : batch)
            log.push_back({firstStep + i, e.type, e.a.collider, e.b.collider});
    }
    return log;
}

inline ColliderId circleBody(TriggerWorld& world, Vec2 pos, float radius, bool trigger = true,
                             uint64_t data = 0) {
    BodyId body = world.createBody(BodyType::Kinematic, pos, 0, data);
    return world.addCircle(body, radius, {}, trigger, data);
}

}  // namespace sf::test
