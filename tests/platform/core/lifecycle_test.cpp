// The order of lifecycle callbacks, as a table of scenarios.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "recorder.h"

using namespace sf;
using namespace sf::test;

namespace {

constexpr double kFrame = 1.0 / 60;

// Sets the active state before adding the Recorder. On an active entity under active parents,
// create and enable are journaled inside this call; on an inactive one they wait for the first
// activation.
Entity* make(World& w, const char* name, Entity* parent = nullptr, bool active = true) {
    Entity* e = w.createEntity(name, parent);
    e->setActive(active);
    e->addComponent<Recorder>();
    return e;
}

struct Case {
    const char* name;
    std::function<void(World&)> act;
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, CallbackOrder) {
    log::setQuiet(true);
    World w;
    // The journal outlives each World, so entries left by an earlier test must go first.
    journal().clear();
    GetParam().act(w);
    // Entries are joined by single spaces. Those without a colon, such as "|" or "returned", are
    // markers pushed by the case itself.
    EXPECT_EQ(joined(), GetParam().expected);
}

const Case kCases[] = {
    {"InstantiateRunsCreateEnableBeforeReturning",
     [](World& w) {
         SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/core/fixtures/content"};
         w.setContent(&content);
         // The parent gets both create and enable before the child gets its create: the pairs go
         // entity by entity, not all creates and then all enables.
         w.instantiate("parent_and_child");
         journal().push_back("returned");
     },
     "A:create A:enable B:create B:enable returned"},
    {"FirstFrameThenUpdateThenLate",
     [](World& w) {
         make(w, "A");
         // Drops A's create and enable, leaving only what the frame itself causes.
         journal().clear();
         w.frame(kFrame);
     },
     "A:start A:update A:late"},
    {"InactiveEntityIsCreatedWhenFirstActivated",
     [](World& w) {
         Entity* a = make(w, "A", nullptr, false);
         // This frame must journal nothing: the expected text begins with the marker pushed after
         // it.
         w.frame(kFrame);
         journal().push_back("|");
         a->setActive(true);
     },
     "| A:create A:enable"},
    {"DeactivateDisablesAndHidesChildren",
     [](World& w) {
         Entity* a = make(w, "A");
         make(w, "B", a);
         journal().clear();
         // Both disables are journaled parent first, and the frame that follows adds no update or
         // late for either entity.
         a->setActive(false);
         w.frame(kFrame);
         journal().push_back(w.find("B") ? "found" : "hidden");
     },
     "A:disable B:disable hidden"},
    {"DisableComponentStopsUpdatesOnly",
     [](World& w) {
         Entity* a = make(w, "A");
         w.frame(kFrame);
         journal().clear();
         a->getComponent<Recorder>()->setEnabled(false);
         w.frame(kFrame);
         // Enabling again journals enable without a second create.
         a->getComponent<Recorder>()->setEnabled(true);
     },
     "A:disable A:enable"},
    {"DestroyIsDeferredToEndOfFrame",
     [](World& w) {
         Entity* a = make(w, "A");
         make(w, "B", a);
         w.frame(kFrame);
         journal().clear();
         Ref<Entity> ref = a;
         // Only marks the tree. The handle still tests true until the frame ends, yet the marked
         // entities get no update in that frame. At its end the whole tree is disabled before any
         // of it is destroyed.
         w.destroy(a);
         journal().push_back(ref ? "alive" : "gone");
         w.frame(kFrame);
         journal().push_back(ref ? "alive" : "gone");
     },
     "alive A:disable B:disable A:destroy B:destroy gone"},
    {"DestroyCallbacksMaySpawnAndDestroyOtherTrees",
     [](World& w) {
         Entity* a = make(w, "A");
         make(w, "A1", a);
         make(w, "A2", a);
         Entity* b = make(w, "B");
         make(w, "B1", b);
         w.frame(kFrame);
         // Runs inside A's destroy callback, so N's tree appears between A:destroy and A1:destroy.
         // B is marked only now, after its update and late, and its tree is torn down in the same
         // frame once A's is finished. N and N1 are not started in this frame.
         a->getComponent<Recorder>()->onDestroyed = [&w, b](Recorder&) {
             make(w, "N1", make(w, "N"));
             w.destroy(b);
         };
         journal().clear();
         w.destroy(a);
         w.frame(kFrame);
         journal().push_back(w.find("N") && w.find("N1") && !w.find("B") && !w.find("A2") ? "ok" : "wrong");
     },
     "B:update B1:update B:late B1:late "
     "A:disable A1:disable A2:disable A:destroy N:create N:enable N1:create N1:enable A1:destroy A2:destroy "
     "B:disable B1:disable B:destroy B1:destroy ok"},
    {"EntityCreatedDuringUpdateStartsBeforeVisibilityAndUpdatesNextFrame",
     [](World& w) {
         Entity* a = make(w, "A");
         w.frame(kFrame);
         // N is created and enabled within A's update, but its start comes after the late pass and
         // its first update in the next frame. Clearing the hook keeps the second frame from
         // making another N.
         a->getComponent<Recorder>()->onUpdate = [&w](Recorder& r) {
             make(w, "N");
             r.onUpdate = nullptr;
         };
         journal().clear();
         w.frame(kFrame);
         journal().push_back("|");
         w.frame(kFrame);
     },
     "A:update N:create N:enable A:late N:start | A:update N:update A:late N:late"},
    {"DestroyedDuringUpdateStopsAtOnce",
     [](World& w) {
         Entity* a = make(w, "A");
         Entity* b = make(w, "B");
         w.frame(kFrame);
         // B stands after A in the update pass, so it is marked before its turn and gets neither
         // update nor late. Its disable and destroy still wait for the end of the frame.
         a->getComponent<Recorder>()->onUpdate = [&w, b](Recorder&) { w.destroy(b); };
         journal().clear();
         w.frame(kFrame);
     },
     "A:update A:late B:disable B:destroy"},
    {"ReparentDuringIterationKeepsEveryoneOnce",
     [](World& w) {
         Entity* a = make(w, "A");
         Entity* b = make(w, "B");
         w.frame(kFrame);
         // Moves B while the update pass is running. B must be neither skipped nor updated twice,
         // in this pass or the late one.
         a->getComponent<Recorder>()->onUpdate = [b, a](Recorder& r) {
             b->setParent(a);
             r.onUpdate = nullptr;
         };
         journal().clear();
         w.frame(kFrame);
     },
     "A:update B:update A:late B:late"},
    {"AddComponentAtRunTime",
     [](World& w) {
         Entity* a = w.createEntity("A");
         a->addComponent<Recorder>();
         journal().push_back("|");
         w.frame(kFrame);
     },
     "A:create A:enable | A:start A:update A:late"},
    {"RemoveComponentAtRunTime",
     [](World& w) {
         Entity* a = make(w, "A");
         w.frame(kFrame);
         journal().clear();
         Recorder* r = a->getComponent<Recorder>();
         // The lookup stops finding the component at once, while its callbacks and its removal
         // from the entity wait for the frame.
         w.destroy(r);
         journal().push_back(a->getComponent<Recorder>() ? "still" : "hidden");
         w.frame(kFrame);
         journal().push_back(a->components().empty() ? "removed" : "kept");
     },
     "hidden A:disable A:destroy removed"},
    {"FixedStepsFollowGameTime",
     [](World& w) {
         Entity* a = make(w, "A");
         // The fixed steps that are due run first in the frame, followed by a single update and
         // late however many steps there were.
         a->getComponent<Recorder>()->logFixed = true;
         w.frame(kFrame);  // 1/60 s: not yet a whole fixed step
         journal().clear();
         w.frame(0.045);   // 1/60 + 0.045 s of game time hold three 0.02 s steps
     },
     "A:fixed A:fixed A:fixed A:update A:late"},
    {"FirstFrameRunsBeforeTheFixedSteps",
     [](World& w) {
         Entity* a = make(w, "A");
         a->getComponent<Recorder>()->logFixed = true;
         journal().clear();
         w.frame(0.045);  // two whole steps: the new component hears both, after its first frame
     },
     "A:start A:fixed A:fixed A:update A:late"},
    {"MadeDuringUpdateStartsBeforeTheNextFrameSteps",
     [](World& w) {
         Entity* a = make(w, "A");
         a->getComponent<Recorder>()->onUpdate = [&w](Recorder& r) {
             // The counter makes B on the first update only, since the hook stays set for the
             // second frame.
             if (r.counter++ == 0) make(w, "B")->getComponent<Recorder>()->logFixed = true;
         };
         // Silences A's update and late but not its start, which is noted regardless of this flag.
         a->getComponent<Recorder>()->logFrames = false;
         journal().clear();
         // B's start closes this frame, so the next one can open with its fixed steps. That frame
         // has 1/60 + 0.03 = 0.0467 s to spend: two steps of 0.02 s, with 0.0067 s left over.
         w.frame(kFrame);
         journal().push_back("|");
         w.frame(0.03);  // with the 1/60 s left over: two steps
     },
     "A:start B:create B:enable B:start | B:fixed B:fixed B:update B:late"},
    {"InactiveParentActivationReachesChild",
     [](World& w) {
         Entity* a = make(w, "A", nullptr, false);
         // B is active itself but sits under an inactive parent, so it too gets no create until A
         // is activated.
         make(w, "B", a);
         a->setActive(true);
     },
     "A:create A:enable B:create B:enable"},
};

INSTANTIATE_TEST_SUITE_P(Order, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
