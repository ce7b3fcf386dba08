#include "app/paths.hpp"

#include <filesystem>
#include <system_error>

#include "engine/render/sdl/sdl_system.hpp"

namespace app {
namespace fs = std::filesystem;
namespace {
// Recognised by the scene the program opens first: a content folder with a file of it missing
// (its font, a sound) is still the player's content, and what is missing is named as it loads.
bool isContentFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "scenes" / "boot.json", ec);
}
} // namespace

std::string findContentFolder() {
    std::error_code ec;
    if (const std::string base = engine::programFolder(); !base.empty()) {
        fs::path dir = fs::path(base);
        for (int depth = 0; depth < 16 && !dir.empty(); ++depth) {
            const fs::path candidate = dir / "content";
            if (isContentFolder(candidate))
                return fs::weakly_canonical(candidate, ec).string();
            // An installed program: <prefix>/bin/pennantia with <prefix>/share/pennantia/content.
            const fs::path installed = dir / "share" / "pennantia" / "content";
            if (isContentFolder(installed))
                return fs::weakly_canonical(installed, ec).string();
            const fs::path parent = dir.parent_path();
            if (parent == dir)
                break;
            dir = parent;
        }
    }
#ifdef PENNANTIA_CONTENT_DIR
    if (fs::is_directory(PENNANTIA_CONTENT_DIR, ec))
        return PENNANTIA_CONTENT_DIR;
#endif
    return {};
}

std::string persistentFolder(const std::string& dataDir) {
    std::string path =
        dataDir.empty() ? engine::preferenceFolder("Pennantia", "Pennantia") : dataDir;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace app
