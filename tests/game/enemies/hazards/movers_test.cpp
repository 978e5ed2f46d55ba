// The simple movers of hazard content: sine oscillations, the vertical glide and the group that
// removes itself.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/enemies/hazards/destroy_group.h"
#include "game/enemies/hazards/do_move.h"
#include "game/enemies/hazards/smooth_sine_movement.h"
#include "game/fixtures/waves/waves_scene.h"

using namespace sf;
using namespace sf::game;

namespace {

using A = SineMovement::Axis;

// Puts single movers on bare entities in a play scene, runs game time forward and compares the
// pose with the expected motion, or checks that the entity has gone. The sine tests build the
// oscillator with its list of movements before the first frame, so start-up reads the start pose
// and the wave's clock from a finished set-up. The glide and group tests hold a reference that
// turns false when the mover removes its own entity.
struct Movers : waves_fixture::PlayScene {
    void SetUp() override {
        PlayScene::SetUp();
        frames(1);
    }
    SmoothSineMovement* oscillator(Vec3 at, std::vector<SineMovement> m) {
        Entity* e = world().createEntity("Swinger");
        e->setPosition(at);
        auto* s = e->addComponent<SmoothSineMovement>();
        s->movements = std::move(m);
        return s;
    }
};

TEST_F(Movers, AnAbsoluteSwingFollowsTheWaveFromTheStartPose) {
    SmoothSineMovement* s = oscillator({1, 2, 0}, {{A::POSITION_X, 0.5f, 2, true, false, 0, -1e30f}});
    frames(1);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        const float t = float(world().time().time) - s->bias;
        const float k = std::numbers::pi_v<float>;  // 2 pi / a period of 2
        // The swing is scaled by 2 pi over the period as well as by the amplitude: 0.5 x pi is
        // about 1.57, so x runs from about -0.57 to 2.57 around the start at 1. The limits of 0
        // and 2 below rest on that.
        EXPECT_NEAR(s->entity().position().x, 1 + 0.5f * k * std::sin(k * t), 1e-3f) << t;
        EXPECT_EQ(s->entity().position().y, 2);
        lo = std::min(lo, s->entity().position().x), hi = std::max(hi, s->entity().position().x);
    }
    EXPECT_LT(lo, 0) << "both halves of the wave";
    EXPECT_GT(hi, 2);
}

TEST_F(Movers, AMinimumOfZeroKeepsOnlyThePositiveHalf) {
    struct Case {
        bool infinite;
        const char* what;
    };
    for (const Case c : {Case{false, "clamped"}, Case{true, "folded"}}) {
        SCOPED_TRACE(c.what);
        SmoothSineMovement* s = oscillator({0, 0, 0}, {{A::POSITION_Y, 1, 1, true, c.infinite, 0, 0}});
        float lo = 1e9f, hi = -1e9f;
        int atRest = 0;
        // 120 frames are two seconds, or two full periods of 1. Clamping holds y at 0 for the
        // negative half, about 60 frames, while folding touches 0 only near the crossings.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            const float y = s->entity().position().y;
            lo = std::min(lo, y), hi = std::max(hi, y);
            atRest += y == 0;
        }
        EXPECT_EQ(lo, 0);
        EXPECT_GT(hi, 5);  // 2 pi x amplitude 1
        if (c.infinite) {
            EXPECT_LT(atRest, 10) << "the negative half is mirrored up";
        } else {
            EXPECT_GT(atRest, 50) << "the negative half is held at the minimum";
        }
        world().destroy(&s->entity());
    }
}

TEST_F(Movers, SettingDirtyRestartsFromTheStoredPose) {
    SmoothSineMovement* s = oscillator({1, 2, 0}, {{A::POSITION_X, 0.5f, 2, false, false, 0, -1e30f},
                                                   {A::ROTATION_Z, 30, 2, false, false, 0.5f, -1e30f},
                                                   {A::SCALE_Y, 0.2f, 2, false, false, 0, -1e30f}});
    seconds(0.7);
    Entity& e = s->entity();
    ASSERT_GT(std::abs(e.position().x - 1), 0.2f) << "the steps have moved it";
    // Read before the frame that handles the restart, so the new bias may be up to a frame later;
    // the tolerance is one and a half frames.
    const double restart = world().time().time;
    s->dirty = true;
    frames(1);
    EXPECT_FALSE(s->dirty);
    EXPECT_NEAR(s->bias, float(restart), 1.5 / 60) << "the wave's clock starts again";
    // The first step after the restart is one wave value from the start pose.
    EXPECT_NEAR(e.position().x, 1, 1e-5f);
    EXPECT_NEAR(e.position().y, 2, 1e-5f);
    EXPECT_NEAR(e.localScale().y, 1, 1e-5f);
    EXPECT_GT(std::abs(e.eulerAngles().z), 1) << "the phase-shifted turn is already under way";
    // The peak turn is 30 x 2 pi / 2, about 94 degrees, with one degree of slack.
    EXPECT_LT(std::abs(e.eulerAngles().z), 30 * std::numbers::pi_v<float> + 1);
}

TEST_F(Movers, AVerticalGlideReachesItsHeightThenLeaves) {
    Entity* e = world().createEntity("Rock");
    e->setPosition({0.5f, 4, 0});
    // The value given as speed acts as the height to reach: from 4 down to 0.3 is 3.7 units,
    // covered in two seconds, hence 1.85 a second. The check at 2.1 seconds comes just after the
    // arrival.
    e->addComponent<DOMove>()->speed = 0.3f;
    Ref<Entity> self = e;
    seconds(1);
    ASSERT_TRUE(self);
    EXPECT_NEAR(e->position().y, 4 - 1.85f, 0.07f);
    EXPECT_EQ(e->position().x, 0.5f);
    seconds(1.1);
    EXPECT_FALSE(self) << "3.7 units at 1.85 a second";
}

TEST_F(Movers, AGroupGoesWhenEmptyOrItsFirstMemberIsInactive) {
    Entity* g = world().createEntity("Group");
    g->addComponent<destroyGroup>();
    Entity* first = world().createEntity("First", g);
    world().createEntity("Second", g);
    Ref<Entity> self = g;
    frames(2);
    ASSERT_TRUE(self);
    // The second member stays active, so the group's removal can only come from the first.
    first->setActive(false);
    frames(1);
    EXPECT_FALSE(self) << "the first member's state decides, whatever the others do";
    Entity* empty = world().createEntity("Empty");
    empty->addComponent<destroyGroup>();
    Ref<Entity> alone = empty;
    frames(1);
    EXPECT_FALSE(alone);
}

}  // namespace
