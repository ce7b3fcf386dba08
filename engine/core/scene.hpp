#pragma once
// A scene: the objects the runtime runs. It owns its top-level objects (under a hidden
// container), keeps the tree-ordered component list that the frame walks, and applies
// destruction at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.hpp"

namespace engine {

class Component;
class Object;
class Runtime;
class Scheduler;

class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// True while a runtime runs it: only then do hooks fire.
    bool live() const { return runtime_ != nullptr; }
    /// The runtime running this scene, or nullptr while it is not live.
    Runtime* runtime() const { return runtime_; }
    /// The scheduler of the runtime running this scene, or nullptr while it is not live.
    Scheduler* scheduler() const;

    /// Creates an object at the top of the scene, or under parent.
    Object& createObject(std::string name, Object* parent = nullptr);
    std::size_t rootCount() const;
    Object& root(std::size_t index) const;
    /// An object by '/'-separated path from the top, or nullptr.
    Object* find(std::string_view path) const;

    // -- Used by the runtime and the object tree
    /// Every component in tree order, rebuilt after the tree changed.
    const std::vector<Component*>& components();
    /// Calls visit(Component&) for every component of the tree as it stands when the walk
    /// begins, in tree order. Changes made by the calls wait for their safe point: components
    /// added are first visited by the next walk, destruction is applied at the end of the frame,
    /// and a subtree that leaves the scene is struck from this walk when it leaves, so nothing
    /// freed with it is visited.
    template <class F> void walk(F&& visit) {
        const Walk walk(*this);
        for (std::size_t i = 0; i < walkList_.size(); ++i)
            if (Component* c = walkList_[i])
                visit(*c);
    }
    /// Takes o's subtree out of the scene's frame (onDisable, routines stopped) as it moves
    /// to a tree outside the scene.
    void leave(Object& o);
    void markStructureChanged() { structureDirty_ = true; }
    /// Makes the scene live in runtime (awake and onEnable for what is active); once only.
    void goLive(Runtime& runtime);
    /// Runs awake and onEnable for everything in o's subtree that is now active.
    void activateSubtree(Object& o);
    /// Runs onDisable and stops routines for everything in o's subtree.
    void deactivateSubtree(Object& o);
    void scheduleDestroy(Object& o);
    void scheduleDestroy(Component& c);
    /// Applies pending destruction (end of frame).
    void flushDestroyed();
    /// onApplicationQuit for every live component.
    void notifyQuit();
    /// Runs onDisable/onDestroy on everything and empties the scene.
    void teardown();
    Object& container() const { return *container_; }

private:
    struct Walk {
        explicit Walk(Scene& scene);
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Scene& scene;
    };

    void collect(Object& o, std::vector<Component*>& out) const;
    void destroyNow(Object& o);
    void destroyNow(Component& c);

    std::string name_;
    std::unique_ptr<Object> container_;
    Runtime* runtime_ = nullptr; // set while live
    bool structureDirty_ = true;
    std::vector<Component*> components_;
    std::vector<Component*> walkList_; // the walk in progress; struck entries are nullptr
    bool walking_ = false;
    std::vector<Ref<Object>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
};

} // namespace engine
