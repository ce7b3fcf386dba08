#pragma once
// The errors the engine raises at game code. The failure boundary (guarded and guardedHook in
// engine/core/guard.hpp) catches every std::exception and logs it with the object's name.
#include <stdexcept>
#include <string>

namespace engine {

/// Using a handle that was never set, or whose object was destroyed.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Authored data (a scene, template or asset file) that cannot be used as it stands.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
