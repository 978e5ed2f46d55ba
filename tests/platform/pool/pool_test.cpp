// The object pool: reuse, callbacks per spawn, and returning through the instance's reference.
#include <gtest/gtest.h>

#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

using namespace sf;

namespace {

// Checks that an ObjectPool hands out "shot" instances, takes them back and reuses them, with
// callback counts telling a first start from a reuse. PoolProbe adds to the global counters, which
// SetUp clears before each test so that no test sees another's calls. Tests run w.frame() where
// they need starts or pending destruction to happen.
struct Counts {
    int create = 0, enable = 0, start = 0, disable = 0;
};
Counts g;

class PoolProbe : public Component {
    SF_COMPONENT(PoolProbe)
public:
    static void describe(ClassBuilder<PoolProbe>&) {}
    void onCreate() override { ++g.create; }
    void onEnable() override { ++g.enable; }
    void onStart() override { ++g.start; }
    void onDisable() override { ++g.disable; }
};

struct PoolFixture : ::testing::Test {
    static void SetUpTestSuite() {
        Registry::get().add<PoolProbe>("PoolProbe");
    }
    SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/pool/fixtures/content"};
    World w;
    // Members are built in this order and destroyed in reverse: the pool is built on w, and w is
    // given a pointer to content, so each comes after what it uses.
    ObjectPool pool{w};
    void SetUp() override {
        log::setQuiet(true);
        w.setContent(&content);
        g = {};
    }
};

TEST_F(PoolFixture, PreCreatedInstancesRunNoCallbacksUntilSpawned) {
    pool.preCreate("shot", 3);
    EXPECT_EQ(pool.freeCount("shot"), 3u);
    EXPECT_EQ(g.create, 0);
    EXPECT_EQ(w.findWithTag("projectile"), nullptr);
}

TEST_F(PoolFixture, ReuseWithFirstFrameOnceAndEnablePerSpawn) {
    pool.preCreate("shot", 1);
    Entity* a = pool.spawn("shot", {1, 2, 0});
    EXPECT_EQ(a->position(), Vec3(1, 2, 0));
    // The child sits 0.1 above its root, so a spawn has to place the whole hierarchy.
    EXPECT_EQ(a->findChild("Glow")->position(), Vec3(1, 2.1f, 0));
    w.frame(1.0 / 60);
    a->getComponent<PooledObject>()->returnToPool();
    EXPECT_FALSE(a->activeSelf());
    Entity* b = pool.spawn("shot", {0, 0, 0});
    EXPECT_EQ(a, b);
    w.frame(1.0 / 60);
    // Two spawns enable twice and the one return disables once; create and start belong to the
    // first use only.
    EXPECT_EQ(g.create, 1);
    EXPECT_EQ(g.enable, 2);
    EXPECT_EQ(g.disable, 1);
    EXPECT_EQ(g.start, 1);
}

TEST_F(PoolFixture, EmptyPoolMakesNewInstancesAndReturnDetaches) {
    Entity* parent = w.createEntity("Parent");
    Entity* a = pool.spawn("shot", {0, 0, 0}, {}, parent);
    Entity* b = pool.spawn("shot", {0, 0, 0});
    EXPECT_NE(a, b);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_TRUE(ObjectPool::isPooled(a));
    ObjectPool::remove(a);
    ObjectPool::remove(a);  // twice is harmless
    EXPECT_EQ(a->parent(), nullptr);
    // Would be 2 if the second remove had put the same instance on the free list again.
    EXPECT_EQ(pool.freeCount("shot"), 1u);
}

TEST_F(PoolFixture, RemovingAnEntityOfNoPoolDestroysIt) {
    Entity* e = w.createEntity("Loose");
    Ref<Entity> r = e;
    EXPECT_FALSE(ObjectPool::isPooled(e));
    ObjectPool::remove(e);
    w.frame(1.0 / 60);
    EXPECT_FALSE(r);
}

TEST_F(PoolFixture, DestroyedPoolInstanceIsNotReused) {
    Entity* a = pool.spawn("shot", {0, 0, 0});
    pool.despawn(a);
    w.destroy(a);
    // In the same frame: `a` is still there, waiting for the end of the frame to go.
    Entity* b = pool.spawn("shot", {0, 0, 0});
    EXPECT_NE(b, a);
    // If b were doomed as well, the frame would destroy it and this reference would turn false.
    Ref<Entity> kept(b);
    w.frame(1.0 / 60);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(b->activeInHierarchy());
}

}  // namespace
