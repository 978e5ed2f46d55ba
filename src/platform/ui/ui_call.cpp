/*
 * Loads calls bound in content, remaps their entity references and carries them out. Loading
 * checks the component and method names against the registry and fails through the LoadCtx.
 * Invoking looks the component up again on the actual target, where a missing piece is logged and
 * returned as false.
 */
#include "platform/ui/ui_call.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"

namespace sf {

static MethodArg loadArg(const nlohmann::json& j, LoadCtx& c) {
    if (j.is_null()) return {};
    if (j.is_boolean()) return j.get<bool>();
    // Must come before is_number, which is true for integers too: 2 becomes an int and 2.5 a
    // float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object()) return Ref<Entity>(loadEntityRef(j, c));
    c.fail(std::string("expected an argument (true/false, a number, text or {\"ref\": ...}), got ") + jsonTypeName(j));
}

void FieldTraits<UiCall>::load(const nlohmann::json& j, UiCall& out, LoadCtx& c) {
    if (!j.is_object()) c.fail(std::string("expected a call {\"component\": ..., \"method\": ...}, got ") + jsonTypeName(j));
    // Starts from a blank call, so a key absent from the JSON leaves its default and not an
    // earlier value.
    out = UiCall{};
    for (auto& [key, val] : j.items()) {
        LoadCtx::Key k(c, key);
        if (key == "target") out.target = loadEntityRef(val, c);
        else if (key == "component") FieldTraits<std::string>::load(val, out.component, c);
        else if (key == "method") FieldTraits<std::string>::load(val, out.method, c);
        else if (key == "arg") out.arg = loadArg(val, c);
        else c.fail("unknown property \"" + key + "\" of a call (expected target, component, method, arg)");
    }
    // Checked after the loop because the keys may come in any order, and the method can only be
    // looked up once the component is known.
    if (out.component.empty()) c.fail("a call needs a \"component\"");
    if (out.method.empty()) c.fail("a call needs a \"method\"");
    const ClassInfo* cls = Registry::get().find(out.component);
    LoadCtx::Key kc(c, "component");
    if (!cls) c.fail("unknown component \"" + out.component + "\"");
    if (!cls->findMethod(out.method)) c.fail(out.component + " has no method named \"" + out.method + "\"");
}

void FieldTraits<UiCall>::remap(UiCall& call, const RemapCtx& r) {
    call.target = r.remap(call.target.get());
    // An entity argument is a reference like the target, so it is remapped as well; other kinds of
    // argument stay as they are.
    if (auto* e = std::get_if<Ref<Entity>>(&call.arg)) *e = r.remap(e->get());
}

bool UiCall::invoke(Entity& self, const MethodArg& withArg) const {
    // A target that was never set means self. One that was set but no longer resolves is an error
    // and does not fall back to self.
    Entity* on = target.isNone() ? &self : target.get();
    if (!on) {
        log::error(fmt::format("\"{}\": the target of {}.{} is gone", self.name, component, method));
        return false;
    }
    const ClassInfo* cls = Registry::get().find(component);
    Component* comp = cls ? on->getComponent(*cls) : nullptr;
    if (!comp) {
        log::error(fmt::format("\"{}\": \"{}\" has no {} for {}", self.name, on->name, component, method));
        return false;
    }
    return comp->call(method, withArg);
}

void invokeAll(const std::vector<UiCall>& calls, Entity& self) {
    // A call that fails does not stop the ones after it.
    for (const UiCall& call : calls) call.invoke(self);
}

}  // namespace sf
