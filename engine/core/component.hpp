#pragma once
// Components: behaviour attached to an object. The engine calls the hooks below in this order
// (see Runtime for the whole frame):
//   preload      once, for a component of a scene file, while the scene is loaded and before
//                it goes live (no awake yet, the scene not running): slow work that makes
//                things ready, such as pictures, so that it counts in the loading instead of
//                stalling the scene's first frames; in the background load it is a slice of
//                its own
//   awake        once, when the object is first active in a live scene (after all of a loaded
//                scene's or cloned template's fields are set)
//   onEnable     after awake, and whenever the component becomes active and enabled again
//   start        once, in the first frame phase after it is enabled, before its first update
//   update       every frame while active and enabled
//   onDisable    when it stops being active and enabled (deactivation, destruction)
//   onDestroy    at the end of the frame in which it was destroyed
//   onApplicationPause / onApplicationFocus / onApplicationQuit   between frames
// What a hook throws is logged with the object's name; the frame goes on.
// The object API (engine/core/object.hpp) is not included here: a file that uses a component's
// object, transform or lookups includes it. Nor is the routine machinery
// (engine/core/routine.hpp): a file that writes or starts a routine includes it.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/ref.hpp"
#include "engine/core/routine_handle.hpp"

namespace engine {

class Object;
class Runtime;
class Transform;
class FieldVisitor;
class Scheduler;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component sits on; throws when the component was never attached.
    Object& object() const;
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and its object active in a live scene.
    bool isActiveAndEnabled() const;
    /// The runtime running this component's scene (its input, its frame systems), or nullptr
    /// while the scene is not live.
    Runtime* runtime() const;

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

    // -- Frame routines owned by this component
    /// Runs the routine's first step now, inside this call, then steps it from the frame loop.
    /// Throws std::logic_error when the object is not active (as nothing would ever step it).
    RoutineHandle startRoutine(Routine routine);
    /// Ends the routine without further steps; a stale or empty handle is ignored.
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    /// Destroys this component at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    // -- Reflection
    /// Lists the authored fields, once, in declaration order.
    virtual void visitFields(FieldVisitor& visitor);
    /// The name the type is registered under (falls back to the C++ type name).
    std::string typeName() const;
    /// Records the name a component type is known by (the type registry calls this).
    static void setRegisteredName(const std::type_info& type, std::string name);
    /// The name a type was registered under, or nullptr.
    static const std::string* registeredName(const std::type_info& type);

    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

    // -- Hooks (empty by default)
    virtual void preload() {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class Object;
    friend class Scene;
    friend class Runtime;
    friend class ObjectAccess;

    /// The scheduler of the runtime running this component's scene, or nullptr.
    Scheduler* scheduler() const;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false; // onEnable ran and onDisable has not yet
    bool destroyPending_ = false;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

/// Destroys an object or component at the end of the frame; a missing handle is ignored.
void destroy(const RefBase& target);

namespace detail {
/// Object, named through T so that the lookups below are checked where they are used (with
/// engine/core/object.hpp included there) rather than here.
template <class T> struct ObjectFor { using type = Object; };
} // namespace detail

template <class T> T* Component::getComponent() const {
    const typename detail::ObjectFor<T>::type& o = object();
    return o.template getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    const typename detail::ObjectFor<T>::type& o = object();
    return o.template getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const {
    const typename detail::ObjectFor<T>::type& o = object();
    return o.template getComponentInParent<T>();
}

} // namespace engine
