/*
 * Owns the running game's entities and drives them one frame at a time. A tree is built detached,
 * placed, then attached, which lists its entities, tags and components. The frame passes walk
 * those lists by index, so they may grow during a pass, and removed components leave null slots
 * until the end. Destroying only marks and queues; processDestroys runs the callbacks and frees
 * the memory after the passes. A scene switch comes last, once the frame is marked over.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/check.h"
#include "platform/core/scene_loader.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"

namespace sf {

namespace {
World* g_current = nullptr;
}

// Room for a busy stage from the start (a formation, its shots, a boss's bullets): play seldom
// takes a list to a new peak that regrows it mid-frame.
constexpr size_t kEntityRoom = 4096, kComponentRoom = 8192, kQueueRoom = 256, kTaggedRoom = 64;

World::World() : scheduler_(time_) {
    // Worlds nest: while a second one lives, current() returns it, and its destructor hands the
    // role back to the first.
    previousCurrent_ = g_current;
    g_current = this;
    entities_.reserve(kEntityRoom);
    components_.reserve(kComponentRoom);
    for (auto& list : hooked_) list.reserve(kEntityRoom);
    tagged_.reserve(32);
    for (auto* list : {&destroyQueue_, &destroyBatch_, &treeScratch_, &dyingScratch_}) list->reserve(kQueueRoom);
    componentDestroyQueue_.reserve(kQueueRoom);
    componentDestroyBatch_.reserve(kQueueRoom);
    delayedDestroys_.reserve(kQueueRoom);
}

World::~World() {
    // Tear down without callbacks: the game is over, nothing may run any more.
    for (Entity* e : entities_) delete e;
    entities_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

Entity* World::newDetachedEntity() { return new Entity(*this); }

// For trees that never reached attachTree: the entity list, tag index and component lists are left
// alone, so an attached tree would leave dangling pointers there. No destroy callbacks are called
// from here.
void World::discardDetached(Entity* root) {
    if (!root) return;
    std::vector<Entity*> all{root};
    for (size_t i = 0; i < all.size(); ++i)
        for (Entity* c : all[i]->children_) all.push_back(c);
    // Deepest first: an entity is deleted after everything below it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
}

Entity* World::createEntity(std::string name, Entity* parent) {
    Entity* e = newDetachedEntity();
    e->name = std::move(name);
    attachTree(e, parent);
    return e;
}

// Lists a parent before its children; destroyNow deletes in reverse and relies on that order.
static void collect(Entity* e, std::vector<Entity*>& out) {
    out.push_back(e);
    for (Entity* c : e->children()) collect(c, out);
}

// Makes a detached tree part of the world. The loop over treeScratch_ ends before refreshActive,
// because anything that attaches or destroys another tree refills that same list.
void World::attachTree(Entity* root, Entity* parent) {
    std::vector<Entity*>& all = treeScratch_;
    all.clear();
    collect(root, all);
    for (Entity* e : all) {
        e->attached_ = true;
        e->index_ = entities_.size();
        entities_.push_back(e);
        indexTag(*e);
        for (auto& c : e->components_) track(c.get());
    }
    startsPending_ = true;
    root->parent_ = nullptr;
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
        root->touch();
    } else {
        roots_.push_back(root);
    }
    root->refreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Bit k of frameHooks_ puts the component in hooked_[k], which runUpdates(k) walks: 0 fixedUpdate,
// 1 update, 2 lateUpdate. A value of 6 (binary 110) means update and lateUpdate only.
void World::track(Component* c) {
    components_.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (c->frameHooks_ & (1 << k)) hooked_[k].push_back(c);
}

// Blanks the slots instead of erasing them, so that positions held by a running pass stay right;
// processDestroys squeezes the holes out. frameHooks_ must not have changed since track, or a
// stale pointer stays behind.
void World::untrack(Component* c) {
    auto gone = [this, c](std::vector<Component*>& list) {
        auto it = std::find(list.begin(), list.end(), c);
        if (it == list.end()) return;
        *it = nullptr;
        componentsHaveHoles_ = true;
    };
    gone(components_);
    for (int k = 0; k < 3; ++k)
        if (c->frameHooks_ & (1 << k)) gone(hooked_[k]);
}

// For entities already in the world only: attachTree tracks a detached tree's components itself,
// and they would be listed twice. On an inactive entity creation is left for later, and onStart is
// left to runStarts.
void World::onComponentAdded(Component* c) {
    track(c);
    startsPending_ = true;
    Entity& e = c->entity();
    if (e.activeInHierarchy_) {
        c->created_ = true;
        c->onCreate();
        // Checked after onCreate, which may itself have disabled the component, switched off the
        // entity or asked for a destroy.
        if (c->enabled_ && e.activeInHierarchy_ && !c->destroying_) c->onEnable();
    }
}

// The tree stays detached until the last step, so activity, placement and prepare all take effect
// before the world lists it.
Entity* World::instantiate(const std::string& templatePath, const InstantiateOptions& o) {
    if (!content_) throw ContentError(templatePath + ": no content folder is loaded");
    Entity* e = content_->build(*this, templatePath);
    if (!o.active) e->setActive(false);
    place(e, o.position, o.rotation, o.parent);
    if (o.prepare) {
        try {
            o.prepare(*e);
        } catch (...) {
            // Nothing in the world owns the tree yet, so without this a throwing prepare would
            // leak it.
            discardDetached(e);
            throw;
        }
    }
    attachTree(e, o.parent);
    return e;
}

Entity* World::instantiate(const std::string& templatePath, Entity* parent) {
    InstantiateOptions o;
    o.parent = parent;
    return instantiate(templatePath, o);
}

Entity* World::instantiate(const std::string& templatePath, Vec3 pos, Quat rot, Entity* parent) {
    InstantiateOptions o;
    o.parent = parent;
    o.position = pos;
    o.rotation = rot;
    return instantiate(templatePath, o);
}

// Placed before attaching, so creation callbacks already see the final placement.
void World::place(Entity* e, std::optional<Vec3> pos, std::optional<Quat> rot, Entity* parent) {
    if (!pos && !rot) return;
    if (parent) {
        if (pos) {
            Vec3 s = parent->lossyScale();
            // Undoes the parent's transform: subtract its position, unrotate, divide by its scale.
            // With an unrotated parent at x = 1 and scale 2, a world x of 5 gives local (5 - 1) /
            // 2 = 2. A zero scale cannot be divided by, so that axis becomes 0.
            Vec3 d = parent->rotation().inverse().rotate(*pos - parent->position());
            e->localPos_ = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
        }
        if (rot) e->localRot_ = parent->rotation().inverse() * *rot;
    } else {
        if (pos) e->localPos_ = *pos;
        if (rot) e->localRot_ = *rot;
    }
    e->touch();
}

using Pairs = std::vector<std::pair<Component*, const Component*>>;

// Copies the structure: names, tags, placement, activity, and components with their enabled flag.
// Field values wait; map records which copy stands for which original, and pairs lists the
// components still to fill. Components being destroyed are left out of both.
static Entity* cloneTree(const std::function<Entity*()>& newEntity, const Entity& src, RemapCtx& map, Pairs& pairs) {
    Entity* e = newEntity();
    e->name = src.name;
    e->tag = src.tag;
    e->setActive(src.activeSelf());
    e->setLocalPosition(src.localPosition());
    e->setLocalRotation(src.localRotation());
    e->setLocalScale(src.localScale());
    map.map[&src] = e;
    for (auto& c : src.components()) {
        if (c->isDestroying()) continue;
        Component* copy = e->addComponent(c->cls());
        copy->setEnabled(c->enabled());
        map.map[c.get()] = copy;
        pairs.push_back({copy, c.get()});
    }
    for (Entity* ch : src.children()) {
        Entity* cc = cloneTree(newEntity, *ch, map, pairs);
        cc->setParent(e, false);
    }
    return e;
}

// Clones an existing entity. pos and rot are world values that replace the root's copied
// placement; its scale and everything below keep the original's local values.
Entity* World::instantiate(const Entity& original, Vec3 pos, Quat rot, Entity* parent) {
    RemapCtx map;
    Pairs pairs;
    Entity* e = cloneTree([this] { return newDetachedEntity(); }, original, map, pairs);
    // Fields are copied once every copy exists, so references inside the tree can be remapped.
    for (auto& [dst, src] : pairs) {
        const ClassInfo& cls = src->cls();
        void* d = cls.self(dst);
        const void* s = cls.self(const_cast<Component*>(src));
        for (auto& f : cls.fields) f.copy(d, s, map);
    }
    place(e, pos, rot, parent);
    attachTree(e, parent);
    return e;
}

// Null and entities already marked are ignored, so a repeated destroy is queued once. A delay
// counts game time: 2 seconds asked for at time 10 fall due at 12, and a timeScale of 0 holds them
// off. Until then the entity runs on unmarked.
void World::destroy(Entity* e, double delay) {
    if (!e || e->destroying_) return;
    SF_CHECK(e->attached_ && e->world_ == this, "only an entity in this world can be destroyed");
    if (delay > 0) {
        delayedDestroys_.push_back({e, time_.time + delay});
        return;
    }
    // Updates stop at once; callbacks and removal wait for the end of the frame.
    std::vector<Entity*>& all = treeScratch_;
    all.clear();
    collect(e, all);
    for (Entity* x : all) {
        // Marking the whole tree also keeps a later destroy of a child from queueing it again
        // behind its parent, which would already have deleted it.
        x->destroying_ = true;
        for (auto& c : x->components_) c->destroying_ = true;
    }
    destroyQueue_.push_back(e);
}

void World::destroy(Component* c) {
    if (!c || c->destroying_) return;
    SF_CHECK(c->entity_->attached_ && c->entity_->world_ == this, "only a component in this world can be destroyed");
    c->destroying_ = true;
    componentDestroyQueue_.push_back(c);
}

void World::removeFromRoots(Entity* e) {
    auto it = std::find(roots_.begin(), roots_.end(), e);
    if (it != roots_.end()) roots_.erase(it);
}

// --- searches ----------------------------------------------------------------------------

const SmallList<Entity*>* World::taggedWith(std::string_view tag) const {
    for (const Tagged& t : tagged_)
        if (std::string_view(t.tag) == tag) return &t.entities;
    return nullptr;
}

// Files the entity under its current tag; untagged ones are left out. Lists are kept when emptied,
// so a returning tag reuses its room.
void World::indexTag(Entity& e) {
    if (e.tag.empty()) return;
    for (Tagged& t : tagged_)
        if (t.tag == e.tag.str()) return t.entities.push_back(&e);
    Tagged& t = tagged_.emplace_back(Tagged{e.tag.str(), {}});
    t.entities.reserve(kTaggedRoom);
    t.entities.push_back(&e);
}

// Must see the same tag indexTag saw, or the checks fail. The last entry fills the gap, so a tag
// list has no dependable order and searches go by index_.
void World::unindexTag(Entity& e) {
    if (e.tag.empty()) return;
    for (Tagged& t : tagged_) {
        if (t.tag != e.tag.str()) continue;
        auto it = std::find(t.entities.begin(), t.entities.end(), &e);
        SF_CHECK(it != t.entities.end(), "a tagged entity is missing from the tag index");
        *it = t.entities.back();
        t.entities.pop_back();
        return;
    }
    SF_CHECK(false, "a tagged entity's tag is missing from the tag index");
}

Entity* World::findWithTag(std::string_view tag) const {
    if (tag.empty()) {  // untagged entities are under no tag: they are walked to
        for (Entity* e : entities_)
            if (e->activeInHierarchy_ && e->tag.empty()) return e;
        return nullptr;
    }
    Entity* first = nullptr;
    // The lowest index_ wins, which matches walking entities_ from the front.
    if (const auto* list = taggedWith(tag))
        for (Entity* e : *list)
            if (e->activeInHierarchy_ && (!first || e->index_ < first->index_)) first = e;
    return first;
}

bool World::anyWithTag(std::string_view tag) const {
    if (tag.empty()) return findWithTag(tag) != nullptr;
    if (const auto* list = taggedWith(tag))
        for (Entity* e : *list)
            if (e->activeInHierarchy_) return true;
    return false;
}

bool World::anyWithTags(std::span<const std::string_view> tags) const {
    return std::any_of(tags.begin(), tags.end(), [this](std::string_view t) { return anyWithTag(t); });
}

// Appends to out without clearing it and sorts only the part it added, so earlier contents keep
// their places.
void World::findAllWithTag(std::string_view tag, std::vector<Entity*>& out) const {
    if (tag.empty()) {
        for (Entity* e : entities_)
            if (e->activeInHierarchy_ && e->tag.empty()) out.push_back(e);
        return;
    }
    const size_t from = out.size();
    if (const auto* list = taggedWith(tag)) {
        // The caller's list takes the index's room: it regrows only when the index does.
        if (out.capacity() < from + list->size()) out.reserve(from + list->capacity());
        for (Entity* e : *list)
            if (e->activeInHierarchy_) out.push_back(e);
    }
    std::sort(out.begin() + long(from), out.end(), [](const Entity* a, const Entity* b) { return a->index_ < b->index_; });
}

void World::findAllWithTags(std::span<const std::string_view> tags, std::span<std::vector<Entity*>* const> out) const {
    SF_CHECK(out.size() == tags.size(), "findAllWithTags: one list for each tag");
    for (size_t i = 0; i < tags.size(); ++i) findAllWithTag(tags[i], *out[i]);
}

// The first segment may name an entity at any depth, not just a root. For "ship/Shield" each
// active "ship" is tried until findChild gives an active entity for "Shield".
Entity* World::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Entity* e : entities_) {
        if (!e->activeInHierarchy_ || e->name != head) continue;
        if (slash == std::string_view::npos) return e;
        Entity* c = e->findChild(path.substr(slash + 1));
        if (c && c->activeInHierarchy_) return c;
    }
    return nullptr;
}

// --- frame loop --------------------------------------------------------------------------

void World::runStarts() {
    if (!startsPending_) return;
    startsPending_ = false;  // what a start below makes ready sets it again
    // Components added by an onStart wait for a later call. One skipped as disabled or inactive is
    // looked at again only after startsPending_ is set once more.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || c->started_ || !c->created_ || c->destroying_ || !c->enabled_) continue;
        if (!c->entity_->activeInHierarchy_) continue;
        c->started_ = true;
        c->onStart();
    }
}

void World::runUpdates(int which) {
    const std::vector<Component*>& list = hooked_[which];
    size_t n = list.size();  // components added during the pass wait for the next one
    // By index, because a callback can add components and regrow the list. A null slot is a
    // component untracked since the last compaction.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        if (!c->started_ || c->destroying_ || !c->enabled_ || !c->entity_->activeInHierarchy_) continue;
        if (which == 0) c->fixedUpdate();
        else if (which == 1) c->update();
        else c->lateUpdate();
    }
}

void World::frame(double realDt) {
    // Its passes hold positions in the lists of entities, components and systems.
    SF_CHECK(!inFrame_, "a frame cannot run inside another");
    inFrame_ = true;
    // Clears the flag even when a callback or system throws; otherwise the next frame would fail
    // the check above.
    struct Leave {
        bool& inFrame;
        ~Leave() { inFrame = false; }
    } leave{inFrame_};
    if (realDt < 0) realDt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = realDt;
    time_.realtime += realDt;
    // With realDt 1 and timeScale 0.5, game time moves 0.25 * 0.5 = 0.125 while realtime moves the
    // full second.
    time_.deltaTime = std::min(realDt, 0.25) * time_.timeScale;  // a long stall is not a jump
    time_.time += time_.deltaTime;
    trace::setClock(time_.time, time_.frameCount);

    for (System* s : systems_) s->run(Stage::Input, realDt);

    // What routines, delayed calls or late updates made last frame starts before a step can
    // move it or a contact can reach it.
    runStarts();
    fixedAccum_ += time_.deltaTime;
    double frameDt = time_.deltaTime;
    int steps = 0;
    // Fixed steps eat the accumulated game time in slices of 0.02 and carry the rest over: two
    // frames of 0.015 give no step, then one step with 0.01 left. The 1e-9 lets a step through
    // when rounding leaves the sum a hair short.
    while (fixedAccum_ >= Time::kFixedStep - 1e-9 && steps < 10) {
        if (steps > 0) runStarts();  // made by the previous step
        fixedAccum_ -= Time::kFixedStep;
        ++steps;
        time_.fixedTime += Time::kFixedStep;
        time_.inFixedStep = true;
        time_.deltaTime = Time::kFixedStep;
        runUpdates(0);
        for (System* s : systems_) s->run(Stage::FixedStep, Time::kFixedStep);
        time_.inFixedStep = false;
    }
    // At the cap the backlog is dropped, so a slow frame does not burden the next: 0.25 takes ten
    // steps and the remaining 0.05 is forgotten.
    if (steps == 10) fixedAccum_ = 0;
    time_.deltaTime = frameDt;

    runStarts();
    runUpdates(1);
    // Waits and delayed calls run between update and lateUpdate, so late updates see what they
    // changed.
    scheduler_.resumeFrameWaits();
    scheduler_.runDelayedCalls();
    for (System* s : systems_) s->run(Stage::Tweens, time_.deltaTime);
    runUpdates(2);
    runStarts();  // made during this frame's updates: its first visibility is not lost
    for (System* s : systems_) s->run(Stage::Visibility, time_.deltaTime);
    for (System* s : systems_) s->run(Stage::Render, time_.deltaTime);
    scheduler_.resumeEndOfFrame();
    for (System* s : systems_) s->run(Stage::EndOfFrame, time_.deltaTime);

    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (time_.time >= delayedDestroys_[i].due) {
            Entity* e = delayedDestroys_[i].e.get();
            // i stays put after the erase, because the next entry has slid into this slot.
            delayedDestroys_.erase(delayedDestroys_.begin() + long(i));
            destroy(e);
        } else {
            ++i;
        }
    }
    processDestroys();
    inFrame_ = false;  // the passes are over: the scene may switch
    advanceAsyncLoad();
    if (!pendingScene_.empty()) switchScene();
}

void World::processDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is queued.
    // The batches swap buffers with the queues, so both keep their capacity from frame to frame.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Components go first: deleting an entity takes its components along, which would leave
        // one in this batch dangling. After the swap, callbacks that destroy more fill the queue,
        // not the batch being walked.
        componentDestroyBatch_.swap(componentDestroyQueue_);
        for (Component* c : componentDestroyBatch_) destroyComponentNow(c);
        componentDestroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        for (Entity* e : destroyBatch_) destroyNow(e);
        destroyBatch_.clear();
    }
    if (componentsHaveHoles_) {
        auto compact = [](std::vector<Component*>& v) { v.erase(std::remove(v.begin(), v.end(), nullptr), v.end()); };
        compact(components_);
        for (auto& list : hooked_) compact(list);
        componentsHaveHoles_ = false;
    }
}

void World::destroyComponentNow(Component* c) {
    Entity* e = c->entity_;
    // A component that never got onCreate gets no onDisable or onDestroy either.
    if (c->created_) {
        if (c->enabled_ && e->activeInHierarchy_) c->onDisable();
        c->onDestroy();
    }
    scheduler_.stopAll(*c);
    scheduler_.cancelInvokes(*c);
    untrack(c);
    auto& list = e->components_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) { list.erase(list.begin() + long(i)); break; }
}

// Runs onDisable over the whole tree, then onDestroy, and only then unlinks and deletes, so
// callbacks find the tree still linked. It has its own scratch list because a callback that calls
// destroy refills treeScratch_.
void World::destroyNow(Entity* root) {
    std::vector<Entity*>& all = dyingScratch_;
    all.clear();
    collect(root, all);
    for (Entity* e : all) {
        for (auto& c : e->components_) {
            if (c->created_ && c->enabled_ && e->activeInHierarchy_) c->onDisable();
        }
    }
    for (Entity* e : all)
        for (auto& c : e->components_)
            if (c->created_) c->onDestroy();
    if (root->parent_) {
        auto& sib = root->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), root));
    } else {
        removeFromRoots(root);
    }
    for (Entity* e : all) {
        for (auto& c : e->components_) {
            scheduler_.stopAll(*c);
            scheduler_.cancelInvokes(*c);
            untrack(c.get());
        }
        unindexTag(*e);
        // Swap-remove from the entity list, keeping indices right.
        size_t i = e->index_;
        // With entries A, B, C, D, removing B gives A, D, C, and D's index_ becomes 1. The last
        // entry is copied onto itself and the pop does the work.
        entities_[i] = entities_.back();
        entities_[i]->index_ = i;
        entities_.pop_back();
    }
    // Deepest first: an entity is deleted after everything below it.
    for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
}

// --- scenes ------------------------------------------------------------------------------

void World::loadScene(const std::string& name) { pendingScene_ = name; }

// The world owns the returned object: another call replaces it, and it is freed once the new scene
// is open, so a kept pointer does not outlive that.
SceneLoad* World::loadSceneAsync(const std::string& name) {
    asyncLoad_ = std::make_unique<SceneLoad>();
    asyncLoad_->name_ = name;
    return asyncLoad_.get();
}

void World::advanceAsyncLoad() {
    if (!asyncLoad_ || asyncLoad_->done_) return;
    SceneLoad& l = *asyncLoad_;
    // Stage by stage over several frames: read and check the scene, then switch.
    switch (l.stage_++) {
        // One stage a frame: progress reads 0.1, 0.6, 0.9, then 1. The fourth frame also switches,
        // as frame() looks at pendingScene_ right after.
        case 0: l.progress_ = 0.1f; break;
        case 1:
            if (!content_) throw ContentError(l.name_ + ": no content folder is loaded");
            content_->checkScene(l.name_);
            l.progress_ = 0.6f;
            break;
        case 2: l.progress_ = 0.9f; break;
        default:
            l.progress_ = 1.0f;
            l.done_ = true;
            pendingScene_ = l.name_;
            break;
    }
}

void World::switchScene() {
    // Taken out first, so a loadScene called by the callbacks below stays pending for the next
    // frame instead of being cleared.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    std::vector<Entity*> doomed;
    for (Entity* e : roots_)
        if (!e->keep_) doomed.push_back(e);
    for (Entity* e : doomed) destroy(e);
    // The old scene's destroy callbacks finish before the new one is built. Roots marked keep_
    // stay, with their children.
    processDestroys();
    openScene(name);
    if (asyncLoad_ && asyncLoad_->done_) asyncLoad_.reset();
}

void World::openScene(const std::string& name) {
    SF_CHECK(!inFrame_, "a scene opens between frames: loadScene switches at the end of this one");
    if (!content_) throw ContentError("scenes/" + name + ".json: no content folder is loaded");
    sceneName_ = name;
    trace::emit({{"ev", "scene"}, {"name", name}});
    log::info("scene: " + name);
    content_->loadScene(*this, name);
}

// --- application events ------------------------------------------------------------------

void World::eachActive(const std::function<void(Component*)>& f) {
    // Disabled components are told too, since enabled_ is not checked. Components added by a
    // callback miss the current event.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->created_ && !c->destroying_ && c->entity_->activeInHierarchy_) f(c);
    }
}

void World::broadcastPause(bool p) { eachActive([&](Component* c) { c->onApplicationPause(p); }); }
void World::broadcastFocus(bool f) { eachActive([&](Component* c) { c->onApplicationFocus(f); }); }
void World::broadcastQuit() { eachActive([&](Component* c) { c->onApplicationQuit(); }); }

}  // namespace sf
