/*
 * Looks the environment up on every call and falls back to the built-in value only when the
 * variable is unset.
 */
#include "game/persistence/save_password.hpp"

#include <cstdlib>

#include "game/persistence/save_password_setting.hpp"

namespace Games::Data {

std::string ConfiguredSavePassword() {
    if (const char* fromEnvironment = std::getenv(SavePasswordVariable))
        return fromEnvironment;
    return std::string(build::kSavePassword);
}

} // namespace Games::Data
