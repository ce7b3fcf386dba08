#pragma once
// Where the program finds its content and keeps its data.
//
// Content: the first folder named content/ that holds the game's font (fonts/DejaVuSans.ttf,
// which every content folder ships) found next to the program or in a folder above it,
// starting at the program's own folder. So a build tree inside the source tree and an installed
// copy with content/ beside the program both work, and a build folder that happens to be
// called "content" is passed over. Failing that, the source tree's content/ that the build
// was configured with (PENNANTIA_CONTENT_DIR).
#include <string>

namespace app {

/// The content folder, or empty when none is found.
std::string findContentFolder();

/// --data-dir when given, else the platform's per-user preference folder for Pennantia (without a
/// trailing '/'); empty when the platform has none.
std::string persistentFolder(const std::string& dataDir);

} // namespace app
