#include "engine/render/sdl/sdl_system.hpp"

#include <SDL2/SDL.h>
#include <cstdlib>

namespace engine {

std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base)
        return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
}

std::string preferenceFolder(const std::string& organisation, const std::string& application) {
    char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!pref)
        return {};
    std::string folder = pref;
    SDL_free(pref);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool displayAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Without any of these SDL would fall back to a dummy driver and "succeed".
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return false;
#endif
    // Left started when it works: connecting to the display is most of what opening a window
    // costs, and the window opened next would connect a second time.
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

double monotonicSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

void sleepSeconds(double seconds) {
    if (seconds > 0)
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void shutdownPlatform() {
    // An audio device left open for the exit (AudioOutput::leaveForExit) is the process's end
    // to close: SDL_Quit would wait for its thread to drain it.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) {
        SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
        return;
    }
    SDL_Quit();
}

} // namespace engine
