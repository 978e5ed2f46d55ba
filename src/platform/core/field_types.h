#pragma once
// The field types components declare and the contexts a field is read and copied in, without the
// JSON library: headers include this; the .cpp that defines a describe() includes fields.h.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/free_lists.h"
#include "platform/core/registry.h"
#include "platform/math/math.h"
#include "platform/storage/resources.h"

namespace sf {

class Entity;

// Where a value is being read from, for error messages, and how ids of the file resolve.
struct LoadCtx {
    SceneLoader* content = nullptr;
    std::string file;
    std::string pointer;
    bool dryRun = false;  // validating a template: references are checked, not bound
    // Resolves "id" or "id/child/path" within the file being loaded; nullptr when unknown.
    std::function<Entity*(std::string_view)> resolve;
    std::function<bool(std::string_view)> knownId;  // dry runs

    [[noreturn]] void fail(const std::string& msg) const;
    struct Key {  // pushes one JSON-pointer step for the life of the value
        LoadCtx& c;
        size_t len;
        Key(LoadCtx& ctx, std::string_view k);
        Key(LoadCtx& ctx, size_t index);
        ~Key() { c.pointer.resize(len); }
    };
};

struct RemapCtx {
    std::unordered_map<const Object*, Object*> map;  // original -> copy
    template <class T>
    T* remap(T* p) const {
        auto it = map.find(p);
        return it == map.end() ? p : static_cast<T*>(it->second);
    }
};

// Caps far above anything the game ships, so that a slip cannot cost minutes or gigabytes.
constexpr size_t kMaxContentText = 4096;  // bytes in one text field, name, tag or id
constexpr size_t kMaxContentList = 1024;  // entries in one list field

// Enumerations: a class provides `sf::EnumNames<E>` with {name, value} pairs.
template <class E>
struct EnumNames;  // static const std::vector<std::pair<const char*, E>>& list();

// A named asset of one kind ("sprite", "sound", "template", ...), checked when content loads.
struct AssetName {
    SharedText name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetName&) const = default;
};
struct TemplateRef : AssetName {};
struct SpriteRef : AssetName {};
struct SoundRef : AssetName {};

// A shared asset record: one process-wide instance per name, alive for the whole run.
void* sharedAssetSlot(std::type_index type, const std::string& name, void* (*make)(), void (*destroy)(void*));
template <class T>
T& sharedAsset(const std::string& name) {
    return *static_cast<T*>(sharedAssetSlot(typeid(T), name, [] { return static_cast<void*>(new T()); },
                                            [](void* p) { delete static_cast<T*>(p); }));
}
template <class T>
struct Shared {
    T* ptr = nullptr;
    T* operator->() const { return ptr; }
    T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

}  // namespace sf
