/*
 * Holds the handle operations that need the full Object and Component types, which the header only
 * declares. They rely on the shared life_ flag to tell whether the raw pointers may still be used.
 */
#include "engine/core/ref.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the buffer, so it is copied and then freed; on failure the raw name
    // is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

Object* RefBase::targetObject() const {
    return exists() ? object_ : nullptr;
}

Component* RefBase::firstComponentOn(const Object& o, bool (*matches)(Component*)) {
    for (std::size_t i = 0; i < o.componentCount(); ++i)
        if (matches(&o.componentAt(i)))
            return &o.componentAt(i);
    return nullptr;
}

Object& RefBase::objectOf(const Component& c) {
    return c.object();
}

void RefBase::pointAt(Object& o) {
    ptr_ = &o;
    object_ = &o;
    life_ = o.lifetime();
}

std::string RefBase::objectTypeName() {
    return demangledTypeName(typeid(Object));
}

void RefBase::throwMissing() const {
    // An empty life_ means nothing is bound, while a destroyed target leaves its flag behind, held
    // by this handle.
    if (!life_)
        throw MissingReferenceError("the reference to a " + targetTypeName() + " was never set");
    throw MissingReferenceError("the " + targetTypeName() + " this refers to has been destroyed");
}

} // namespace engine
