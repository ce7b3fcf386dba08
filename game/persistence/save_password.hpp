#pragma once
// Where the save-file password comes from. It is a setting, not part of the game's data: the
// environment variable PENNANTIA_SAVE_PASSWORD when it is set (an empty value is an empty
// password), otherwise the value the build was configured with, the CMake cache variable
// PENNANTIA_SAVE_PASSWORD. Its default is the password every earlier build used, so existing
// save files stay readable; a build that sets another value cannot read files written under
// the old one.
#include <string>

namespace Games::Data {

/// The environment variable that overrides the configured save-file password.
inline constexpr const char* SavePasswordVariable = "PENNANTIA_SAVE_PASSWORD";

/// The save-file password in effect now (see above). Never logged.
std::string ConfiguredSavePassword();

} // namespace Games::Data
