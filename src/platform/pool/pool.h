#pragma once
// The object pool: shots, effects and pick-ups are spawned from pre-created instances of a
// template and returned instead of destroyed. An instance is made inactive, so its creation
// callbacks run at its first spawn; its first-frame callback runs once in its life and its
// enable callback on every spawn.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"
#include "platform/core/free_lists.h"
#include "platform/math/math.h"

namespace sf {

// A template's instances in a pool: those free to spawn, with room for every one it made, so
// returning one never grows the list. That room comes from the free lists: what one template's
// list outgrows serves another's.
struct PoolKind {
    const std::string* path = nullptr;  // the pool's key
    SmallList<Ref<Entity>> free;
    size_t made = 0;
};

class Entity;
class World;
class ObjectPool;

// On the root of every pooled instance: where it goes back to.
class PooledObject : public Component {
    SF_COMPONENT(PooledObject)
public:
    static void describe(ClassBuilder<PooledObject>& c);
    void returnToPool();
    const std::string& templatePath() const;

private:
    friend class ObjectPool;
    ObjectPool* pool_ = nullptr;
    PoolKind* kind_ = nullptr;  // its template's record in the pool
    bool inPool_ = true;
};

class ObjectPool {
public:
    explicit ObjectPool(World& w) : world_(w) {}
    ~ObjectPool();

    void preCreate(const std::string& templatePath, int count);
    // Reuses an inactive instance, or makes one.
    Entity* spawn(const std::string& templatePath, Vec3 pos, Quat rot = {}, Entity* parent = nullptr);
    // Deactivates the instance and detaches it from any parent; ignores entities of no pool.
    void despawn(Entity* e);
    static bool isPooled(const Entity* e);
    // "Removing" an entity: back to its pool when it came from one, else destroyed.
    static void remove(Entity* e);

    size_t freeCount(const std::string& templatePath) const;

private:
    PoolKind& kind(const std::string& templatePath);
    Entity* make(PoolKind& k);
    World& world_;
    // A template's first spawn may come in play: its record's room comes from the free lists, and
    // its key is the template's interned name, which content has already read.
    std::map<SharedText, PoolKind, std::less<>, FreeListAllocator<std::pair<const SharedText, PoolKind>>> kinds_;
};

}  // namespace sf
