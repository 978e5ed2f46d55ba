#pragma once
// Each component type declares its fields (for content) and its callable methods (for calls by
// name, routines by name and button bindings) in one describe() per class. The same field table
// serves loading from JSON, copying a live entity, and the error messages.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/object.h"
#include "platform/routines/routine.h"

namespace sf {

class Component;
class Entity;
class SceneLoader;
struct LoadCtx;
struct RemapCtx;

// A content error: one message naming the file and the JSON path.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Entity>>;

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const nlohmann::json&, LoadCtx&)> load;
    std::function<void(void* dst, const void* src, const RemapCtx&)> copy;
};

struct MethodInfo {
    std::string name;
    bool isRoutine = false;
    std::function<void(Component*, const MethodArg&)> call;          // plain methods
    std::function<Routine(Component*, const MethodArg&)> start;      // routines
};

template <class T, class = void>
struct FieldTraits;  // load(json, T&, LoadCtx&) and remap(T&, const RemapCtx&); see fields.h

// The values a number field accepts; content outside them is an error, not a clamp.
struct FieldRange {
    double min, max;
};
void checkRange(double value, FieldRange range, LoadCtx& c);

// The field table of a class or a plain record. Owner is the exact type the void* points at.
template <class Owner>
class FieldTable {
public:
    template <class C, class F>
    FieldTable& field(const char* name, F C::*m) {
        static_assert(std::is_base_of_v<C, Owner>);
        fields_.push_back({name,
            [m](void* o, const nlohmann::json& j, LoadCtx& c) { FieldTraits<F>::load(j, static_cast<Owner*>(o)->*m, c); },
            [m](void* d, const void* s, const RemapCtx& r) {
                F& dst = static_cast<Owner*>(d)->*m;
                dst = static_cast<const Owner*>(s)->*m;
                FieldTraits<F>::remap(dst, r);
            }});
        return *this;
    }
    template <class C, class F>
    FieldTable& field(const char* name, F C::*m, FieldRange range) {
        static_assert(std::is_arithmetic_v<F>);
        field(name, m);
        fields_.back().load = [m, range](void* o, const nlohmann::json& j, LoadCtx& c) {
            F& v = static_cast<Owner*>(o)->*m;
            FieldTraits<F>::load(j, v, c);
            checkRange(double(v), range, c);
        };
        return *this;
    }
    std::vector<FieldInfo>& fields() { return fields_; }

protected:
    std::vector<FieldInfo> fields_;
};

// Which per-frame callbacks a class has of its own, so the frame loop passes over the rest; and
// whether it hears trigger contacts, so the physics need not look for contacts nobody hears.
enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kContactHook = 8, kAllFrameHooks = 15 };

template <class T>
constexpr uint8_t frameHooksOf() {
    using Inherited = void (Component::*)();  // a callback the class did not override
    using InheritedContact = void (Component::*)(Component&);
    return (std::is_same_v<decltype(&T::fixedUpdate), Inherited> ? 0 : kFixedUpdateHook) |
           (std::is_same_v<decltype(&T::update), Inherited> ? 0 : kUpdateHook) |
           (std::is_same_v<decltype(&T::lateUpdate), Inherited> ? 0 : kLateUpdateHook) |
           (std::is_same_v<decltype(&T::onTriggerEnter), InheritedContact> &&
                    std::is_same_v<decltype(&T::onTriggerExit), InheritedContact>
                ? 0
                : kContactHook);
}

struct ClassInfo {
    std::string name;
    uint8_t frameHooks = kAllFrameHooks;
    std::type_index type = typeid(void);
    // The class and each of its bases up to Component: one type_info object each in a static
    // binary, so `is` compares addresses where dynamic_cast would compare type names.
    std::vector<const std::type_info*> kinds;
    std::function<std::unique_ptr<Component>()> create;
    void* (*self)(Component*) = nullptr;  // the Component as a pointer to its own class
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    bool is(const std::type_info& t) const {
        for (const std::type_info* k : kinds)
            if (k == &t) return true;
        return false;
    }
    const FieldInfo* findField(std::string_view n) const;
    const MethodInfo* findMethod(std::string_view n) const;
};

template <class T>
class ClassBuilder : public FieldTable<T> {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Methods callable by name: void or any return (ignored), no argument or one of
    // bool/int/float/string/Entity*.
    template <class C, class R, class... A>
    ClassBuilder& method(const char* name, R (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T> && sizeof...(A) <= 1);
        MethodInfo m;
        m.name = name;
        m.call = [fn](Component* c, const MethodArg& arg) { callWith<R, C, A...>(static_cast<T*>(c), fn, arg); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    template <class C, class... A>
    ClassBuilder& routine(const char* name, Routine (C::*fn)(A...)) {
        static_assert(std::is_base_of_v<C, T> && sizeof...(A) <= 1);
        MethodInfo m;
        m.name = name;
        m.isRoutine = true;
        m.start = [fn](Component* c, const MethodArg& arg) -> Routine {
            return callWith<Routine, C, A...>(static_cast<T*>(c), fn, arg);
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class C, class... A, class Fn>
    static R callWith(T* self, Fn fn, const MethodArg& arg) {
        if constexpr (sizeof...(A) == 0) {
            return (self->*fn)();
        } else {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            return (self->*fn)(convertArg<Arg>(arg));
        }
    }
    template <class Arg>
    static Arg convertArg(const MethodArg& a);
    ClassInfo& info_;
};

class Registry {
public:
    static Registry& get();
    // Registers T under `name`. The same class under the same name again is a no-op, so each
    // module's registration may run once per engine; any other clash throws.
    template <class T>
    void add(const char* name);
    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index t) const;
    const ClassInfo* require(std::type_index t, const char* name) const;  // throws when unregistered
    const std::vector<std::unique_ptr<ClassInfo>>& all() const { return classes_; }

private:
    bool claimed(std::type_index t, std::string_view name) const;  // true: already registered
    static std::vector<const std::type_info*> kindsOf(const std::type_info& t);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
};

// Turns a method argument into the parameter type a method takes.
Entity* methodArgEntity(const MethodArg& a);
template <class T>
template <class Arg>
Arg ClassBuilder<T>::convertArg(const MethodArg& a) {
    if constexpr (std::is_same_v<Arg, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_same_v<Arg, int>) {
        if (auto* i = std::get_if<int>(&a)) return *i;
        if (auto* f = std::get_if<float>(&a)) return int(*f);
        return 0;
    } else if constexpr (std::is_same_v<Arg, float>) {
        if (auto* f = std::get_if<float>(&a)) return *f;
        if (auto* i = std::get_if<int>(&a)) return float(*i);
        return 0.0f;
    } else if constexpr (std::is_same_v<Arg, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else {
        static_assert(std::is_same_v<Arg, Entity*>, "unsupported method argument type");
        return methodArgEntity(a);
    }
}

template <class T>
void Registry::add(const char* name) {
    if (claimed(typeid(T), name)) return;
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(T);
    info->kinds = kindsOf(typeid(T));
    info->frameHooks = frameHooksOf<T>();
    info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    ClassBuilder<T> b(*info);
    T::describe(b);
    info->fields = std::move(b.fields());
    classes_.push_back(std::move(info));
}

}  // namespace sf

// Inside the class body: gives the component its class record.
#define SF_COMPONENT(Type)                                                   \
public:                                                                      \
    static const ::sf::ClassInfo& classInfo() {                              \
        static const ::sf::ClassInfo* ci = ::sf::Registry::get().require(typeid(Type), #Type); \
        return *ci;                                                          \
    }                                                                        \
    const ::sf::ClassInfo& cls() const override { return classInfo(); }      \
                                                                             \
private:
