/*
 * Looks up component classes by name or by C++ type and keeps registration free of clashes.
 * Lookups scan the class list in registration order and give null for an unknown class, except
 * require, which throws. Registration asks claimed first, then stores the class's type list from
 * kindsOf, which ClassInfo::is compares by address.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sf {

Registry& Registry::get() {
    static Registry r;
    return r;
}

bool Registry::claimed(std::type_index t, std::string_view name) const {
    const ClassInfo* byName = find(name);
    const ClassInfo* byType = find(t);
    if (!byName && !byType) return false;
    // Both null was handled above, so equal pointers mean one record holds both the name and the
    // type.
    if (byName == byType) return true;
    if (byName) throw std::logic_error("component name registered twice: " + std::string(name));
    throw std::logic_error("component class registered under two names: " + byType->name + " and " +
                           std::string(name));
}

std::vector<const std::type_info*> Registry::kindsOf(const std::type_info& t) {
    std::vector<const std::type_info*> out{&t};
    // out grows while it is walked, so the loop goes by index: push_back may move the elements.
    // With B derived from A and A from Component, the result is B, A, Component.
    for (size_t i = 0; i < out.size(); ++i) {  // the class's type_info lists its direct bases
        if (*out[i] == typeid(Component)) continue;
        if (auto* one = dynamic_cast<const abi::__si_class_type_info*>(out[i])) {
            out.push_back(one->__base_type);
        } else if (auto* many = dynamic_cast<const abi::__vmi_class_type_info*>(out[i])) {
            for (unsigned b = 0; b < many->__base_count; ++b) out.push_back(many->__base_info[b].__base_type);
        }
    }
    return out;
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
