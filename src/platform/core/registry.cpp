#include "platform/core/registry.h"

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
    if (find(info->name)) throw std::logic_error("component registered twice: " + info->name);
    info->index = classes_.size();
    classes_.push_back(std::move(info));
}

const ClassInfo* Registry::find(std::string_view name) const {
    for (auto& c : classes_)
        if (c->name == name) return c.get();
    return nullptr;
}

const ClassInfo* Registry::find(std::type_index t) const {
    for (auto& c : classes_)
        if (c->type == t) return c.get();
    return nullptr;
}

const ClassInfo* Registry::require(std::type_index t, const char* name) const {
    const ClassInfo* c = find(t);
    if (!c) throw std::logic_error(std::string("component class not registered: ") + name);
    return c;
}

const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::findMethod(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

Entity* methodArgEntity(const MethodArg& a) {
    if (auto* r = std::get_if<Ref<Entity>>(&a)) return r->get();
    return nullptr;
}

}  // namespace sf
