#pragma once
// A call bound in content: a method of a component on an entity, by the names the registry
// knows, with an optional argument.
//
//   {"target": {"ref": "menu"}, "component": "OptionsMenu", "method": "_Close", "arg": 2}
//
// target: an entity reference; absent means the widget's own entity. arg: absent or null (none),
// true/false, a whole number, a number, text, or {"ref": "id"} for an entity. The component and
// method are checked when content loads; a target that lacks the component is reported at the
// call, in the log.
#include <string>

#include "platform/core/entity.h"
#include "platform/core/field_types.h"

namespace sf {

struct UiCall {
    Ref<Entity> target;
    std::string component;
    std::string method;
    MethodArg arg;

    bool hasArg() const { return !std::holds_alternative<std::monostate>(arg); }
    // Calls the method with `arg`; false (logged) when something named is missing.
    bool invoke(Entity& self) const { return invoke(self, arg); }
    bool invoke(Entity& self, const MethodArg& withArg) const;
};

template <>
struct FieldTraits<UiCall> {
    static void load(const nlohmann::json& j, UiCall& out, LoadCtx& c);
    static void remap(UiCall& call, const RemapCtx& r);
};

// Each call in turn, on behalf of `self`.
void invokeAll(const std::vector<UiCall>& calls, Entity& self);

}  // namespace sf
