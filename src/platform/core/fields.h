#pragma once
// How each kind of field is read from content and remapped when a live entity is copied.
// References inside a copied tree are pointed at the copies. Included by the .cpp files that
// define describe(); headers declare their fields with field_types.h.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/field_types.h"
#include "platform/math/math.h"

namespace sf {

class Entity;
class Component;

const char* jsonTypeName(const nlohmann::json& j);

// Numbers must be finite and fit the field's type; a wrapped or infinite value is a content error.
double finiteNumber(const nlohmann::json& j, LoadCtx& c, double limit);
int64_t wholeNumber(const nlohmann::json& j, LoadCtx& c, int64_t min, uint64_t max);

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void load(const nlohmann::json& j, T& out, LoadCtx& c) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) c.fail(std::string("expected true or false, got ") + jsonTypeName(j));
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= sizeof(int64_t));
            out = T(wholeNumber(j, c, int64_t(std::numeric_limits<T>::min()),
                                uint64_t(std::numeric_limits<T>::max())));
        } else {
            out = T(finiteNumber(j, c, double(std::numeric_limits<T>::max())));
        }
    }
    static void remap(T&, const RemapCtx&) {}
};

template <>
struct FieldTraits<std::string> {
    static void load(const nlohmann::json& j, std::string& out, LoadCtx& c);
    static void remap(std::string&, const RemapCtx&) {}
};
// Text that every instance of a template reads alike (animation names, labels): shared, not copied.
template <>
struct FieldTraits<SharedText> {
    static void load(const nlohmann::json& j, SharedText& out, LoadCtx& c);
    static void remap(SharedText&, const RemapCtx&) {}
};
template <>
struct FieldTraits<Vec2> {
    static void load(const nlohmann::json& j, Vec2& out, LoadCtx& c);
    static void remap(Vec2&, const RemapCtx&) {}
};
template <>
struct FieldTraits<Vec3> {
    static void load(const nlohmann::json& j, Vec3& out, LoadCtx& c);
    static void remap(Vec3&, const RemapCtx&) {}
};
template <>
struct FieldTraits<Color> {
    static void load(const nlohmann::json& j, Color& out, LoadCtx& c);  // "#rrggbb[aa]" or [r,g,b,a]
    static void remap(Color&, const RemapCtx&) {}
};

template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
    static void load(const nlohmann::json& j, std::vector<T, A>& out, LoadCtx& c) {
        if (!j.is_array()) c.fail(std::string("expected a list, got ") + jsonTypeName(j));
        if (j.size() > kMaxContentList)
            c.fail("a list of " + std::to_string(j.size()) + " entries is longer than content lists may be (" +
                   std::to_string(kMaxContentList) + ")");
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadCtx::Key k(c, i);
            FieldTraits<T>::load(j[i], out[i], c);
        }
    }
    static void remap(std::vector<T, A>& v, const RemapCtx& r) {
        for (auto& x : v) FieldTraits<T>::remap(x, r);
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void load(const nlohmann::json& j, E& out, LoadCtx& c) {
        const auto& names = EnumNames<E>::list();
        if (j.is_string()) {
            for (auto& [n, v] : names)
                if (j.get<std::string>() == n) { out = v; return; }
            std::string all;
            for (auto& [n, v] : names) all += std::string(all.empty() ? "" : ", ") + n;
            c.fail("unknown value \"" + j.get<std::string>() + "\" (expected one of " + all + ")");
        }
        if (j.is_number_integer()) {
            const int64_t given = wholeNumber(j, c, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            for (auto& [n, v] : names)
                if (int64_t(v) == given) { out = v; return; }
            c.fail("no such value: " + std::to_string(given));
        }
        c.fail(std::string("expected a name, got ") + jsonTypeName(j));
    }
    static void remap(E&, const RemapCtx&) {}
};

// A plain record with `static void describe(sf::FieldTable<S>&)`, read from a JSON object.
void loadRecord(std::vector<FieldInfo>& fields, void* self, const nlohmann::json& j, LoadCtx& c,
                const char* typeName);
template <class S>
const std::vector<FieldInfo>& recordFields() {
    static std::vector<FieldInfo> f = [] {
        FieldTable<S> t;
        S::describe(t);
        return std::move(t.fields());
    }();
    return f;
}
template <class S>
struct FieldTraits<S, std::void_t<decltype(S::describe(std::declval<FieldTable<S>&>()))>> {
    static void load(const nlohmann::json& j, S& out, LoadCtx& c) {
        loadRecord(const_cast<std::vector<FieldInfo>&>(recordFields<S>()), &out, j, c, "record");
    }
    static void remap(S& s, const RemapCtx& r) {
        // Copy each field onto itself through its remapper.
        S copy = s;
        for (auto& f : recordFields<S>()) f.copy(&s, &copy, r);
    }
};

// Entity and component references: {"ref": "id"} or {"ref": "id/Child/Path"}, or null.
Entity* loadEntityRef(const nlohmann::json& j, LoadCtx& c);

template <>
struct FieldTraits<Ref<Entity>> {  // out of line: Entity is not complete here
    static void load(const nlohmann::json& j, Ref<Entity>& out, LoadCtx& c);
    static void remap(Ref<Entity>& r, const RemapCtx& m);
};
// Calls f on each live component of e until it returns true.
void visitComponents(Entity* e, const std::function<bool(Component*)>& f);

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void load(const nlohmann::json& j, Ref<T>& out, LoadCtx& c) {
        Entity* e = loadEntityRef(j, c);
        out = nullptr;
        if (!e) return;
        T* found = nullptr;  // by dynamic type, so a base class (any collider) matches too
        visitComponents(e, [&](Component* comp) { return (found = dynamic_cast<T*>(comp)) != nullptr; });
        if (!found) {
            if constexpr (requires { T::classInfo(); }) c.fail("the referenced entity has no " + T::classInfo().name);
            else c.fail("the referenced entity has no component of the kind this field needs");
        }
        out = found;
    }
    static void remap(Ref<T>& r, const RemapCtx& m) { r = m.remap(r.get()); }
};

void loadAssetName(const char* kind, const nlohmann::json& j, SharedText& out, LoadCtx& c);

template <>
struct FieldTraits<TemplateRef> {
    static void load(const nlohmann::json& j, TemplateRef& o, LoadCtx& c) { loadAssetName("template", j, o.name, c); }
    static void remap(TemplateRef&, const RemapCtx&) {}
};
template <>
struct FieldTraits<SpriteRef> {
    static void load(const nlohmann::json& j, SpriteRef& o, LoadCtx& c) { loadAssetName("sprite", j, o.name, c); }
    static void remap(SpriteRef&, const RemapCtx&) {}
};
template <>
struct FieldTraits<SoundRef> {
    static void load(const nlohmann::json& j, SoundRef& o, LoadCtx& c) { loadAssetName("sound", j, o.name, c); }
    static void remap(SoundRef&, const RemapCtx&) {}
};

// A text resource (e.g. a path document) by its address under content/resources.
template <>
struct FieldTraits<TextResource> {
    static void load(const nlohmann::json& j, TextResource& o, LoadCtx& c);
    static void remap(TextResource&, const RemapCtx&) {}
};

template <class T>
struct FieldTraits<Shared<T>> {
    static void load(const nlohmann::json& j, Shared<T>& o, LoadCtx& c) {
        if (j.is_null()) { o.ptr = nullptr; return; }
        if (!j.is_string()) c.fail(std::string("expected the name of a shared record, got ") + jsonTypeName(j));
        o.ptr = &sharedAsset<T>(j.get<std::string>());
    }
    static void remap(Shared<T>&, const RemapCtx&) {}
};

}  // namespace sf
