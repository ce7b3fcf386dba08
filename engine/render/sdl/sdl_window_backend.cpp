/*
 * Opens an SDL window with a renderer for it and takes both down again. The constructor starts
 * SDL's video, creates the window, tries up to three kinds of renderer and passes the first that
 * works to the base class through attach(); presenting and measuring then go through renderer().
 * What vsync() and software() report is read back from the renderer SDL made, not copied from the
 * options. A failure on the way undoes the earlier steps and throws.
 */
#include "engine/render/sdl/sdl_window_backend.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"

namespace engine {

// An unset hint counts as "not disabled". Only "0" and "false" in any letter case disable
// acceleration; other values leave it on.
bool SdlWindowBackend::accelerationDisabled() {
    const char* value = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    if (!value)
        return false;
    return SDL_strcmp(value, "0") == 0 || SDL_strcasecmp(value, "false") == 0;
}

SdlWindowBackend::SdlWindowBackend(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // Phones keep the game upright.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        // The reason is copied first because the cleanup calls may replace SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + why);
    }

    const Uint32 vsyncFlag = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (!accelerationDisabled())
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    // Software with vsync is tried next, then software without it, in case the vsync flag was what
    // SDL refused.
    if (!renderer)
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    if (!renderer)
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string why = SDL_GetError();
        // The destructor does not run when a constructor throws, so the window and the video start
        // are undone here.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot make a renderer for the window: " + why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    rendererName_ = info.name ? info.name : "unknown";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // SDL's software renderer reports vsync but presents without waiting.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software_;
    attach(renderer);
    Log::info("window: " + std::to_string(options.width) + "x" + std::to_string(options.height) +
              ", renderer " + rendererName_ + (vsync_ ? ", vsync" : ""));
}

SdlWindowBackend::~SdlWindowBackend() {
    // The renderer goes before its window.
    detach();
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    // SDL counts starts of a subsystem, so this gives back only the constructor's start; video
    // that displayAvailable() started stays up until shutdown().
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowBackend::present() {
    SDL_RenderPresent(renderer());
    finishFrame();
}

PixelSize SdlWindowBackend::size() const {
    int w = 0, h = 0;
    // If the output size cannot be read or is empty, the window's own size stands in, and the
    // result is at least 1x1 so callers can divide by it.
    if (SDL_GetRendererOutputSize(renderer(), &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void SdlWindowBackend::resize(int, int) {
    // The renderer follows the window by itself; size() reads the new output size. The
    // software renderer's window surface is renewed by SDL on its next present.
}

std::uint32_t SdlWindowBackend::windowId() const {
    return SDL_GetWindowID(window_);
}

} // namespace engine
