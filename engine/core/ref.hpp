#pragma once
// Handles to scene objects and components. A handle that was never set, or whose target has
// been destroyed, is *missing*: it tests false, and using it throws MissingReferenceError.
// Game code holds these instead of raw pointers; the scene owns what they point at.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/errors.hpp"

namespace engine {

class Object;
class Component;

/// Shared between an object or component and every handle to it; cleared on destruction.
struct Lifetime {
    bool alive = true;
};

std::string demangledTypeName(const std::type_info& type);

/// The untyped part of a handle, used by reflection to read and write references.
class RefBase {
public:
    virtual ~RefBase() = default;

    /// True while the target exists.
    bool exists() const { return life_ && life_->alive; }
    explicit operator bool() const { return exists(); }
    /// The object the target is or sits on; nullptr when missing.
    Object* targetObject() const;
    /// The component the handle points at; nullptr for object handles and when missing.
    virtual Component* targetComponent() const = 0;
    /// Points at o itself (for Ref<Object>) or at its first component of the handle's type.
    /// Returns false, leaving the handle empty, when o holds no such component.
    virtual bool bindTo(Object& o) = 0;
    /// Points at c when it has the handle's type; false otherwise.
    virtual bool bindTo(Component& c) = 0;
    /// The name of the handle's target type, for messages.
    virtual std::string targetTypeName() const = 0;
    void reset() {
        ptr_ = nullptr;
        object_ = nullptr;
        life_.reset();
    }

protected:
    [[noreturn]] void throwMissing() const;
    /// The first component of o that matches, or nullptr.
    static Component* firstComponentOn(const Object& o, bool (*matches)(Component*));
    /// The object c sits on.
    static Object& objectOf(const Component& c);
    /// Points an object handle at o.
    void pointAt(Object& o);
    static std::string objectTypeName();

    void* ptr_ = nullptr;
    Object* object_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

/// A typed handle to an object (Ref<Object>) or a component; see RefBase.
template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { assign(target); }
    Ref(T& target) { assign(&target); }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>> Ref(const Ref<U>& other) {
        if (other)
            assign(&other.get());
    }

    /// The target; throws MissingReferenceError when missing.
    T& get() const {
        if (!exists())
            throwMissing();
        return *static_cast<T*>(ptr_);
    }
    T* operator->() const { return &get(); }
    T& operator*() const { return get(); }
    /// The target, or nullptr when missing.
    T* tryGet() const { return exists() ? static_cast<T*>(ptr_) : nullptr; }

    bool operator==(const Ref& o) const { return tryGet() == o.tryGet(); }
    bool operator==(const T* p) const { return tryGet() == p; }

    bool bindTo(Object& o) override {
        if constexpr (std::is_same_v<T, Object>) {
            assign(&o);
            return true;
        } else {
            T* t = dynamic_cast<T*>(firstComponentOn(o, &isA<T>));
            assign(t);
            return t != nullptr;
        }
    }
    bool bindTo(Component& c) override {
        if constexpr (std::is_same_v<T, Object>) {
            assign(&objectOf(c));
            return true;
        } else {
            T* t = dynamic_cast<T*>(&c);
            assign(t);
            return t != nullptr;
        }
    }
    std::string targetTypeName() const override {
        if constexpr (std::is_same_v<T, Object>)
            return objectTypeName();
        else
            return demangledTypeName(typeid(T));
    }
    Component* targetComponent() const override {
        if constexpr (std::is_same_v<T, Object>)
            return nullptr;
        else
            return tryGet();
    }

private:
    template <class U> static bool isA(Component* c) { return dynamic_cast<U*>(c) != nullptr; }

    void assign(T* target) {
        if (!target) {
            reset();
            return;
        }
        if constexpr (std::is_same_v<T, Object>) {
            pointAt(*target);
        } else {
            ptr_ = target;
            object_ = &target->object();
            life_ = target->lifetime();
        }
    }
};

} // namespace engine
