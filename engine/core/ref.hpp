#pragma once
// Handles to scene objects and components. A handle that was never set, or whose target has
// been destroyed, is *missing*: it tests false, and using it throws MissingReferenceError.
// Game code holds these instead of raw pointers; the scene owns what they point at.
#include <memory>
#include <string>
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

    void* ptr_ = nullptr;
    Object* object_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

} // namespace engine
