// Calls that would break the engine's invariants: this build (release) logs the broken check and
// leaves the world as it was; a debug build stops at the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"
#include "recorder.h"

using namespace sf;
using namespace sf::test;

namespace {

constexpr double kFrame = 1.0 / 60;

// The error lines logged while it lives, read back from a trace file.
class LoggedErrors {
public:
    // The process id keeps parallel test runs apart, and the counter keeps successive traces of
    // one process apart.
    LoggedErrors() {
        static int n = 0;
        file_ = std::filesystem::temp_directory_path() /
                ("sf-invariant-trace-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + ".jsonl");
        trace::open(file_.c_str());
    }
    ~LoggedErrors() {
        trace::close();
        std::filesystem::remove(file_);
    }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    // Closes the trace before parsing it, so the file is complete; errors logged after this call
    // are not captured.
    std::vector<std::string> read() {
        trace::close();
        std::vector<std::string> out;
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == "log" && j["level"] == "error") out.push_back(j["msg"]);
        }
        return out;
    }

private:
    std::filesystem::path file_;
};

// A chain of three, A above B above C. The content is declared before the world that is given a
// pointer to it, so it is destroyed after that world.
struct Scene {
    SceneLoader content{std::string(SF_SOURCE_DIR) + "/tests/platform/core/fixtures/content"};
    World w;
    Entity* a;
    Entity* b;
    Entity* c;
    Scene() {
        w.setContent(&content);
        a = w.createEntity("A");
        b = w.createEntity("B", a);
        c = w.createEntity("C", b);
        // This component is what the cases below hook into or try to destroy.
        a->addComponent<Recorder>()->logFrames = false;
    }
    // Who hangs under whom, and how many entities there are: "A<- B<A C<B 3".
    std::string shape() const {
        std::string s;
        for (Entity* e : {a, b, c}) s += e->name + "<" + (e->parent() ? e->parent()->name : "-") + " ";
        return s + std::to_string(w.entityCount());
    }
};

struct Case {
    const char* name;
    std::function<void(Scene&)> act;
    const char* says;  // the start of the logged check
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BrokenInvariant : public ::testing::TestWithParam<Case> {};

TEST_P(BrokenInvariant, IsLoggedAndChangesNothing) {
    log::setQuiet(true);
    Scene s;
    const std::string before = s.shape();
#ifdef NDEBUG
    // Opened after the scene is built, so that only errors from the act and the frame after it are
    // counted.
    LoggedErrors errors;
    GetParam().act(s);
    s.w.frame(kFrame);  // whatever was let through would settle here
    const auto logged = errors.read();
    ASSERT_EQ(logged.size(), 1u);
    // A search from the end limited to position 0 can match only at the start, so this compares a
    // prefix and ignores whatever the log adds after it.
    EXPECT_EQ(logged[0].rfind(std::string("check failed: ") + GetParam().says, 0), 0u) << logged[0];
    EXPECT_EQ(s.shape(), before);
    // One frame ran in this world. A nested frame that was let through would have made it two.
    EXPECT_EQ(s.w.time().frameCount, 1);
    EXPECT_EQ(s.w.activeScene(), "");
#else
    // The statement runs in a child process. It includes the frame because some cases only arm a
    // hook, and their broken call comes during the update pass.
    EXPECT_DEATH(
        {
            GetParam().act(s);
            s.w.frame(kFrame);
        },
        std::string("check failed: ") + GetParam().says);
#endif
}

// The first three cases try a new parent zero, one and two levels below the entity, so a check
// that looked only at the direct parent would miss the last.
const Case kCases[] = {
    {"ReparentingUnderItself", [](Scene& s) { s.b->setParent(s.b); }, "an entity cannot become a child of itself"},
    {"ReparentingUnderItsChild", [](Scene& s) { s.a->setParent(s.b); }, "an entity cannot become a child of itself"},
    {"ReparentingUnderItsGrandchildKeepingItsPlace", [](Scene& s) { s.a->setParent(s.c, true); },
     "an entity cannot become a child of itself"},
    {"DestroyingAnEntityOfAnotherWorld",
     [](Scene& s) {
         World other;
         // The frame that follows would carry out a deferred destroy if this call had queued one.
         other.destroy(s.c);
         other.frame(kFrame);
     },
     "only an entity in this world"},
    {"DestroyingAComponentOfAnotherWorld",
     [](Scene& s) {
         World other;
         other.destroy(s.a->getComponent<Recorder>());
         other.frame(kFrame);
     },
     "only a component in this world"},
    {"AFrameInsideAFrame",
     [](Scene& s) {
         // Act only sets the hook here; the nested call happens when the test runs its own frame.
         s.a->getComponent<Recorder>()->onUpdate = [&s](Recorder& r) {
             r.onUpdate = nullptr;
             s.w.frame(kFrame);
         };
     },
     "a frame cannot run inside another"},
    {"OpeningASceneWhileTheFrameRunsItsPasses",
     [](Scene& s) {
         s.a->getComponent<Recorder>()->onUpdate = [&s](Recorder& r) {
             r.onUpdate = nullptr;
             s.w.openScene("Mini");
         };
     },
     "a scene opens between frames"},
};

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Checks, BrokenInvariant, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
