#pragma once
// Engine-internal access to the private parts of objects and components, for the scene, the
// loaders and the cloner. Game code never includes this.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class ObjectAccess {
public:
    /// The hidden top of a scene (scene set) or of a dormant tree (scene nullptr).
    static std::unique_ptr<Object> makeContainer(Scene* scene) {
        auto c = std::make_unique<Object>("<top>");
        c->isContainer_ = true;
        c->scene_ = scene;
        return c;
    }
    static auto& children(Object& o) { return o.children_; }
    static auto& components(Object& o) { return o.components_; }
    static std::unique_ptr<Object> detach(Object& o) { return o.detachFromParent(); }
    static void attach(Object& parent, std::unique_ptr<Object> child) {
        parent.attachChild(std::move(child), parent.childCount());
    }
    /// Sets activeSelf without hooks (building dormant trees).
    static void setActiveSelfQuiet(Object& o, bool active) { o.activeSelf_ = active; }
    static void setEnabledQuiet(Component& c, bool enabled) { c.enabled_ = enabled; }
    static void markPending(Object& o) {
        o.destroyPending_ = true;
        for (auto& c : o.components_)
            c->destroyPending_ = true;
        for (auto& child : o.children_)
            markPending(*child);
    }
    static void markPending(Component& c) { c.destroyPending_ = true; }
    static void kill(Object& o) {
        o.life_->alive = false;
        for (auto& c : o.components_)
            c->life_->alive = false;
        for (auto& child : o.children_)
            kill(*child);
    }
    static bool& awoken(Component& c) { return c.awoken_; }
    static bool& enableNotified(Component& c) { return c.enableNotified_; }
    static bool enabled(const Component& c) { return c.enabled_; }
    static bool isContainer(const Object& o) { return o.isContainer_; }
    static Object* rawParent(const Object& o) { return o.parent_; }
};

} // namespace engine
