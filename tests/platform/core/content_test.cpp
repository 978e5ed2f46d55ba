// Scenes and templates from content: building, references, overrides, copies and errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "platform/core/fields.h"
#include "platform/core/scene_loader.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "recorder.h"

using namespace sf;
using namespace sf::test;

namespace {

// The world keeps a pointer to the loader, so content is declared first and destroyed last. The
// journal is shared by all tests in the program and has to be emptied before each one, or the
// exact comparisons with joined() would see earlier entries.
struct ContentFixture : ::testing::Test {
    SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/core/fixtures/content"};
    World w;
    void SetUp() override {
        log::setQuiet(true);
        w.setContent(&content);
        journal().clear();
    }
};

// References are compared by address, so they must lead to the entities of this very instance.
// Left ends at x = 4 because its own offset of -1 is added to the root's 5.
TEST_F(ContentFixture, TemplateBuildsTreeWithResolvedReferences) {
    Entity* e = w.instantiate("pair", {5, 0, 0}, {});
    ASSERT_EQ(e->childCount(), 2u);
    Entity* left = e->findChild("Left");
    Entity* right = e->findChild("Right");
    EXPECT_EQ(e->getComponent<Recorder>()->other.get(), right);
    EXPECT_EQ(left->getComponent<Recorder>()->other.get(), right);
    EXPECT_EQ(right->getComponent<Recorder>()->other.get(), e);
    EXPECT_EQ(e->getComponent<Recorder>()->counter, 3);
    EXPECT_EQ(left->position(), Vec3(4, 0, 0));
    EXPECT_FALSE(right->activeInHierarchy());
    // The inactive child is not created until it is activated.
    EXPECT_EQ(joined(), "Pair:create Pair:enable Left:create Left:enable");
}

TEST_F(ContentFixture, NestedTemplateOverridesAndPathReferences) {
    Entity* h = w.instantiate("holder");
    Entity* inner = h->findChild("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getComponent<Recorder>()->counter, 9);
    EXPECT_EQ(inner->localPosition(), Vec3(0, 2, 0));
    EXPECT_TRUE(inner->findChild("Right")->activeInHierarchy());
    // The reference starts in Watcher, outside the nested template, and must reach the Left that
    // was built inside Inner.
    EXPECT_EQ(h->findChild("Watcher")->getComponent<Recorder>()->other.get(), inner->findChild("Left"));
}

// Each placement named is a world value; what is not named stays the template's own, under the
// parent.
TEST_F(ContentFixture, InstantiatePlacesOnlyWhatItIsGiven) {
    // The parent is moved to x = 10 so that world and local values differ: the template's own
    // offset of (1, 2, 0) lands at (11, 2, 0), while a given position of (3, 3, 0) must not be
    // shifted by the parent.
    Entity* parent = w.createEntity("Parent");
    parent->setPosition({10, 0, 0});
    const Quat turned = Quat::euler({0, 0, 90});
    struct Case {
        const char* name;
        std::optional<Vec3> position;
        std::optional<Quat> rotation;
        Vec3 at;
        Quat facing;
    } cases[] = {
        {"own placement", {}, {}, {11, 2, 0}, turned},
        {"position only", Vec3{3, 3, 0}, {}, {3, 3, 0}, turned},
        {"rotation only", {}, Quat{}, {11, 2, 0}, Quat{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstantiateOptions o;
        o.parent = parent;
        o.position = c.position;
        o.rotation = c.rotation;
        Entity* e = w.instantiate("turned", o);
        EXPECT_EQ(e->parent(), parent);
        EXPECT_NEAR((e->position() - c.at).length(), 0, 1e-5f);
        const Quat r = e->rotation();
        // A quaternion and its negative describe the same rotation, so the absolute value of their
        // dot product is compared with 1 instead of comparing the components.
        EXPECT_NEAR(std::fabs(r.x * c.facing.x + r.y * c.facing.y + r.z * c.facing.z + r.w * c.facing.w), 1, 1e-5f);
    }
}

// An inactive instance hears nothing until it is activated; its prepare step runs first, on the
// tree before it is in the world, and what it adds wakes with the rest.
TEST_F(ContentFixture, InactiveInstanceIsPreparedAndWakesOnActivation) {
    InstantiateOptions o;
    o.active = false;
    // The step records whether the tree is already active, then adds a second Recorder to the
    // root. In the final journal Extra comes after the root's own component and before Left, so
    // components added here wake in their place in the tree order.
    o.prepare = [](Entity& e) {
        journal().push_back("prepare:" + e.name + (e.activeInHierarchy() ? ":live" : ":apart"));
        e.addComponent<Recorder>()->label = "Extra";
    };
    Entity* e = w.instantiate("pair", o);
    EXPECT_EQ(joined(), "prepare:Pair:apart");
    EXPECT_FALSE(e->activeSelf());
    e->setActive(true);
    EXPECT_EQ(joined(), "Pair:create Pair:enable Extra:create Extra:enable Left:create Left:enable");
}

// (./test --sanitize reports a tree left behind as a leak.)
TEST_F(ContentFixture, APrepareStepThatThrowsLeavesNothingBehind) {
    // The empty journal shows that no component was created or enabled before the exception, and
    // the zero count that no entity stayed registered with the world.
    InstantiateOptions o;
    o.prepare = [](Entity&) { throw ContentError("refused"); };
    EXPECT_THROW(w.instantiate("pair", o), ContentError);
    EXPECT_TRUE(w.topLevel().empty());
    EXPECT_EQ(w.entityCount(), 0u);
    EXPECT_EQ(joined(), "");
}

TEST_F(ContentFixture, CopyOfLiveEntityPointsInsideAtCopies) {
    Entity* e = w.instantiate("pair", {0, 0, 0}, {});
    // The value is changed after building, so finding 42 in the copy proves that it was taken from
    // the live entity and not from the template, which gives 3.
    e->getComponent<Recorder>()->counter = 42;
    Entity* copy = w.instantiate(*e, {0, 3, 0}, {});
    EXPECT_EQ(copy->getComponent<Recorder>()->counter, 42);
    EXPECT_EQ(copy->getComponent<Recorder>()->other.get(), copy->findChild("Right"));
    EXPECT_EQ(copy->findChild("Right")->getComponent<Recorder>()->other.get(), copy);
    EXPECT_EQ(copy->findChild("Left")->position(), Vec3(-1, 3, 0));
}

TEST_F(ContentFixture, SceneLoadSwitchesAtEndOfFrameAndKeepsSurvivors) {
    Entity* keeper = w.createEntity("Keeper");
    keeper->keepAcrossScenes();
    Entity* doomed = w.createEntity("Doomed");
    // The handles are tested after the switch has destroyed Doomed; a Ref then turns false,
    // whereas the plain pointer would dangle.
    Ref<Entity> keepRef = keeper, doomRef = doomed;
    // This only requests the change. The old entities stay usable for the rest of the frame, and
    // the switch happens inside the next w.frame call.
    w.loadScene("Mini");
    EXPECT_TRUE(doomRef);  // still here until the frame ends
    w.frame(1.0 / 60);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(doomRef);
    EXPECT_EQ(w.activeScene(), "Mini");
    Entity* a = w.findWithTag("Player");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getComponent<Recorder>()->other->name, "Pair");
}

TEST_F(ContentFixture, BackgroundLoadReportsProgressOverSeveralFrames) {
    SceneLoad* load = w.loadSceneAsync("Mini");
    std::vector<float> seen;
    // The limit of 10 frames ends the loop even if the load never finishes. Progress is read
    // before each frame and only while the old scene is still active, so the handle is not used
    // after the switch. At least three readings means that the work was spread over several
    // frames.
    for (int i = 0; i < 10 && w.activeScene() != "Mini"; ++i) {
        seen.push_back(load->progress());
        w.frame(1.0 / 60);
    }
    EXPECT_EQ(w.activeScene(), "Mini");
    EXPECT_GE(seen.size(), 3u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
}

TEST_F(ContentFixture, TextResources) {
    const TextResource* t = content.resource("hello");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, "hello");
    EXPECT_EQ(t->text, "hello\n");
    EXPECT_EQ(content.resource("hello"), t);  // kept, not read again
    const TextResource copy = *t;  // what an instance built from content holds: the same text
    // Equal addresses show that the copy shares the stored text, so copying a resource does not
    // duplicate its characters.
    EXPECT_EQ(&copy.text.str(), &t->text.str());
    EXPECT_EQ(&copy.name.str(), &t->name.str());
    // A name that is merely absent gives null, or an empty list for a folder, while a path that
    // leaves the resource folder throws. Callers can therefore treat a missing resource as an
    // ordinary case.
    EXPECT_FALSE(content.resource("missing"));
    EXPECT_THROW(content.resource("../scenes/Mini.json"), ResourceError);
    EXPECT_THROW(content.resource("/etc/passwd"), ResourceError);

    const std::vector<TextResource>& all = content.folder("");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "hello");
    EXPECT_EQ(all[0].text, "hello\n");
    EXPECT_EQ(&content.folder(""), &all);  // kept, not read again
    EXPECT_TRUE(content.folder("missing").empty());
    EXPECT_THROW(content.folder("../scenes"), ResourceError);
}

// One file under templates/broken, named without its extension, and the complete message expected
// for it.
struct BrokenCase {
    const char* file;
    const char* message;
};
class BrokenContent : public ContentFixture, public ::testing::WithParamInterface<BrokenCase> {};

// Asking for the description is enough to trigger these errors; nothing is instantiated. The whole
// text is compared, so the file, the path to the faulty value inside the JSON and the reason are
// all fixed by the test.
TEST_P(BrokenContent, OneClearMessage) {
    try {
        content.templateDesc(std::string("broken/") + GetParam().file);
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The file name also becomes the test's name, so it has to be unique and made of letters, digits
// and underscores. In wrapped_whole the value is 2^32 + 1, which would quietly become 1 if it were
// cut to 32 bits before the range check.
INSTANTIATE_TEST_SUITE_P(
    Errors, BrokenContent,
    ::testing::Values(
        BrokenCase{"number", "content/templates/broken/number.json: /components/1/counter: expected a whole number, got text"},
        BrokenCase{"unknown_component", "content/templates/broken/unknown_component.json: /components/0/type: unknown component \"Nonesuch\""},
        BrokenCase{"unknown_field", "content/templates/broken/unknown_field.json: /components/0/speed: unknown field \"speed\" of Recorder"},
        BrokenCase{"dangling", "content/templates/broken/dangling.json: /children/0/components/0/other: dangling reference \"ghost\": no entity with that id in this file"},
        BrokenCase{"override_path", "content/templates/broken/override_path.json: /children/0/overrides/Middle: the template \"pair\" has no child \"Middle\""},
        BrokenCase{"missing_template", "content/templates/broken/missing_template.json: /children/0/template: no template named \"nowhere\""},
        BrokenCase{"duplicate_id", "content/templates/broken/duplicate_id.json: /children/1/id: duplicate id \"a\""},
        BrokenCase{"contains_itself", "content/templates/broken/contains_itself.json: the template contains itself"},
        BrokenCase{"overrides_alone", "content/templates/broken/overrides_alone.json: /children/0: \"overrides\" needs a \"template\""},
        BrokenCase{"override_component", "content/templates/broken/override_component.json: /children/0/overrides//Recorder#1: the template has no Recorder#1 here"},
        BrokenCase{"wrapped_whole", "content/templates/broken/wrapped_whole.json: /components/0/counter: 4294967297 is out of range -2147483648..2147483647"},
        BrokenCase{"huge_whole", "content/templates/broken/huge_whole.json: /components/0/counter: 8e+96 is out of range -2147483648..2147483647"},
        BrokenCase{"huge_float", "content/templates/broken/huge_float.json: /position/1: 1e+124 is out of range (at most 3.40282e+38 either way)"},
        BrokenCase{"far_scale", "content/templates/broken/far_scale.json: /children/0/scale/1: 3e+38 is out of range (at most 1e+09 either way)"},
        BrokenCase{"overflow", "content/templates/broken/overflow.json: number overflow parsing '1e400'"}),
    [](const auto& info) { return std::string(info.param.file); });

// Files too deep, too long or too large for the loader: each is one error naming its place,
// never a crash of the stack or minutes of work.
TEST(HostileContent, RefusedWithFileAndPlace) {
    auto repeat = [](std::string_view s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    // Each step adds two JSON levels, an object and its list. With n = 300 that is about 600
    // levels, below the limit of 640, so the check on 256 nested entities is the one that answers;
    // n = 12000 meets the general depth limit first.
    auto nestedChildren = [&](size_t n) {
        return repeat(R"({"children": [)", n) + "{}" + repeat("]}", n);
    };
    // The result holds n children plus the root, so 5000 children are reported as 5001 entities.
    auto manyChildren = [&](size_t n, std::string_view child) {
        std::string list;
        for (size_t i = 0; i < n; ++i) list += std::string(i ? "," : "") + std::string(child);
        return R"({"name": "X", "children": [)" + list + "]}";
    };
    struct Hostile {
        const char* file;
        std::string text;
        const char* says;
    };
    // Each input is sized to meet one particular limit. The 100 brackets of deep_field stay under
    // 640 levels but pass the 64 allowed for a field. The file of many_instances has only 101
    // entities itself, yet 100 copies of the 201 in wide make over 20000. For large_file, 3 * 2^20
    // = 3145728 letters plus 12 characters of JSON give 3145740 bytes.
    const std::vector<Hostile> cases = {
        {"deep_children", nestedChildren(12000), "/children/0/children/0/children/0/children/.../children/0/children/0/children/0/children: nested more than 640 levels deep"},
        {"deep_entities", nestedChildren(300), "/children/0/children/0/children/0/children/.../children/0/children/0/children/0/children/0: entities nested more than 256 deep"},
        {"deep_value", R"({"components": [{"type": "Recorder", "label": )" + repeat("[", 300000) + repeat("]", 300000) + "}]}",
         "/components/0/label/0/0/0/0/0/0/0/0/0/0/0/.../0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested more than 640 levels deep"},
        {"deep_field", R"({"components": [{"type": "Recorder", "label": )" + repeat("[", 100) + repeat("]", 100) + "}]}",
         "/components/0/label/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/.../0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0: nested more than 64 levels deep"},
        {"long_tag", R"({"tag": ")" + std::string(10000, 't') + R"("})", "/tag: text of 10000 bytes is longer than content text may be (4096)"},
        {"many_entities", manyChildren(5000, "{}"), "/: 5001 entities is more than one file may hold (4096)"},
        {"many_instances", manyChildren(100, R"({"template": "broken_gen/wide"})"), "/: one instance would make more than 16384 entities"},
        {"large_file", R"({"name": ")" + std::string(3u << 20, 'x') + R"("})", "3145740 bytes is more than a content file may hold (2097152)"},
    };
    auto root = std::filesystem::temp_directory_path() / "sf_hostile_content";
    // Files left by an interrupted run would otherwise mix with the ones written here.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates/broken_gen");
    // This template is valid and has to exist, because many_instances refers to it by name.
    std::ofstream(root / "templates/broken_gen/wide.json") << manyChildren(200, "{}");
    // The stream is a temporary, so each file is flushed and closed at the end of the statement,
    // before the loader opens it.
    for (const auto& c : cases) std::ofstream(root / "templates/broken_gen" / (std::string(c.file) + ".json")) << c.text;
    SceneLoader content(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            content.templateDesc(std::string("broken_gen/") + c.file);
            // Unlike FAIL, this does not return from the test, so the remaining cases still run
            // and the folder is removed at the end.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // The message names the file relative to the loader's root with "content" in front, so
            // the temporary folder does not appear in it.
            EXPECT_EQ(std::string(e.what()), fmt::format("content/templates/broken_gen/{}.json: {}", c.file, c.says));
        }
    }
    std::filesystem::remove_all(root);
}

// A reference into a child path is only resolved when the tree is made; failing there must not
// leave the half-made tree behind (./test --sanitize reports it as a leak).
TEST_F(ContentFixture, ABuildThatFailsHalfWayLeavesNothingBehind) {
    try {
        w.instantiate("broken/child_path");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "content/templates/broken/child_path.json: /children/1/components/0/other: dangling reference \"a/Nowhere\"");
    }
    EXPECT_TRUE(w.topLevel().empty());
}

// Names a template it would spawn in play, as guns and spawners do.
class Launcher : public Component {
    SF_COMPONENT(Launcher)
public:
    TemplateRef shot;
    // Registering the field under "shot" lets content set it; the loader can then find the
    // template name that it carries.
    static void describe(ClassBuilder<Launcher>& c) { c.field("shot", &Launcher::shot); }
};

// Opening a scene reads every template its content names, and those they name, so play never
// parses a file; one that is broken still fails where it is built, with its own message.
TEST(TemplatesReadWithTheScene, NamedTemplatesNeedNoDiskInPlay) {
    log::setQuiet(true);
    // The type must be registered before any file naming it is read, or the loader would reject it
    // as an unknown component.
    Registry::get().add<Launcher>("Launcher");
    auto root = std::filesystem::temp_directory_path() / "sf_templates_with_scene";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates/shots");
    auto write = [&](const std::string& file, const std::string& text) { std::ofstream(root / file) << text; };
    // The scene names cluster, and only cluster names pellet, so pellet is found only if
    // references are followed through templates too. Odd points at a template whose own shot is a
    // number instead of a name.
    write("scenes/Play.json", R"({"entities": [{"name": "Gun", "components": [{"type": "Launcher", "shot": "shots/cluster"}]},
                                               {"name": "Odd", "components": [{"type": "Launcher", "shot": "shots/bad"}]}]})");
    write("templates/shots/cluster.json", R"({"name": "Cluster", "components": [{"type": "Launcher", "shot": "shots/pellet"}]})");
    write("templates/shots/pellet.json", R"({"name": "Pellet"})");
    write("templates/shots/bad.json", R"({"name": "Bad", "components": [{"type": "Launcher", "shot": 3}]})");
    std::string badMessage;
    try {
        // A separate loader gets the reference message, so the one under test first meets the
        // broken file through the scene.
        SceneLoader(root).templateDesc("shots/bad");
    } catch (const ContentError& e) {
        badMessage = e.what();
    }
    ASSERT_FALSE(badMessage.empty());

    SceneLoader content(root);
    World w;
    w.setContent(&content);
    // This call is outside any try block: a broken template that the scene merely names must not
    // stop it from opening.
    w.openScene("Play");
    // With both files gone, the instances below can only come from what was read while the scene
    // opened.
    std::filesystem::remove(root / "templates/shots/cluster.json");
    std::filesystem::remove(root / "templates/shots/pellet.json");
    Entity* first = w.instantiate("shots/cluster");
    EXPECT_EQ(first->name, "Cluster");
    EXPECT_EQ(w.instantiate("shots/pellet")->name, "Pellet");
    // Every instance reads the same name, and none keeps a copy of its own.
    const SharedText& name = first->getComponent<Launcher>()->shot.name;
    EXPECT_EQ(name, "shots/pellet");
    // Comparing the data pointers, not just the characters, shows that a second instance shares
    // the same stored name.
    EXPECT_EQ(w.instantiate("shots/cluster")->getComponent<Launcher>()->shot.name.data(), name.data());
    try {
        w.instantiate("shots/bad");
        ADD_FAILURE() << "built";
    } catch (const ContentError& e) {
        // The error held back at opening must come out when the template is built, word for word
        // as when it is loaded directly.
        EXPECT_EQ(std::string(e.what()), badMessage);
    }
    std::filesystem::remove_all(root);
}

TEST_F(ContentFixture, SyntaxErrorNamesTheFile) {
    try {
        content.templateDesc("broken/syntax");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        // Searching with rfind from position 0 succeeds only if the message starts with this text.
        // What follows is the JSON parser's own wording, so it is left unchecked.
        EXPECT_EQ(std::string(e.what()).rfind("content/templates/broken/syntax.json: parse error", 0), 0u) << e.what();
    }
}

}  // namespace
