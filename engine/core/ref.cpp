#include "engine/core/ref.hpp"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/object.hpp"

namespace engine {

std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : type.name();
    std::free(name);
    return out;
}

Object* RefBase::targetObject() const {
    return exists() ? object_ : nullptr;
}

void RefBase::throwMissing() const {
    if (!life_)
        throw MissingReferenceError("the reference to a " + targetTypeName() + " was never set");
    throw MissingReferenceError("the " + targetTypeName() + " this refers to has been destroyed");
}

} // namespace engine
