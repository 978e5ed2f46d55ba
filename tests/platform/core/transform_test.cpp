// Transforms and the hierarchy: world/local placement, re-parenting, sibling order, handles.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "recorder.h"

using namespace sf;

namespace {

// Compares each axis within a small absolute tolerance, as the placements go through float
// rotation and scaling.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    World w;
    Entity* p = w.createEntity("P");
    Entity* c = w.createEntity("C", p);
    c->setLocalPosition({1, 0, 0});
    p->setPosition({10, 0, 0});
    p->setLocalEulerAngles({0, 0, 90});
    p->setLocalScale({2, 2, 2});
    // Local (1, 0, 0) doubled is (2, 0, 0), turned 90 degrees about z is (0, 2, 0), and moved by
    // the parent's (10, 0, 0) is (10, 2, 0).
    expectNear(c->position(), {10, 2, 0});
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-3);
    // The child is put on the parent's own origin, so its local position must be zero whatever the
    // rotation and scale.
    c->setPosition({10, 0, 0});
    expectNear(c->localPosition(), {0, 0, 0});
    expectNear(p->inverseTransformPoint(p->transformPoint({0.5f, 0.25f, 0})), {0.5f, 0.25f, 0});
}

TEST(Transform, ReparentKeepingOrNotKeepingWorldPlacement) {
    World w;
    Entity* a = w.createEntity("A");
    a->setPosition({5, 5, 0});
    Entity* c = w.createEntity("C");
    c->setPosition({1, 1, 0});
    // With true the world position stays and the local one is recomputed: (1, 1) - (5, 5) = (-4,
    // -4).
    c->setParent(a, true);
    expectNear(c->position(), {1, 1, 0});
    expectNear(c->localPosition(), {-4, -4, 0});
    // With false the local (-4, -4) is kept and, with no parent, becomes the world position.
    c->setParent(nullptr, false);
    expectNear(c->position(), {-4, -4, 0});
}

TEST(Transform, SiblingOrderAmongChildrenAndTopLevel) {
    World w;
    Entity* p = w.createEntity("P");
    Entity* a = w.createEntity("A", p);
    Entity* b = w.createEntity("B", p);
    Entity* c = w.createEntity("C", p);
    // The order becomes C, A, B: the others move up by one to make room. Sending A last then gives
    // C, B, A.
    c->setSiblingIndex(0);
    EXPECT_EQ(p->child(0), c);
    EXPECT_EQ(p->child(1), a);
    EXPECT_EQ(b->siblingIndex(), 2);
    a->setAsLastSibling();
    EXPECT_EQ(p->child(2), a);
    Entity* q = w.createEntity("Q");
    // Top-level entities are siblings of one another too: P has index 0 and Q, made later, has 1.
    EXPECT_EQ(q->siblingIndex(), 1);
    q->setAsFirstSibling();
    EXPECT_EQ(w.topLevel().front(), q);
}

TEST(Transform, ReparentUnderInactiveParentDeactivates) {
    World w;
    Entity* off = w.createEntity("Off");
    off->setActive(false);
    Entity* c = w.createEntity("C");
    c->addComponent<test::Recorder>();
    test::journal().clear();
    // C's own active flag is untouched. The inactive parent alone hides it, and its component is
    // disabled during this call, without a frame.
    c->setParent(off);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(test::joined(), "C:disable");
    EXPECT_EQ(w.find("C"), nullptr);
    EXPECT_EQ(w.find("Off"), nullptr);
}

TEST(Handles, TestFalseOnlyAfterDeferredDestroy) {
    World w;
    Entity* e = w.createEntity("E");
    auto* r = e->addComponent<test::Recorder>();
    Ref<Entity> er = e;
    Ref<test::Recorder> rr = r;
    w.destroy(e);
    // Destroy only marks the entity, so both handles hold until the frame carries it out.
    EXPECT_TRUE(er);
    EXPECT_TRUE(rr);
    w.frame(1.0 / 60);
    EXPECT_FALSE(er);
    EXPECT_FALSE(rr);
    // A new object in the same slot does not revive the old handle.
    Entity* n = w.createEntity("N");
    (void)n;
    EXPECT_FALSE(er);
    EXPECT_TRUE(Ref<Entity>().isNone());
}

TEST(Search, ByTagNameAndTypeSeeActiveOnly) {
    World w;
    Entity* a = w.createEntity("A");
    a->tag = "invaders";
    a->addComponent<test::Recorder>();
    Entity* b = w.createEntity("B", a);
    b->tag = "invaders";
    std::vector<Entity*> found;
    w.findAllWithTag("invaders", found);
    EXPECT_EQ(found.size(), 2u);
    // A slash in the name walks down the hierarchy from parent to child.
    EXPECT_EQ(w.find("A/B"), b);
    // Hides B along with A, though B itself was not deactivated.
    a->setActive(false);
    EXPECT_EQ(w.findWithTag("invaders"), nullptr);
    EXPECT_EQ(w.findObjectOfType<test::Recorder>(), nullptr);
}

// One pass for several tags lists, for each, exactly what a search for it alone would.
TEST(Search, SeveralTagsInOnePassMatchOneSearchEach) {
    World w;
    const char* tags[] = {"rock", "invaders", "", "rock", "invaders", "coin", "invaders", "rock"};
    std::vector<Entity*> made;
    for (const char* t : tags) {
        // The first entity becomes the parent of the others, so they share one tree.
        made.push_back(w.createEntity(std::string("E") + t, made.empty() ? nullptr : made.front()));
        made.back()->tag = t;
    }
    // A leaf tagged "invaders"; having no children, it hides nothing but itself.
    made[4]->setActive(false);
    // "invaders" is asked for twice and "missing" matches nothing: both copies must be filled, and
    // the unmatched list must stay empty.
    const std::string_view wanted[] = {"invaders", "rock", "missing", "invaders"};
    std::vector<Entity*> lists[4] = {{made[2]}, {}, {}, {}};  // lists are added to, not replaced
    std::vector<Entity*>* out[] = {&lists[0], &lists[1], &lists[2], &lists[3]};
    w.findAllWithTags(wanted, out);
    for (size_t i = 0; i < 4; ++i) {
        // Starts with the same content as the matching list, so the comparison also covers what
        // was there before.
        std::vector<Entity*> one = i == 0 ? std::vector<Entity*>{made[2]} : std::vector<Entity*>{};
        w.findAllWithTag(wanted[i], one);
        EXPECT_EQ(lists[i], one) << wanted[i];
    }
    EXPECT_EQ(lists[1], (std::vector<Entity*>{made[0], made[3], made[7]}));
    EXPECT_EQ(lists[3], (std::vector<Entity*>{made[1], made[6]})) << "the inactive one is left out";
}

// Searches by tag keep up with tags set, changed and cleared on live entities, copies and
// destroys, and find in the order of the world's own list, which a destroy reorders (the last
// entity takes the place of the one removed): seeded play depends on that order.
TEST(Search, ByTagFollowsRetaggingCopiesAndDestroysInTheWorldsOrder) {
    World w;
    std::vector<Entity*> e;
    for (const char* n : {"A", "B", "C", "D"}) {
        e.push_back(w.createEntity(n));
        e.back()->tag = "x";
    }
    auto all = [&w](std::string_view tag) {
        std::vector<Entity*> found;
        w.findAllWithTag(tag, found);
        return found;
    };
    // Removing the first of A, B, C, D moves D into its place, which leaves D, B, C.
    w.destroy(e[0]);
    w.frame(1.0 / 60);
    EXPECT_EQ(all("x"), (std::vector<Entity*>{e[3], e[1], e[2]})) << "D took A's place";
    EXPECT_EQ(w.findWithTag("x"), e[3]);

    e[3]->tag = "y";
    e[1]->tag = "";
    // Setting the tag it already has must not list the entity twice.
    e[2]->tag = "x";
    EXPECT_EQ(all("x"), (std::vector<Entity*>{e[2]}));
    EXPECT_EQ(w.findWithTag("y"), e[3]);
    EXPECT_EQ(w.findWithTag(""), e[1]) << "an untagged entity is found by the empty tag";
    // The copy carries the tag and is found after its original, having joined the end of the
    // world's order.
    Entity* copy = w.instantiate(*e[2], {}, {});
    EXPECT_EQ(copy->tag, "x");
    EXPECT_EQ(all("x"), (std::vector<Entity*>{e[2], copy}));

    w.destroy(e[3]);
    w.frame(1.0 / 60);
    EXPECT_FALSE(w.anyWithTag("y"));
    // The two entities left with tag "x" go inactive and "y" is gone with D, so neither tag has an
    // active holder until the copy is activated again.
    e[2]->setActive(false);
    copy->setActive(false);
    const std::string_view either[] = {"y", "x"};
    EXPECT_FALSE(w.anyWithTags(either)) << "inactive ones are not seen";
    copy->setActive(true);
    EXPECT_TRUE(w.anyWithTags(either));
    EXPECT_EQ(all("x"), (std::vector<Entity*>{copy}));
}

}  // namespace
