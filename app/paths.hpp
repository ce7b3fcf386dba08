#pragma once
// Where the program finds its content and keeps its data.
//
// Content: the first folder named content/ that holds the scene the program opens first
// (scenes/boot.json, which every content folder ships) found next to the program or in a folder
// above it,
// starting at the program's own folder; in each of those folders share/pennantia/content counts
// too, so `cmake --install` output (<prefix>/bin and <prefix>/share/pennantia/content) works. So a
// build tree inside the source tree, a copy with content/ beside the program and an installed
// one all work, and a build folder that happens to be called "content" is passed over. Failing
// that, the source tree's content/ that the build was configured with (PENNANTIA_CONTENT_DIR).
#include <string>

namespace app {

/// The content folder, or empty when none is found.
std::string findContentFolder();

/// --data-dir when given, else the platform's per-user preference folder for Pennantia (without a
/// trailing '/'); empty when the platform has none.
std::string persistentFolder(const std::string& dataDir);

} // namespace app
