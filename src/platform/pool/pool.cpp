#include "platform/pool/pool.h"

#include "platform/core/scene_loader.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace sf {

void PooledObject::describe(ClassBuilder<PooledObject>& c) { c.method("returnToPool", &PooledObject::returnToPool); }

void PooledObject::returnToPool() {
    if (pool_) pool_->despawn(&entity());
}

ObjectPool::~ObjectPool() {
    // Instances outlive the pool only until their scene ends; make sure none calls back.
    for (auto& [path, list] : free_)
        for (auto& r : list)
            if (auto* e = r.get())
                if (auto* p = e->getComponent<PooledObject>()) p->pool_ = nullptr;
}

Entity* ObjectPool::make(const std::string& templatePath) {
    InstantiateOptions o;
    o.active = false;  // no callbacks until it is spawned
    o.prepare = [this, &templatePath](Entity& e) {
        auto* p = e.addComponent<PooledObject>();
        p->pool_ = this;
        p->path_ = templatePath;
    };
    return world_.instantiate(templatePath, o);
}

void ObjectPool::preCreate(const std::string& templatePath, int count) {
    auto& list = free_[templatePath];
    list.reserve(list.size() + size_t(count > 0 ? count : 0) * 2);
    for (int i = 0; i < count; ++i) list.push_back(make(templatePath));
}

Entity* ObjectPool::spawn(const std::string& templatePath, Vec3 pos, Quat rot, Entity* parent) {
    Entity* e = nullptr;
    auto it = free_.find(templatePath);
    if (it != free_.end()) {
        auto& list = it->second;
        while (!list.empty() && !e) {
            e = list.back().get();
            list.pop_back();
            if (e && e->isDestroying()) e = nullptr;
        }
    }
    if (!e) e = make(templatePath);
    e->getComponent<PooledObject>()->inPool_ = false;
    if (parent) e->setParent(parent, false);
    e->setPosition(pos);
    e->setRotation(rot);
    e->setActive(true);
    return e;
}

void ObjectPool::despawn(Entity* e) {
    if (!e) return;
    auto* p = e->getComponent<PooledObject>();
    if (!p || p->pool_ != this) return;
    if (p->inPool_) return;  // returned twice
    p->inPool_ = true;
    e->setActive(false);
    e->setParent(nullptr, true);
    free_[p->path_].push_back(e);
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

size_t ObjectPool::freeCount(const std::string& templatePath) const {
    auto it = free_.find(templatePath);
    size_t n = 0;
    if (it != free_.end())
        for (auto& r : it->second) n += bool(r);
    return n;
}

}  // namespace sf
