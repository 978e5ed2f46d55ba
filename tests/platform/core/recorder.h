#pragma once
// A component that writes every callback it receives into one shared journal, so tests can
// compare the order of events with a table.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf::test {

std::vector<std::string>& journal();
std::string joined();  // the journal as "a b c", then cleared

class Recorder : public Component {
    SF_COMPONENT(Recorder)
public:
    std::string label;  // defaults to the entity name
    int counter = 0;
    Ref<Entity> other;
    static void describe(ClassBuilder<Recorder>& c) {
        c.field("label", &Recorder::label).field("counter", &Recorder::counter).field("other", &Recorder::other);
        c.method("bump", &Recorder::bump);
        c.method("add", &Recorder::add);
        c.routine("ticker", &Recorder::ticker);
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void update() override { if (logFrames) note("update"); if (onUpdate) onUpdate(*this); }
    void fixedUpdate() override { if (logFixed) note("fixed"); }
    void lateUpdate() override { if (logFrames) note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); if (onDestroyed) onDestroyed(*this); }
    void bump() { ++counter; note("bump"); }
    void add(int n) { counter += n; }
    Routine ticker() {
        for (;;) {
            note("tick");
            co_await waitNextFrame();
        }
    }
    void note(const char* what) { journal().push_back((label.empty() ? entity().name.str() : label) + ":" + what); }
    bool logFrames = true;
    bool logFixed = false;  // fixed steps come and go with frame timing; most cases ignore them
    std::function<void(Recorder&)> onUpdate;  // a test's hook into the update pass
    std::function<void(Recorder&)> onDestroyed;  // ...and into the destroy callback
};

}  // namespace sf::test
