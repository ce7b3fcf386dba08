#include "app/paths.hpp"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace app {
namespace fs = std::filesystem;
namespace {
bool isContentFolder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "fonts" / "DejaVuSans.ttf", ec);
}
} // namespace

std::string findContentFolder() {
    std::error_code ec;
    if (char* base = SDL_GetBasePath()) {
        fs::path dir = fs::path(base);
        SDL_free(base);
        for (int depth = 0; depth < 16 && !dir.empty(); ++depth) {
            const fs::path candidate = dir / "content";
            if (isContentFolder(candidate))
                return fs::weakly_canonical(candidate, ec).string();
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
    std::string path = dataDir;
    if (path.empty()) {
        char* pref = SDL_GetPrefPath("Pennantia", "Pennantia");
        if (!pref)
            return {};
        path = pref;
        SDL_free(pref);
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

} // namespace app
