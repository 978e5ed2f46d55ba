#pragma once
// A world with a pool and the bullet templates of the fixture content, recording every launch.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

namespace sf::test {

struct Launch {
    double time;
    Entity* bullet;
};

// On the fixture bullets: a pooled instance is enabled at each spawn.
class LaunchProbe : public Component {
    SF_COMPONENT(LaunchProbe)
public:
    static inline std::vector<Launch>* sink = nullptr;
    static void describe(ClassBuilder<LaunchProbe>&) {}
    void onEnable() override {
        if (sink) sink->push_back({world().time().time, &entity()});
    }
};

struct BulletRig {
    SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/bullets/fixtures/content"};
    World w;
    ObjectPool pool{w};
    std::vector<Launch> launches;

    BulletRig() {
        log::setQuiet(true);
        w.setContent(&content);
        w.setService(&pool);
        launches.reserve(1 << 16);  // recording allocates nothing while counting allocations
        LaunchProbe::sink = &launches;
    }
    ~BulletRig() { LaunchProbe::sink = nullptr; }
    BulletRig(const BulletRig&) = delete;
    BulletRig& operator=(const BulletRig&) = delete;

    void run(double seconds, double dt = 1.0 / 60) {
        const long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) w.frame(dt);
    }
};

}  // namespace sf::test
