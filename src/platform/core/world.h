#pragma once
// The World holds the live entities of the running scene (and those kept across scenes), runs
// the frame loop in its fixed order, and owns deferred destruction and scene switches.
//
// Frame order: input -> first-frame callbacks due -> fixed steps (fixed update, then systems:
// fixed tweens, physics, trigger callbacks; first-frame callbacks due between steps) ->
// first-frame callbacks due -> update -> routines and delayed calls -> tweens -> late update ->
// first-frame callbacks due -> visibility -> render -> end-of-frame waits -> deferred destroys,
// scene switch. A component hears no fixed update, contact or visibility before its first frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/entity.h"
#include "platform/routines/scheduler.h"
#include "platform/core/time.h"

namespace sf {

class SceneLoader;

namespace detail {
// Each service type's slot in a world's service table, numbered on first use: a lookup is an
// index, where hashing the type's name was a visible part of every frame.
inline size_t nextServiceSlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
size_t serviceSlot() {
    static const size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

enum class Stage { Input, FixedStep, Tweens, Visibility, Render, EndOfFrame };

// An engine service driven by the frame loop (tweens, physics, rendering, audio, input).
class System {
public:
    virtual ~System() = default;
    virtual void run(Stage stage, double dt) = 0;
};

// A scene being loaded in the background; progress runs from 0 to 1 over several frames.
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& scene() const { return name_; }

private:
    friend class World;
    std::string name_;
    float progress_ = 0;
    int stage_ = 0;
    bool done_ = false;
};

// How a template's tree enters the world.
struct InstantiateOptions {
    Entity* parent = nullptr;  // null: top-level
    // False: the tree enters inactive, and none of its callbacks run until it is activated.
    bool active = true;
    // World placement; each left unset keeps the template's own value, local to the parent.
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    // Runs on the built tree after the placement above, before it enters the world and before
    // anything in it has run: it sees the template's own values and may change them or add
    // components (the tree is not in the world yet: no destroying, no re-parenting outside it).
    std::function<void(Entity&)> prepare;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the running game uses (the latest constructed, until it dies).
    static World* current();

    // --- entities --------------------------------------------------------------------------
    // A new active, empty entity (top-level when parent is null).
    Entity* createEntity(std::string name, Entity* parent = nullptr);
    // From a template under content/templates (path without ".json"); throws ContentError.
    Entity* instantiate(const std::string& templatePath, const InstantiateOptions& options);
    // The template's own placement under the parent, or the given world position and rotation.
    Entity* instantiate(const std::string& templatePath, Entity* parent = nullptr);
    Entity* instantiate(const std::string& templatePath, Vec3 pos, Quat rot, Entity* parent = nullptr);
    // A copy of a live entity tree; references inside the tree point at the copies.
    Entity* instantiate(const Entity& original, Vec3 pos, Quat rot, Entity* parent = nullptr);
    // Deferred to the end of the frame (or `delay` game seconds later).
    void destroy(Entity* e, double delay = 0);
    void destroy(Component* c);

    const SmallList<Entity*>& topLevel() const { return roots_; }
    size_t entityCount() const { return entities_.size(); }

    // Searches see active entities only. Those by tag find in the order of a walk over every
    // entity, and cost what the entities with that tag number.
    Entity* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<Entity*>& out) const;
    // Several tags at once: out[i] gets what findAllWithTag(tags[i], *out[i]) would add.
    void findAllWithTags(std::span<const std::string_view> tags, std::span<std::vector<Entity*>* const> out) const;
    bool anyWithTag(std::string_view tag) const;
    // Whether an active entity has any of the tags.
    bool anyWithTags(std::span<const std::string_view> tags) const;
    Entity* find(std::string_view nameOrPath) const;
    template <class T>
    T* findObjectOfType() const {
        for (Entity* e : entities_)
            if (e->activeInHierarchy_ && !e->destroying_)
                if (T* t = e->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void findObjectsOfType(std::vector<T*>& out) const {
        for (Entity* e : entities_)
            if (e->activeInHierarchy_ && !e->destroying_) e->getComponents(out);
    }

    // --- time and frames -------------------------------------------------------------------
    const Time& time() const { return time_; }
    void setTimeScale(double s) { time_.timeScale = s < 0 ? 0 : s; }
    void frame(double realDt);
    Scheduler& scheduler() { return scheduler_; }

    // The systems every stage runs, in this order (not owned: the engine sets its one list).
    void setSystems(std::vector<System*> systems) { systems_ = std::move(systems); }

    // Engine services by type (renderer, audio, prefs, input...), not owned.
    template <class T>
    void setService(T* s) {
        const size_t slot = detail::serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = s;
    }
    template <class T>
    T* service() const {
        const size_t slot = detail::serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // --- content and scenes ----------------------------------------------------------------
    void setContent(SceneLoader* c) { content_ = c; }
    SceneLoader* content() const { return content_; }
    // Switch at the end of this frame.
    void loadScene(const std::string& name);
    // Load in the background; switches once progress reaches 1.
    SceneLoad* loadSceneAsync(const std::string& name);
    const std::string& activeScene() const { return sceneName_; }
    bool sceneSwitchPending() const { return !pendingScene_.empty() || asyncLoad_; }
    // Load a scene right now, from outside the frame loop (start-up, tests).
    void openScene(const std::string& name);

    // Application events, to every active component.
    void broadcastPause(bool paused);
    void broadcastFocus(bool focused);
    void broadcastQuit();

private:
    friend class Entity;
    friend class EntityTag;
    friend class Component;
    friend class SceneLoader;
    void attachTree(Entity* root, Entity* parent);  // runs creation/enable callbacks
    Entity* newDetachedEntity();
    // Deletes a tree that was never attached (a build that failed half-way), without callbacks.
    void discardDetached(Entity* root);
    void onComponentAdded(Component* c);
    void runUpdates(int which);
    void runStarts();
    void processDestroys();
    void destroyNow(Entity* e);
    void destroyComponentNow(Component* c);
    void switchScene();
    void advanceAsyncLoad();
    void removeFromRoots(Entity* e);
    void eachActive(const std::function<void(Component*)>& f);
    void place(Entity* e, std::optional<Vec3> pos, std::optional<Quat> rot, Entity* parent);

    Time time_;
    double fixedAccum_ = 0;
    Scheduler scheduler_;
    std::vector<Entity*> entities_;
    SmallList<Entity*> roots_;
    // The attached entities under each tag in use, in no order (searches sort by index_); an
    // untagged entity is under none.
    // A tag first used in play takes its list's room from the free lists.
    struct Tagged {
        std::string tag;
        SmallList<Entity*> entities;
    };
    std::vector<Tagged> tagged_;
    const SmallList<Entity*>* taggedWith(std::string_view tag) const;
    void indexTag(Entity& e);
    void unindexTag(Entity& e);
    std::vector<Component*> components_;  // creation order; null while awaiting compaction
    // Those with a fixed update, an update, a late update of their own, likewise: the frame
    // passes only over them.
    std::vector<Component*> hooked_[3];
    void track(Component* c);
    void untrack(Component* c);
    bool componentsHaveHoles_ = false;
    // Something may have become ready to start (added, enabled, activated) since the last
    // look: most calls find nothing new, and the scan passes every component.
    bool startsPending_ = true;
    std::vector<Entity*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Entity*> destroyBatch_;              // the queues' contents while processed
    std::vector<Component*> componentDestroyBatch_;
    // Reused lists of a tree's entities, so spawning and destroying allocate nothing once warm.
    // treeScratch_ serves attachTree and destroy, which run no callbacks while they hold it;
    // dyingScratch_ serves destroyNow, whose callbacks may spawn or destroy more.
    std::vector<Entity*> treeScratch_;
    std::vector<Entity*> dyingScratch_;
    struct Delayed { Ref<Entity> e; double due; };
    std::vector<Delayed> delayedDestroys_;
    std::vector<System*> systems_;
    std::vector<void*> services_;  // by detail::serviceSlot
    SceneLoader* content_ = nullptr;
    bool inFrame_ = false;  // while frame() runs its passes
    std::string sceneName_;
    std::string pendingScene_;
    std::unique_ptr<SceneLoad> asyncLoad_;
    World* previousCurrent_ = nullptr;
};

}  // namespace sf
