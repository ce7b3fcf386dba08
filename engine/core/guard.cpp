/*
 * Turns a caught exception into one error line. logHookFailure works out the object and the hook's
 * full name, then hands over to logFailure, which unpacks the exception. Both are noexcept, so an
 * exception leaving them would end the program; hence the outer catch-alls.
 */
#include "engine/core/guard.hpp"

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace engine {

void logFailure(const Object* object, std::string_view what, std::exception_ptr error) noexcept {
    try {
        std::string line(what);
        if (object)
            line += " on '" + object->path() + "'";
        line += " failed: ";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            line += e.what();
        } catch (...) {
            line += "unknown error";
        }
        Log::error(line);
    } catch (...) {
        // Logging itself failed (out of memory): nothing more can be done.
    }
}

void logHookFailure(const Component& component, const char* hook,
                    std::exception_ptr error) noexcept {
    try {
        const Object* object = nullptr;
        // If object() throws, the failure is still logged, only without a path.
        try {
            object = &component.object();
        } catch (...) {
        }
        logFailure(object, component.typeName() + "." + hook, error);
    } catch (...) {
    }
}

} // namespace engine
