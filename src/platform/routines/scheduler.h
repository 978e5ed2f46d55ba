#pragma once
// Runs the routines and delayed calls of one world.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routines/routine.h"
#include "platform/core/time.h"

namespace sf {

class Component;

class Scheduler {
public:
    // Room for a busy stage's delayed calls from the start: play seldom regrows the list.
    explicit Scheduler(const Time& time) : time_(time) {
        calls_.reserve(256);
        calling_.reserve(64);
    }
    ~Scheduler();

    RoutineId start(Component& owner, Routine r, std::string_view name);
    void stop(RoutineId id);
    void stopNamed(Component& owner, std::string_view name);
    void stopAll(Component& owner);
    bool running(RoutineId id) const;

    void invoke(Component& owner, std::string_view method, double delay, double period);
    void cancelInvokes(Component& owner, std::string_view method = {});
    bool invoking(const Component& owner, std::string_view method = {}) const;

    // Frame stages: timed, one-frame and predicate waits, then delayed calls.
    void resumeFrameWaits();
    void runDelayedCalls();
    void resumeEndOfFrame();
    size_t routineCount() const;

private:
    struct Rec {
        uint64_t id = 0;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        Routine::Handle h;
        std::string name;
        WaitRequest wait;
        double due = 0;
        long long frame = 0;  // frame in which the current wait began
        long long eofPass = 0;
        bool dead = false;
    };
    struct Call {
        Ref<Component> owner;
        std::string method;
        double due = 0, period = -1;
        bool dead = false;
    };
    void step(size_t index);          // resume one routine and take in its next wait
    void settle(size_t index);        // after a resume: record the wait, or finish
    void kill(Rec& r);
    void compact();
    bool ready(const Rec& r) const;

    const Time& time_;
    std::vector<Rec> recs_;
    std::vector<Call> calls_;
    std::string calling_;  // the due call's method: the call may grow calls_; its room is kept
    uint64_t nextId_ = 1;
    long long eofPass_ = 0;
    std::vector<uint64_t> stack_;  // routines being resumed, innermost last
    bool isRunningAnywhere(uint64_t id) const;
};

}  // namespace sf
