// Bodies and colliders on entities: motion, contacts delivered to the right entities, and
// contacts ended by disabling.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "harness.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody2d.h"

using namespace sf;

namespace {

std::vector<std::string> g_log;

class ContactProbe : public Component {
    SF_COMPONENT(ContactProbe)
public:
    static void describe(ClassBuilder<ContactProbe>&) {}
    void onTriggerEnter(Component& other) override { g_log.push_back(entity().name + "+" + other.entity().name); }
    void onTriggerExit(Component& other) override { g_log.push_back(entity().name + "-" + other.entity().name); }
};

// Also notes its first frame, to show that no contact comes before it.
class StartProbe : public ContactProbe {
    SF_COMPONENT(StartProbe)
public:
    static void describe(ClassBuilder<StartProbe>&) {}
    void onStart() override { g_log.push_back(entity().name + ":start"); }
};

// Makes an entity on top of "A" in its first fixed step, as a spawner would.
class StepSpawner : public Component {
    SF_COMPONENT(StepSpawner)
public:
    static void describe(ClassBuilder<StepSpawner>&) {}
    void fixedUpdate() override {
        if (done_) return;
        done_ = true;
        Entity* e = world().createEntity("New");
        e->addComponent<Rigidbody2D>();
        e->addComponent<StartProbe>();
        e->addComponent<CircleCollider2D>()->radius = 0.3f;
    }
    bool done_ = false;
};

struct PhysicsFixture : ::testing::Test {
    static void SetUpTestSuite() {
        Registry::get().add<ContactProbe>("ContactProbe");
        Registry::get().add<StartProbe>("StartProbe");
        Registry::get().add<StepSpawner>("StepSpawner");
    }
    test::Harness h{std::string(SF_SOURCE_DIR) + "/tests/platform/engine/fixtures/content"};
    void SetUp() override { g_log.clear(); }
    Entity* body(const char* name, Vec3 at) {
        Entity* e = h.world().createEntity(name);
        e->setPosition(at);
        e->addComponent<Rigidbody2D>();
        e->addComponent<ContactProbe>();
        return e;
    }
    void steps(int n) { h.frames(n); }
};

TEST_F(PhysicsFixture, VelocityMovesTheEntityAndMovePositionLandsNextStep) {
    Entity* e = body("Mover", {0, 0, 3});
    e->addComponent<BoxCollider2D>();
    auto* rb = e->getComponent<Rigidbody2D>();
    rb->setVelocity({1, 0});
    steps(60);  // one second of fixed steps
    EXPECT_NEAR(e->position().x, 1.0f, 0.03f);
    EXPECT_EQ(e->position().z, 3);
    rb->setVelocity({0, 0});
    rb->movePosition({-2, 1});
    EXPECT_NEAR(e->position().x, 1.0f, 0.03f);
    steps(2);
    EXPECT_EQ(e->position().xy(), Vec2(-2, 1));

    // Game code moves the body with its entity; a position the body refuses is undone.
    e->setPosition({4, 0, 3});
    steps(2);
    EXPECT_EQ(e->position().xy(), Vec2(4, 0));
    e->setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 3});
    steps(2);
    EXPECT_EQ(e->position().xy(), Vec2(4, 0));
    EXPECT_EQ(rb->position(), Vec2(4, 0));
}

TEST_F(PhysicsFixture, EnterAndExitReachBothSides) {
    Entity* a = body("A", {0, 0, 0});
    a->addComponent<CircleCollider2D>()->radius = 0.25f;
    Entity* b = body("B", {3, 0, 0});
    b->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    steps(2);
    EXPECT_TRUE(g_log.empty());
    b->setPosition({0.4f, 0, 0});  // moved by game code: the body follows at the next step
    steps(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A+B", "B+A"}));
    g_log.clear();
    b->setPosition({3, 0, 0});
    steps(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A-B", "B-A"}));
}

TEST_F(PhysicsFixture, ShapesFollowTheirSizeOffsetAndScaleAtTheNextStep) {
    Entity* a = body("A", {0, 0, 0});
    auto* box = a->addComponent<BoxCollider2D>();
    box->size = {0.2f, 0.2f};
    Entity* b = body("B", {1, 0, 0});
    auto* ball = b->addComponent<CircleCollider2D>();
    ball->radius = 0.1f;
    steps(2);
    ASSERT_TRUE(g_log.empty());
    // Each change reaches B, and undoing it parts them again.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes{
        {"box size", [&](bool on) { box->size = on ? Vec2{2, 0.2f} : Vec2{0.2f, 0.2f}; }},
        {"box offset", [&](bool on) { box->offset = on ? Vec2{0.9f, 0} : Vec2{}; }},
        {"entity scale", [&](bool on) { a->setLocalScale(on ? Vec3{10, 1, 1} : Vec3{1, 1, 1}); }},
        {"circle radius", [&](bool on) { ball->radius = on ? 0.95f : 0.1f; }},
    };
    for (const auto& [what, change] : changes) {
        change(true);
        steps(2);  // two frames hold at least one fixed step
        EXPECT_EQ(g_log, (std::vector<std::string>{"A+B", "B+A"})) << what;
        g_log.clear();
        change(false);
        steps(2);
        EXPECT_EQ(g_log, (std::vector<std::string>{"A-B", "B-A"})) << what;
        g_log.clear();
    }
}

TEST_F(PhysicsFixture, ChildColliderReportsToItselfAndItsAncestorsBody) {
    Entity* ship = body("Ship", {0, 0, 0});
    Entity* wing = h.world().createEntity("Wing", ship);
    wing->setLocalPosition({0.75f, 0, 0});
    wing->addComponent<ContactProbe>();
    wing->addComponent<BoxCollider2D>()->size = {0.3f, 0.3f};
    Entity* shot = body("Shot", {0.75f, 0.1f, 0});
    shot->addComponent<BoxCollider2D>()->size = {0.1f, 0.1f};
    steps(2);
    std::sort(g_log.begin(), g_log.end());
    EXPECT_EQ(g_log, (std::vector<std::string>{"Ship+Shot", "Shot+Wing", "Wing+Shot"}));
    EXPECT_EQ(wing->getComponent<BoxCollider2D>()->attachedBody(), ship->getComponent<Rigidbody2D>());
}

TEST_F(PhysicsFixture, DisabledColliderOrInactiveEntityEndsTheContact) {
    Entity* a = body("A", {0, 0, 0});
    auto* ca = a->addComponent<BoxCollider2D>();
    Entity* b = body("B", {0.2f, 0, 0});
    b->addComponent<BoxCollider2D>();
    steps(2);
    g_log.clear();
    ca->setEnabled(false);
    steps(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A-B", "B-A"}));
    ca->setEnabled(true);
    steps(2);
    g_log.clear();
    b->setActive(false);
    steps(2);
    // B is inactive and hears nothing; A hears the exit.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A-B"}));
}

// An entity made on top of another hears the overlap only after its first frame, whether it was
// made between frames (by a routine or delayed call) or inside a fixed step.
TEST_F(PhysicsFixture, ContactWaitsForTheFirstFrame) {
    Entity* a = body("A", {0, 0, 0});
    a->addComponent<CircleCollider2D>()->radius = 0.3f;
    steps(2);
    Entity* b = h.world().createEntity("B");
    b->addComponent<Rigidbody2D>();
    b->addComponent<StartProbe>();
    b->addComponent<CircleCollider2D>()->radius = 0.3f;
    steps(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:start", "A+B", "B+A"}));

    g_log.clear();
    b->setPosition({5, 0, 0});
    h.world().createEntity("Maker")->addComponent<StepSpawner>();
    steps(4);
    std::vector<std::string> made;
    for (auto& l : g_log)
        if (l.rfind("New", 0) == 0) made.push_back(l);
    EXPECT_EQ(made, (std::vector<std::string>{"New:start", "New+A"}));
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "A+New"), g_log.end());
}

TEST_F(PhysicsFixture, NoContactWithinOneBody) {
    Entity* a = body("A", {0, 0, 0});
    a->addComponent<BoxCollider2D>();
    Entity* part = h.world().createEntity("Part", a);
    part->addComponent<BoxCollider2D>();
    steps(3);
    EXPECT_TRUE(g_log.empty());
}

// Bullets: bodies and colliders with no trigger callbacks anywhere. A collider is heard when its
// entity or its body's entity has a listener; a listener added later hears the contacts that
// start after it came and the end of those already standing.
TEST_F(PhysicsFixture, ListenersMakeContactsHeardAtAnyTime) {
    auto bare = [&](const char* name, Vec3 at) {
        Entity* e = h.world().createEntity(name);
        e->setPosition(at);
        e->addComponent<Rigidbody2D>();
        e->addComponent<CircleCollider2D>()->radius = 0.3f;
        return e;
    };
    auto heard = [&](Entity* e) {
        return PhysicsSystem::of(h.world())->triggers().collider(e->getComponent<Collider2D>()->id())->heard;
    };
    Entity* a = bare("A", {0, 0, 0});
    Entity* b = bare("B", {0.2f, 0, 0});
    Entity* ship = body("Ship", {5, 0, 0});
    Entity* wing = h.world().createEntity("Wing", ship);
    wing->addComponent<BoxCollider2D>();
    Entity* late = bare("Late", {-5, 0, 0});
    late->addComponent<ContactProbe>();  // after its collider, in the same frame
    Entity* c = bare("C", {-5.2f, 0, 0});
    steps(2);
    EXPECT_FALSE(heard(a));
    EXPECT_TRUE(heard(wing));  // through its body's entity
    EXPECT_TRUE(heard(late));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Late+C"}));

    g_log.clear();
    a->addComponent<ContactProbe>();
    steps(2);
    EXPECT_TRUE(heard(a));
    EXPECT_TRUE(g_log.empty());  // the standing contact is not entered again
    b->setPosition({3, 0, 0});
    c->setPosition({0.1f, 0, 0});
    steps(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A-B", "A+C", "Late-C"}));
}

// A collider left without its body attaches again on its own, as heard or not, and goes cleanly.
TEST_F(PhysicsFixture, AColliderOutlivingItsBodyAttachesAgainAndIsDestroyedCleanly) {
    for (bool listener : {false, true}) {
        Entity* e = h.world().createEntity("Stray");
        e->addComponent<Rigidbody2D>();
        auto* box = e->addComponent<BoxCollider2D>();
        Entity* probe = body("Probe", {0.2f, 0, 0});
        probe->addComponent<BoxCollider2D>();
        steps(2);
        h.world().destroy(e->getComponent<Rigidbody2D>());
        steps(2);
        if (listener) e->addComponent<ContactProbe>();
        box->setEnabled(false);
        box->setEnabled(true);  // its shape went with the body: it attaches again, standing alone
        steps(2);
        EXPECT_EQ(listener, PhysicsSystem::of(h.world())->triggers().collider(box->id())->heard);
        h.world().destroy(box);
        h.world().destroy(probe);
        steps(3);
        g_log.clear();
    }
}

}  // namespace
