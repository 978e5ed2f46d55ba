/*
 * Recycles template instances: spawn takes one from its template's free list or makes one, and
 * despawn switches it off and puts it back. A PooledObject on each instance holds its pool and its
 * template's record, so a return finds the right list without a look-up by name. Its inPool_ flag,
 * cleared by spawn and set by despawn, keeps an instance from being listed twice.
 */
#include "platform/pool/pool.h"

#include "platform/core/scene_loader.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace sf {

void PooledObject::describe(ClassBuilder<PooledObject>& c) { c.method("returnToPool", &PooledObject::returnToPool); }

void PooledObject::returnToPool() {
    if (pool_) pool_->despawn(&entity());
}

const std::string& PooledObject::templatePath() const {
    static const std::string none;
    return kind_ ? *kind_->path : none;
}

ObjectPool::~ObjectPool() {
    // Instances outlive the pool only until their scene ends; make sure none calls back.
    for (auto& [path, kind] : kinds_)
        for (auto& r : kind.free)
            if (auto* e = r.get())
                if (auto* p = e->getComponent<PooledObject>()) {
                    p->pool_ = nullptr;
                    p->kind_ = nullptr;
                }
}

PoolKind& ObjectPool::kind(const std::string& templatePath) {
    auto it = kinds_.find(templatePath);
    if (it == kinds_.end()) {
        it = kinds_.try_emplace(internedText(templatePath)).first;
        // Points into the map's key: std::map nodes don't move, so this, and the record addresses
        // instances keep, stay valid as templates are added.
        it->second.path = &it->first.str();
    }
    return it->second;
}

Entity* ObjectPool::make(PoolKind& k) {
    InstantiateOptions o;
    o.active = false;  // no callbacks until it is spawned
    o.prepare = [this, &k](Entity& e) {
        auto* p = e.addComponent<PooledObject>();
        p->pool_ = this;
        p->kind_ = &k;
    };
    Entity* e = world_.instantiate(*k.path, o);
    // Keeps room for every instance made, so despawn's push_back need not grow the list: with
    // capacity 4, the fifth instance reserves 10.
    if (++k.made > k.free.capacity()) k.free.reserve(k.made * 2);
    return e;
}

void ObjectPool::preCreate(const std::string& templatePath, int count) {
    PoolKind& k = kind(templatePath);
    k.free.reserve(k.free.size() + size_t(count > 0 ? count : 0) * 2);
    for (int i = 0; i < count; ++i) k.free.push_back(make(k));
}

Entity* ObjectPool::spawn(const std::string& templatePath, Vec3 pos, Quat rot, Entity* parent) {
    Entity* e = nullptr;
    PoolKind& k = kind(templatePath);
    // Drops entries whose entity is gone or being destroyed until a usable one turns up.
    while (!k.free.empty() && !e) {
        e = k.free.back().get();
        k.free.pop_back();
        if (e && e->isDestroying()) e = nullptr;
    }
    if (!e) e = make(k);
    e->getComponent<PooledObject>()->inPool_ = false;
    if (parent) e->setParent(parent, false);
    e->setPosition(pos);
    e->setRotation(rot);
    // Last, so callbacks it runs find the parent and pose already set.
    e->setActive(true);
    return e;
}

void ObjectPool::despawn(Entity* e) {
    if (!e) return;
    auto* p = e->getComponent<PooledObject>();
    if (!p || p->pool_ != this) return;
    if (p->inPool_) return;  // returned twice
    // Set before switching off, so a callback that returns it again stops at the check above.
    p->inPool_ = true;
    e->setActive(false);
    e->setParent(nullptr, true);
    p->kind_->free.push_back(e);
}

bool ObjectPool::isPooled(const Entity* e) {
    auto* p = e ? e->getComponent<PooledObject>() : nullptr;
    return p && p->pool_;
}

void ObjectPool::remove(Entity* e) {
    if (!e) return;
    auto* p = e->getComponent<PooledObject>();
    if (p && p->pool_) p->pool_->despawn(e);
    else e->world().destroy(e);
}

// An unknown template counts 0 and gets no record; entries whose entity is gone are not counted.
size_t ObjectPool::freeCount(const std::string& templatePath) const {
    auto it = kinds_.find(templatePath);
    size_t n = 0;
    if (it != kinds_.end())
        for (auto& r : it->second.free) n += bool(r);
    return n;
}

}  // namespace sf
