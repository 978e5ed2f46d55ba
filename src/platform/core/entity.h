#pragma once
// An Entity: name, tag, active flag, a transform in a parent/child hierarchy, and components.
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/free_lists.h"
#include "platform/math/math.h"

namespace sf {

class World;
class Entity;

// An entity's tag, a string whose changes the world's tag index follows: a search by tag goes
// over the entities with that tag, not over every entity.
class EntityTag {
public:
    explicit EntityTag(Entity& owner) : owner_(owner) {}
    EntityTag(const EntityTag&) = delete;
    EntityTag& operator=(const EntityTag& other) { return *this = std::string_view(other.value_); }
    EntityTag& operator=(std::string_view tag);
    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    operator std::string_view() const { return value_; }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const EntityTag& a, std::string_view b) { return std::string_view(a.value_) == b; }
    friend std::ostream& operator<<(std::ostream& out, const EntityTag& t);

private:
    Entity& owner_;
    std::string value_;
};

class Entity : public Object {
public:
    SharedText name;
    EntityTag tag{*this};

    World& world() const { return *world_; }

    // --- activation ------------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    bool isDestroying() const { return destroying_; }
    // Survive scene loads (only top-level entities can).
    void keepAcrossScenes();
    bool keptAcrossScenes() const { return keep_; }

    // --- transform -------------------------------------------------------------------------
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q);
    Vec3 localEulerAngles() const { return localRot_.toEuler(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // Inline: read for every entity by several passes a frame, and almost always up to date.
    Vec3 position() const { updateWorld(); return worldPos_; }
    void setPosition(Vec3 p);
    Quat rotation() const { updateWorld(); return worldRot_; }
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    Vec3 lossyScale() const { updateWorld(); return worldScale_; }
    void translate(Vec3 d) { setPosition(position() + d); }

    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // --- hierarchy -------------------------------------------------------------------------
    Entity* parent() const { return parent_; }
    // keepWorld: keep the world placement (local values change) or keep the local values.
    void setParent(Entity* p, bool keepWorld = true);
    const SmallList<Entity*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Entity* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    // Among the parent's children, or among the top-level entities.
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A descendant by name path "a/b/c" (inactive ones too).
    Entity* findChild(std::string_view path) const;
    bool isChildOf(const Entity* ancestor) const;

    // --- components ------------------------------------------------------------------------
    const SmallList<std::unique_ptr<Component>>& components() const { return components_; }
    Component* addComponent(const ClassInfo& cls);
    template <class T>
    T* addComponent() { return static_cast<T*>(addComponent(T::classInfo())); }
    Component* getComponent(const ClassInfo& cls) const;
    // Whether a component with trigger callbacks of its own was ever added; never cleared.
    bool hearsContacts() const { return hearsContacts_; }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Entity* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents(out);
        for (Entity* ch : children_) ch->getComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Entity* e = this; e; e = e->parent_)
            if (auto* t = e->getComponent<T>()) return t;
        return nullptr;
    }

    ~Entity() override;

private:
    friend class World;
    friend class Component;
    friend class EntityTag;
    explicit Entity(World& w) : world_(&w) {}
    void markDirty();
    void touch();  // own local values changed
    void updateWorld() const {
        if (dirty_) recomputeWorld();
    }
    void recomputeWorld() const;
    void refreshActive(bool parentActive);

    World* world_;
    Entity* parent_ = nullptr;
    SmallList<Entity*> children_;
    SmallList<std::unique_ptr<Component>> components_;
    Vec3 localPos_{}, localScale_{1, 1, 1};
    Quat localRot_{};
    mutable Vec3 worldPos_{}, worldScale_{1, 1, 1};
    mutable Quat worldRot_{};
    mutable bool dirty_ = true;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool keep_ = false;
    bool hearsContacts_ = false;
    bool attached_ = false;  // part of the world (its creation callbacks may run)
    size_t index_ = 0;       // in World::entities_
};

template <class T>
T* Component::getComponent() const {
    return entity_->getComponent<T>();
}

}  // namespace sf
