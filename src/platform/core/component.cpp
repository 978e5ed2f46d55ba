/*
 * Connects a component to its entity's state and to the world's scheduler. Routines and delayed
 * calls are checked here, by registered name or by whether the entity is active, and then handed
 * to the scheduler with this component as their owner. A refused request is logged and gives an
 * empty id, false or no effect. The component must be attached to an entity first, since nearly
 * all of this goes through entity_.
 */
#include "platform/core/component.h"

#include <fmt/format.h>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sf {

World& Component::world() const { return entity_->world(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && entity_->activeInHierarchy();
}

// Before onCreate has run, or while the entity is inactive, only the flag changes;
// Entity::refreshActive reads it later and calls onEnable if it is still set.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) entity_->world().startsPending_ = true;
    if (!created_ || destroying_ || !entity_->activeInHierarchy()) return;
    if (on) onEnable();
    else onDisable();
}

RoutineId Component::startRoutine(Routine r, std::string_view name) {
    // enabled_ is not tested, so a disabled component on an active entity can still start
    // routines.
    if (!entity_->activeInHierarchy() || destroying_) {
        log::error(fmt::format("routine \"{}\" not started: {} on \"{}\" is inactive", name, cls().name, entity_->name));
        return {};
    }
    return world().scheduler().start(*this, std::move(r), name);
}

RoutineId Component::startRoutine(std::string_view name, const MethodArg& arg) {
    const MethodInfo* m = cls().findMethod(name);
    if (!m || !m->isRoutine) {
        log::error(fmt::format("{} has no routine named \"{}\"", cls().name, name));
        return {};
    }
    // Tested before m->start, so no routine object is made just to be turned away.
    if (!entity_->activeInHierarchy() || destroying_) {
        log::error(fmt::format("routine \"{}\" not started: {} on \"{}\" is inactive", name, cls().name, entity_->name));
        return {};
    }
    return world().scheduler().start(*this, m->start(this, arg), name);
}

void Component::stopRoutine(RoutineId id) { world().scheduler().stop(id); }
void Component::stopRoutine(std::string_view name) { world().scheduler().stopNamed(*this, name); }
void Component::stopAllRoutines() { world().scheduler().stopAll(*this); }
bool Component::isRoutineRunning(RoutineId id) const { return world().scheduler().running(id); }

void Component::invoke(std::string_view method, double delay) {
    if (!cls().findMethod(method)) {
        log::error(fmt::format("{} has no method named \"{}\" to invoke", cls().name, method));
        return;
    }
    world().scheduler().invoke(*this, method, delay, -1);
}

void Component::invokeRepeating(std::string_view method, double firstDelay, double period) {
    if (!cls().findMethod(method)) {
        log::error(fmt::format("{} has no method named \"{}\" to invoke", cls().name, method));
        return;
    }
    // A period of -0.5 becomes 0, so it cannot be mistaken for the -1 that invoke passes.
    world().scheduler().invoke(*this, method, firstDelay, period < 0 ? 0 : period);
}

void Component::cancelInvoke() { world().scheduler().cancelInvokes(*this); }
void Component::cancelInvoke(std::string_view method) {
    if (!method.empty()) world().scheduler().cancelInvokes(*this, method);
}
bool Component::isInvoking() const { return world().scheduler().invoking(*this); }
bool Component::isInvoking(std::string_view method) const {
    return !method.empty() && world().scheduler().invoking(*this, method);
}

bool Component::call(std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = cls().findMethod(method);
    if (!m) {
        log::error(fmt::format("{} has no method named \"{}\"", cls().name, method));
        return false;
    }
    // A routine can still be refused here if the entity is inactive, whereas a plain method runs
    // in any state.
    if (m->isRoutine) return bool(startRoutine(method, arg));
    m->call(this, arg);
    return true;
}

}  // namespace sf
