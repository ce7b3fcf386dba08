/*
 * Holds a scene's object tree and fires the hooks that go with parts of it waking, switching on or
 * off, and being destroyed. Hooks may change the tree at will, so a subtree is first listed, then
 * held through weak Refs that are tested again before each call. The awoken and enableNotified
 * marks pair each onDisable with an earlier onEnable and keep onDestroy from components that never
 * woke. scheduleDestroy only queues; flushDestroyed and teardown do the removal through
 * destroyNow.
 */
#include "engine/core/scene.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/detail/object_access.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {

Scene::Scene(std::string name)
    : name_(std::move(name)), container_(ObjectAccess::makeContainer(this)) {}

// After teardown runtime_ is null and the scheduler is skipped; routines are stopped here only for
// a scene destroyed while live.
Scene::~Scene() {
    // Components may hold routines; end them before the objects go.
    if (Scheduler* s = scheduler())
        s->stopAllOf(components());
    container_.reset();
}

Object& Scene::createObject(std::string name, Object* parent) {
    Object& p = parent ? *parent : *container_;
    return p.createChild(std::move(name));
}

std::size_t Scene::rootCount() const {
    return container_->childCount();
}

Object& Scene::root(std::size_t index) const {
    return container_->child(index);
}

Object* Scene::find(std::string_view path) const {
    return container_->find(path);
}

// Lists a parent's components before its children's, inactive ones included; this is the order in
// which hooks run.
void Scene::collect(Object& o, std::vector<Component*>& out) const {
    for (auto& c : ObjectAccess::components(o))
        out.push_back(c.get());
    for (auto& child : ObjectAccess::children(o))
        collect(*child, out);
}

// The result is the cache itself, rewritten by the first call after a tree change, so callers that
// run hooks copy it first.
const std::vector<Component*>& Scene::components() {
    if (structureDirty_) {
        components_.clear();
        collect(*container_, components_);
        structureDirty_ = false;
    }
    return components_;
}

Scene::Walk::Walk(Scene& s) : scene(s) {
    // There is one walkList_ per scene, and a nested walk would overwrite the outer one's list.
    if (scene.walking_)
        throw std::logic_error("scene '" + scene.name_ + "' is already being walked");
    scene.walkList_ = scene.components();
    scene.walking_ = true;
}

Scene::Walk::~Walk() {
    scene.walking_ = false;
    scene.walkList_.clear();
}

Scheduler* Scene::scheduler() const {
    return runtime_ ? &runtime_->scheduler() : nullptr;
}

void Scene::goLive(Runtime& runtime) {
    if (runtime_ == &runtime)
        return;
    if (runtime_)
        throw std::logic_error("scene '" + name_ + "' is already live in another runtime");
    // Must be set before activation, since activateSubtree does nothing in a scene that is not
    // live.
    runtime_ = &runtime;
    // The whole scene at once: every awake before any onEnable, across top-level objects too.
    activateSubtree(*container_);
}

namespace {
// Stops at an inactive object, because nothing below it can be active in the hierarchy. Disabled
// components are listed too: they still get awake, only not onEnable.
void collectActive(Object& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy() || o.destroyPending())
        return;
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        out.push_back(&o.componentAt(i));
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectActive(o.child(i), out);
}
// Takes inactive objects as well, since their components may have woken earlier and still be owed
// an onDestroy.
void collectAll(Object& o, std::vector<Component*>& out) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        out.push_back(&o.componentAt(i));
    for (std::size_t i = 0; i < o.childCount(); ++i)
        collectAll(o.child(i), out);
}
} // namespace

void Scene::activateSubtree(Object& o) {
    if (!live())
        return;
    std::vector<Component*> list;
    collectActive(o, list);
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    // Every awake of the subtree before any onEnable, so that onEnable can rely on what the
    // others' awake set up (singletons registering themselves, for example).
    for (auto& r : refs) {
        Component* c = r.tryGet();
        // Tested at the moment of the call, as an earlier awake may have destroyed this component
        // or switched its object off.
        if (!c || ObjectAccess::awoken(*c) || !c->object().activeInHierarchy())
            continue;
        // Marked before the hook, so an awake that sets off another activation of this subtree
        // does not wake the component twice.
        ObjectAccess::awoken(*c) = true;
        guardedHook(*c, "awake", [&] { c->awake(); });
    }
    for (auto& r : refs) {
        Component* c = r.tryGet();
        if (!c || !ObjectAccess::awoken(*c) || ObjectAccess::enableNotified(*c) ||
            !ObjectAccess::enabled(*c) || !c->object().activeInHierarchy() || c->destroyPending())
            continue;
        ObjectAccess::enableNotified(*c) = true;
        guardedHook(*c, "onEnable", [&] { c->onEnable(); });
    }
}

namespace {
/// Ends the routines of those still alive, among them ones that an onDisable or onDestroy just
/// started (the object is still active while those hooks run, so starting one is allowed).
void stopRoutinesOf(Scheduler* scheduler, const std::vector<Ref<Component>>& refs) {
    // Spares building the list when no routine is running.
    if (!scheduler || scheduler->count() == 0)
        return;
    std::vector<Component*> alive;
    alive.reserve(refs.size());
    // The hooks may have freed some components, and stopAllOf takes raw pointers, so only those
    // still alive are passed.
    for (const auto& r : refs)
        if (Component* c = r.tryGet())
            alive.push_back(c);
    scheduler->stopAllOf(alive);
}
} // namespace

void Scene::deactivateSubtree(Object& o) {
    std::vector<Component*> list;
    collectAll(o, list);
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    // Comes before any hook, while the raw pointers in list still hold; destroying the routines
    // runs their locals' destructors.
    if (Scheduler* s = scheduler())
        s->stopAllOf(list);
    for (auto& r : refs) {
        Component* c = r.tryGet();
        if (!c)
            continue;
        if (ObjectAccess::enableNotified(*c)) {
            // Cleared before the hook, so an onDisable that deactivates the subtree again is not
            // called twice.
            ObjectAccess::enableNotified(*c) = false;
            guardedHook(*c, "onDisable", [&] { c->onDisable(); });
        }
    }
    stopRoutinesOf(scheduler(), refs);
}

void Scene::leave(Object& o) {
    deactivateSubtree(o);
    if (!walking_)
        return;
    // Collected after deactivation, because the onDisable hooks may have changed the subtree.
    std::vector<Component*> leaving;
    collectAll(o, leaving);
    if (leaving.empty())
        return;
    const std::unordered_set<const Component*> set(leaving.begin(), leaving.end());
    // Entries are nulled, not erased, to keep the walk's index true. With [A, B, C, D] and C being
    // visited, striking A and D leaves [null, B, C, null]; the walk goes on to index 3 and skips
    // it.
    for (Component*& c : walkList_)
        if (c && set.count(c))
            c = nullptr;
}

void Scene::scheduleDestroy(Object& o) {
    // An object is queued once, however often its destruction is asked for.
    if (o.destroyPending())
        return;
    ObjectAccess::markPending(o);
    pendingObjects_.emplace_back(&o);
}

void Scene::scheduleDestroy(Component& c) {
    if (c.destroyPending())
        return;
    pendingComponents_.emplace_back(&c);
    ObjectAccess::markPending(c);
}

void Scene::destroyNow(Object& o) {
    std::vector<Component*> list;
    collectAll(o, list);
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    if (Scheduler* s = scheduler())
        s->stopAllOf(list);
    // Through handles: a hook may destroy (or move away and destroy) another of the list.
    for (auto& r : refs) {
        Component* c = r.tryGet();
        if (c && ObjectAccess::enableNotified(*c)) {
            ObjectAccess::enableNotified(*c) = false;
            guardedHook(*c, "onDisable", [&] { c->onDisable(); });
        }
    }
    // A second loop, so every onDisable of the subtree has run before the first onDestroy.
    for (auto& r : refs)
        if (Component* c = r.tryGet(); c && ObjectAccess::awoken(*c))
            guardedHook(*c, "onDestroy", [&] { c->onDestroy(); });
    stopRoutinesOf(scheduler(), refs);
    ObjectAccess::kill(o);
    // Ownership leaves the tree before anything is freed, and the component list is marked stale
    // before the reset, so a destructor that asks for components() gets a list without this
    // subtree.
    auto owned = ObjectAccess::detach(o);
    markStructureChanged();
    owned.reset();
}

void Scene::destroyNow(Component& c) {
    // Stopped ahead of the hooks, so no routine of the component is left suspended when onDisable
    // runs.
    if (Scheduler* s = scheduler())
        s->stopAll(c);
    if (ObjectAccess::enableNotified(c)) {
        ObjectAccess::enableNotified(c) = false;
        guardedHook(c, "onDisable", [&] { c.onDisable(); });
    }
    if (ObjectAccess::awoken(c))
        guardedHook(c, "onDestroy", [&] { c.onDestroy(); });
    if (Scheduler* s = scheduler())
        s->stopAll(c); // one its hooks started
    auto& list = ObjectAccess::components(c.object());
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &c) {
            // Moved out first so that the component is destroyed on return, after the list and the
            // stale mark are in order, not in the middle of the vector's erase.
            auto owned = std::move(*it);
            list.erase(it);
            markStructureChanged();
            return;
        }
}

void Scene::flushDestroyed() {
    // Hooks run here may destroy more; keep going until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // Moved out so that what hooks schedule meanwhile goes to a fresh queue for the next turn
        // of the loop.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        // An entry may already have gone, destroyed by a hook or along with an object, and is then
        // passed over.
        for (auto& r : components)
            if (Component* c = r.tryGet())
                destroyNow(*c);
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& r : objects)
            if (Object* o = r.tryGet())
                destroyNow(*o);
    }
}

void Scene::notifyQuit() {
    std::vector<Ref<Component>> refs(components().begin(), components().end());
    // Unlike pause and focus events, this also reaches inactive and disabled components, as long
    // as they have woken.
    for (auto& r : refs)
        if (Component* c = r.tryGet(); c && ObjectAccess::awoken(*c))
            guardedHook(*c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
}

void Scene::teardown() {
    // The count is read again each turn because hooks may add or remove top-level objects; one
    // created by an onDestroy is destroyed here too. Taking the last first undoes the scene in
    // reverse order.
    while (rootCount() > 0) {
        destroyNow(root(rootCount() - 1));
    }
    pendingObjects_.clear();
    pendingComponents_.clear();
    // Cleared last, so the hooks above still find the scene live and its scheduler at hand.
    runtime_ = nullptr;
}

} // namespace engine
