#pragma once
// A Component is one behaviour attached to an entity. Each callback's contract says what already
// exists when it runs.
#include <string>
#include <string_view>

#include "platform/core/field_types.h"  // the field types components hold
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/routines/routine.h"

namespace sf {

class Entity;
class World;

class Component : public Object {
public:
    ~Component() override = default;
    virtual const ClassInfo& cls() const = 0;

    Entity& entity() const { return *entity_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool isDestroying() const { return destroying_; }

    // --- callbacks -----------------------------------------------------------------------
    // Creation: the entity tree this component came with exists, fields are set, the other
    // components of the tree exist (their own onCreate may not have run yet). Runs once, when
    // the entity is first active.
    virtual void onCreate() {}
    // Enable: after onCreate, and each time the component or its entity becomes active again.
    virtual void onEnable() {}
    // First frame: once, before the first update, in a later frame stage than the call that
    // created the component; every component created with it has run onCreate.
    virtual void onStart() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    // Trigger contacts; `other` is the other collider component.
    virtual void onTriggerEnter(Component& /*other*/) {}
    virtual void onTriggerExit(Component& /*other*/) {}
    // A renderer of this entity entered or left the camera's view.
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    // Disable: the component or its entity stops being active; also just before destroy.
    virtual void onDisable() {}
    // Destroy: end of the frame in which destroy was asked; the entity still exists.
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

    // --- routines and delayed calls ----------------------------------------------------------
    RoutineId startRoutine(Routine r, std::string_view name = {});
    RoutineId startRoutine(std::string_view name, const MethodArg& arg = {});  // by registered name
    void stopRoutine(RoutineId id);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

    void invoke(std::string_view method, double delay);
    void invokeRepeating(std::string_view method, double firstDelay, double period);
    void cancelInvoke();
    void cancelInvoke(std::string_view method);
    bool isInvoking() const;
    bool isInvoking(std::string_view method) const;

    // Calls a registered method or starts a registered routine by name; false when unknown.
    bool call(std::string_view method, const MethodArg& arg = {});

    template <class T>
    T* getComponent() const;

private:
    friend class Entity;
    friend class World;
    friend class Scheduler;
    Entity* entity_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroying_ = false;  // destroy requested; stops updates at once
    int routines_ = 0;         // live routines owned, so deactivation can skip the scan
    int invokes_ = 0;
    uint8_t frameHooks_ = kAllFrameHooks;  // from the class record
};

// c as a T, or nullptr: the frame's lookups are mostly misses, which cost a few address compares.
template <class T>
T* componentAs(Component* c) {
    if (!c->cls().is(typeid(T))) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);  // a side interface: only on a hit
}

}  // namespace sf
