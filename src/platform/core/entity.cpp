/*
 * Implements the entity tree: cached world transforms, parent and sibling order, and the
 * activation pass that drives component callbacks. Setting a local value marks the subtree dirty,
 * and the next read of a world value recomputes it from the ancestors down. Activation also flows
 * from parent to child, through refreshActive, and runs callbacks that may change the tree or the
 * components while it is under way. Entities not yet attached to the world keep their state but
 * get no callbacks from here.
 */
#include "platform/core/entity.h"

#include <algorithm>
#include <ostream>

#include "platform/core/check.h"
#include "platform/core/world.h"

namespace sf {

Entity::~Entity() = default;

EntityTag& EntityTag::operator=(std::string_view tag) {
    if (std::string_view(value_) == tag) return *this;
    // Must run while value_ still holds the old tag, so that the index can find the entry to
    // remove.
    if (owner_.attached_) owner_.world_->unindexTag(owner_);
    value_.assign(tag);
    if (owner_.attached_) owner_.world_->indexTag(owner_);
    return *this;
}

std::ostream& operator<<(std::ostream& out, const EntityTag& t) { return out << t.str(); }

void Entity::markDirty() {
    if (dirty_) return;  // children of a dirty entity are dirty already
    dirty_ = true;
    for (Entity* c : children_) c->markDirty();
}

// Updates the parent first, so a clean entity never has a dirty ancestor, which is what lets
// markDirty stop early. With an unrotated parent at x = 10 and scale 2, a child at local x = 1
// lands at 12.
void Entity::recomputeWorld() const {
    if (parent_) {
        parent_->updateWorld();
        worldRot_ = parent_->worldRot_ * localRot_;
        worldScale_ = mul(parent_->worldScale_, localScale_);
        worldPos_ = parent_->worldPos_ + parent_->worldRot_.rotate(mul(parent_->worldScale_, localPos_));
    } else {
        worldPos_ = localPos_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

// Unlike markDirty, this visits the children even when the entity is dirty already; dirty children
// end the walk at once.
void Entity::touch() {
    dirty_ = true;
    for (Entity* c : children_) c->markDirty();
}
void Entity::setLocalPosition(Vec3 p) { localPos_ = p; touch(); }
void Entity::setLocalRotation(Quat q) { localRot_ = q; touch(); }
void Entity::setLocalScale(Vec3 s) { localScale_ = s; touch(); }


// Gives 0 on an axis whose divisor is 0, so a flattened parent does not put infinities or NaN into
// local values.
static Vec3 safeDiv(Vec3 a, Vec3 b) {
    return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0, b.z != 0 ? a.z / b.z : 0};
}

// Undoes recomputeWorld in reverse order: subtract the parent's position, unrotate, then unscale.
// World x = 12 under an unrotated parent at 10 with scale 2 gives local x = 1.
void Entity::setPosition(Vec3 p) {
    if (!parent_) return setLocalPosition(p);
    parent_->updateWorld();
    setLocalPosition(safeDiv(parent_->worldRot_.inverse().rotate(p - parent_->worldPos_), parent_->worldScale_));
}

void Entity::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Entity::transformPoint(Vec3 local) const {
    updateWorld();
    return worldPos_ + worldRot_.rotate(mul(worldScale_, local));
}

Vec3 Entity::inverseTransformPoint(Vec3 world) const {
    updateWorld();
    return safeDiv(worldRot_.inverse().rotate(world - worldPos_), worldScale_);
}

bool Entity::isChildOf(const Entity* a) const {
    for (const Entity* e = parent_; e; e = e->parent_)
        if (e == a) return true;
    return false;
}

void Entity::setParent(Entity* p, bool keepWorld) {
    if (p == parent_) return;
    SF_CHECK(p != this && !(p && p->isChildOf(this)), "an entity cannot become a child of itself or of its own subtree");
    // The world placement has to be read before the links change, because afterwards it would be
    // computed from the new parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else if (attached_) {
        world_->removeFromRoots(this);
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    else if (attached_) world_->roots_.push_back(this);
    if (p && !p->keep_) keep_ = false;  // only top-level entities survive scene loads on their own
    // The local values are the same but the parent differs, so the cached world values of the
    // whole subtree are stale.
    touch();
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        // A world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        if (p) setLocalScale(safeDiv(ws, p->lossyScale()));
        else setLocalScale(ws);
    }
    if (attached_) refreshActive(p ? p->activeInHierarchy_ : true);
}

int Entity::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    SF_CHECK_OR(it != list.end(), "an entity is missing from its parent's children", 0);
    return int(it - list.begin());
}

void Entity::setSiblingIndex(int i) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    SF_CHECK(it != list.end(), "an entity is missing from its parent's children");
    list.erase(it);
    // The range is taken after the erase, so i is the final index. In A, B, C, moving A to 1 gives
    // B, A, C; a negative i means first and a huge one last.
    size_t at = std::clamp<long>(i, 0, long(list.size()));
    list.insert(list.begin() + long(at), this);
}

// An empty path returns this entity, and a missing step returns nullptr. Among children of the
// same name only the first is followed, with no return to try the others.
Entity* Entity::findChild(std::string_view path) const {
    const Entity* e = this;
    while (!path.empty() && e) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Entity* next = nullptr;
        for (Entity* c : e->children_)
            if (c->name == head) { next = c; break; }
        e = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Entity*>(e);
}

void Entity::keepAcrossScenes() {
    if (parent_) return;
    keep_ = true;
    for (Entity* c : children_) c->keep_ = true;
}

void Entity::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (attached_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Brings this subtree's activeInHierarchy in line and runs the callbacks each change calls for:
// creation and enable on the way up, disable (and the end of routines) on the way down.
void Entity::refreshActive(bool parentActive) {
    // An entity being destroyed counts as inactive, so its components get onDisable even though
    // activeSelf_ is still true.
    bool now = parentActive && activeSelf_ && !destroying_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) world_->startsPending_ = true;
        // Iterate by index: a callback may add components to this entity.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroying_) continue;
            if (now) {
                if (!c->created_) {
                    // Set before the call, so that a nested refresh started from onCreate does not
                    // run it a second time.
                    c->created_ = true;
                    c->onCreate();
                }
                // All three are tested again because onCreate may have disabled or destroyed the
                // component or deactivated the entity.
                if (c->enabled_ && activeInHierarchy_ && !c->destroying_) c->onEnable();
            } else {
                // A component that was never created has had no onEnable, so it gets no onDisable
                // either.
                if (c->created_ && c->enabled_) c->onDisable();
                if (c->routines_) world_->scheduler().stopAll(*c);
            }
            if (activeInHierarchy_ != now) return;  // a callback flipped us again; it has handled the rest
        }
    }
    // By index, without a copy (pool spawns must not allocate): a callback that re-parents a
    // child shifts the list, and the re-parented child was refreshed by setParent itself.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

Component* Entity::addComponent(const ClassInfo& cls) {
    components_.push_back(cls.create());
    Component* c = components_.back().get();
    // Must be set before the world hears of the component, since Component::world and
    // isActiveAndEnabled dereference it.
    c->entity_ = this;
    c->frameHooks_ = cls.frameHooks;
    if (cls.frameHooks & kContactHook) hearsContacts_ = true;
    if (attached_) world_->onComponentAdded(c);
    return c;
}

// Compares the addresses of the class records, so only a component of exactly this class matches;
// those being destroyed are passed over.
Component* Entity::getComponent(const ClassInfo& cls) const {
    for (auto& c : components_)
        if (!c->destroying_ && &c->cls() == &cls) return c.get();
    return nullptr;
}

}  // namespace sf
