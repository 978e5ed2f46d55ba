// Registration by explicit call: a repeat is harmless, a clash is refused by name; lookups by
// class find a component through any of its bases and nothing else.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/entity.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace sf {
namespace {

class BaseProbe : public Component {
    SF_COMPONENT(BaseProbe)
public:
    static void describe(ClassBuilder<BaseProbe>&) {}
};
// Registered as a class of its own; the lookups below must also find it when asked for BaseProbe.
class DerivedProbe : public BaseProbe {
    SF_COMPONENT(DerivedProbe)
public:
    static void describe(ClassBuilder<DerivedProbe>&) {}
};
class OtherProbe : public Component {
    SF_COMPONENT(OtherProbe)
public:
    static void describe(ClassBuilder<OtherProbe>&) {}
};
// A base that has nothing to do with Component, for lookups by a type outside the component
// hierarchy.
struct Side {
    virtual ~Side() = default;
};
// Side is the second base, so its part of the object has a different address from the Component
// part. A lookup by Side has to adjust the pointer, not merely reinterpret it.
class SideProbe : public Component, public Side {
    SF_COMPONENT(SideProbe)
public:
    static void describe(ClassBuilder<SideProbe>&) {}
};

struct Registration : ::testing::Test {
    // Runs once before the suite's first test. The registry is shared by the whole process, so
    // these four names stay taken afterwards.
    static void SetUpTestSuite() {
        Registry& r = Registry::get();
        r.add<BaseProbe>("BaseProbe");
        r.add<DerivedProbe>("DerivedProbe");
        r.add<OtherProbe>("OtherProbe");
        r.add<SideProbe>("SideProbe");
    }
};

TEST_F(Registration, TheSameClassUnderTheSameNameAgainChangesNothing) {
    // The size is compared with itself, not with a fixed number, because other code registers
    // classes in the same registry.
    const size_t before = Registry::get().all().size();
    const ClassInfo* first = Registry::get().find("DerivedProbe");
    Registry::get().add<DerivedProbe>("DerivedProbe");
    EXPECT_EQ(Registry::get().all().size(), before);
    EXPECT_EQ(Registry::get().find("DerivedProbe"), first);
    // The class's own info and the registry's entry must be one object, not two equal ones.
    EXPECT_EQ(&DerivedProbe::classInfo(), first);
}

// Both classes are already registered by the fixture. The first case gives a class a name held by
// another class; the second gives a class a second name.
TEST_F(Registration, ANameOrAClassTakenTwiceIsRefusedNamingIt) {
    struct Case {
        void (*add)();
        const char* message;
    };
    const Case cases[] = {
        {[] { Registry::get().add<OtherProbe>("BaseProbe"); }, "component name registered twice: BaseProbe"},
        {[] { Registry::get().add<BaseProbe>("BaseProbe2"); }, "component class registered under two names: BaseProbe and BaseProbe2"},
    };
    const size_t before = Registry::get().all().size();
    for (const Case& c : cases) {
        try {
            c.add();
            // Reached only if the call did not throw. It records a failure without leaving the
            // loop, so the other case still runs.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A refused call must leave no partial entry behind, and the name must still lead to its first
    // class.
    EXPECT_EQ(Registry::get().all().size(), before);
    EXPECT_EQ(Registry::get().find("BaseProbe")->type, std::type_index(typeid(BaseProbe)));
}

TEST_F(Registration, ANewClassUnderATakenNameIsRefused) {
    // Unlike the classes above, this one is not registered under any name, so the taken name is
    // the sole reason to refuse it.
    class Impostor : public Component {
        SF_COMPONENT(Impostor)
    public:
        static void describe(ClassBuilder<Impostor>&) {}
    };
    EXPECT_THROW(Registry::get().add<Impostor>("OtherProbe"), std::logic_error);
    EXPECT_EQ(Registry::get().find("OtherProbe"), &OtherProbe::classInfo());
}

TEST_F(Registration, AComponentIsFoundByItsClassAndItsBasesOnly) {
    World w;
    Entity* e = w.createEntity("e");
    // The order of adding matters: OtherProbe comes first, so a lookup by Component must return
    // it.
    auto* other = e->addComponent<OtherProbe>();
    auto* derived = e->addComponent<DerivedProbe>();
    auto* side = e->addComponent<SideProbe>();
    EXPECT_EQ(e->getComponent<DerivedProbe>(), derived);
    // No BaseProbe was added as such, so the derived component answers for its base.
    EXPECT_EQ(e->getComponent<BaseProbe>(), derived);
    EXPECT_EQ(e->getComponent<OtherProbe>(), other);
    EXPECT_EQ(e->getComponent<Component>(), other);  // the first of all
    EXPECT_EQ(componentAs<Side>(side), static_cast<Side*>(side));
    EXPECT_EQ(componentAs<Side>(derived), nullptr);
    EXPECT_EQ(componentAs<DerivedProbe>(other), nullptr);
    Entity* bare = w.createEntity("bare");
    bare->addComponent<BaseProbe>();
    // The match goes from a class to its bases and not down: a plain BaseProbe is no DerivedProbe.
    EXPECT_EQ(bare->getComponent<DerivedProbe>(), nullptr);
    EXPECT_NE(bare->getComponent<BaseProbe>(), nullptr);
}

}  // namespace
}  // namespace sf
