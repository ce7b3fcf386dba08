/*
 * Links a component to its object and, through it, to the scene, runtime and scheduler, and runs
 * the enable and disable hooks when the enabled flag changes. Destruction is handed to the scene
 * when there is one; otherwise the component leaves its object's list at once. A table from C++
 * type to registered name serves typeName, which falls back to the demangled name.
 */
#include "engine/core/component.hpp"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {

Component::Component() = default;

Component::~Component() {
    life_->alive = false;
}

Object& Component::object() const {
    if (!object_)
        throw std::logic_error("component " + demangledTypeName(typeid(*this)) +
                               " is not attached to an object");
    return *object_;
}

Transform& Component::transform() const {
    return object().transform();
}

const std::string& Component::name() const {
    return object().name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->scene() && object_->scene()->live() &&
           object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the hooks run, so isActiveAndEnabled already shows the new state inside them;
    // AudioSource::play, called from its onEnable, depends on that.
    enabled_ = enabled;
    // Outside a live scene, or before waking, only the flag is recorded and no hook runs.
    if (!object_ || !object_->scene() || !object_->scene()->live() || !awoken_)
        return;
    if (enabled && object_->activeInHierarchy() && !enableNotified_) {
        // Marked before the call, so that setEnabled(false) from inside onEnable still gets its
        // matching onDisable. The flag keeps the hooks paired: neither runs twice in a row from
        // here.
        enableNotified_ = true;
        guardedHook(*this, "onEnable", [&] { onEnable(); });
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        guardedHook(*this, "onDisable", [&] { onDisable(); });
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_ || !object_->scene() || !object_->scene()->live())
        throw std::logic_error("cannot start a routine on a " + typeName() +
                               " that is not in a running scene");
    return object_->scene()->scheduler()->start(*this, std::move(routine));
}

Runtime* Component::runtime() const {
    return object_ && object_->scene() ? object_->scene()->runtime() : nullptr;
}

Scheduler* Component::scheduler() const {
    return object_ && object_->scene() ? object_->scene()->scheduler() : nullptr;
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (Scheduler* s = scheduler())
        s->stop(handle);
}

void Component::stopAllRoutines() {
    if (Scheduler* s = scheduler())
        s->stopAll(*this);
}

void Component::destroy() {
    if (destroyPending_)
        return;
    if (object_ && object_->scene()) {
        object_->scene()->scheduleDestroy(*this);
        return;
    }
    // Dormant: remove at once.
    if (object_) {
        auto& list = object_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                // Erasing the owning pointer can delete this component, so return without touching
                // a member or the invalidated iterator.
                list.erase(it);
                return;
            }
    }
}

void Component::visitFields(FieldVisitor&) {}

namespace {
std::unordered_map<std::type_index, std::string>& registeredNames() {
    // Built on first use, so names can be registered from other static initialisers in whatever
    // order they run.
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
} // namespace

void Component::setRegisteredName(const std::type_info& type, std::string name) {
    registeredNames()[type] = std::move(name);
}

const std::string* Component::registeredName(const std::type_info& type) {
    auto& names = registeredNames();
    auto it = names.find(type);
    // The pointer stays valid as more types are added, because unordered_map does not move its
    // elements when it rehashes.
    return it == names.end() ? nullptr : &it->second;
}

std::string Component::typeName() const {
    const std::string* name = registeredName(typeid(*this));
    return name ? *name : demangledTypeName(typeid(*this));
}

void destroy(const RefBase& target) {
    if (Component* c = target.targetComponent())
        c->destroy();
    else if (Object* o = target.targetObject())
        o->destroy();
}

} // namespace engine
