#pragma once
// Scene objects: a name, a transform, ordered children and components, and an active flag.
// An object belongs to a scene (live: its components' hooks run) or to a template or a loader
// (dormant: nothing runs until it is moved into a live scene).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Component;
class Scene;
class Object;

/// Position, rotation and scale relative to the parent. Rotation is Euler degrees; drawing
/// and world placement use the z angle (the game is 2D).
class Transform {
public:
    Vec3 localPosition{};
    Vec3 localEulerAngles{};
    Vec3 localScale{1, 1, 1};

    /// World position of the object's origin.
    Vec3 position() const;
    void setPosition(Vec3 world);
    /// Accumulated z rotation in degrees and accumulated scale.
    float worldRotationZ() const;
    Vec2 lossyScale() const;
    /// Maps a point in the object's local frame to the world.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// The object this transform places.
    Object& object() const { return *owner_; }

private:
    friend class Object;
    explicit Transform(Object& owner) : owner_(&owner) {}
    Object* owner_;
};

class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // -- Identity
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// Names from the top of the tree down, joined by '/'.
    std::string path() const;

    // -- Tree
    /// The parent object, or nullptr at the top of a scene or template.
    Object* parent() const;
    std::size_t childCount() const { return children_.size(); }
    /// The child at index; throws std::out_of_range past the end.
    Object& child(std::size_t index) const;
    /// The first direct child with that name, or nullptr.
    Object* findChild(std::string_view name) const;
    /// A descendant by '/'-separated names relative to this object, or nullptr.
    Object* find(std::string_view path) const;
    /// Creates a child at the end of the children.
    Object& createChild(std::string name);
    /// Moves this object under parent (nullptr: the top of its scene), last among siblings.
    /// With keepWorld the world position stays; otherwise the local values do.
    void setParent(Object* parent, bool keepWorld = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);

    // -- Activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // -- Components
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attachComponent(std::move(c));
        return ref;
    }
    Component& attachComponent(std::unique_ptr<Component> component);
    std::size_t componentCount() const { return components_.size(); }
    Component& componentAt(std::size_t index) const;
    /// The first component of type T on this object, or nullptr.
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its parents upwards.
    template <class T> T* getComponentInParent() const;

    // -- Transform
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // -- Life
    /// The live scene this object is in, or nullptr while dormant.
    Scene* scene() const { return scene_; }
    /// Marks the object and its subtree for destruction at the end of the frame (at once
    /// when dormant). Handles to it stay valid until then.
    void destroy();
    bool destroyPending() const { return destroyPending_; }
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

private:
    friend class Scene;
    friend class Component;
    friend class ObjectAccess;

    void attachChild(std::unique_ptr<Object> child, std::size_t index);
    std::unique_ptr<Object> detachFromParent();
    void setSceneRecursive(Scene* scene);
    void structureChanged();

    std::string name_;
    Transform transform_{*this};
    Object* parent_ = nullptr;
    bool isContainer_ = false; // the hidden top of a scene or template
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

} // namespace engine

// The lookups below need Component only where they are used (T derives from it).
namespace engine {

template <class T> T* Object::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

template <class T> T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = getComponent<T>())
        return t;
    for (auto& child : children_)
        if (auto* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy())
        return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (auto& child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* Object::getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent())
        if (auto* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace engine
