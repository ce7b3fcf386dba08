/*
 * Draws frames into a block of memory through SDL's software renderer and lets single pixels be
 * read back. create() makes the surface and then a renderer on top of it, destroy() undoes both in
 * reverse, and resize() runs the two around a change of size_. The surface belongs to this class,
 * while the renderer is handed to the base class through attach().
 */
#include "engine/render/sdl/offscreen_backend.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

OffscreenBackend::OffscreenBackend(PixelSize size) : size_(size) {
    size_.width = std::max(size_.width, 1);
    size_.height = std::max(size_.height, 1);
    create();
}

OffscreenBackend::~OffscreenBackend() {
    destroy();
}

void OffscreenBackend::create() {
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, size_.width, size_.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
        // Copied before the surface is freed, since a later SDL call may replace the error text.
        const std::string why = SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw std::runtime_error("offscreen renderer: " + why);
    }
    attach(renderer);
}

void OffscreenBackend::destroy() {
    // The renderer draws into surface_, so it has to go first.
    detach();
    if (surface_)
        SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void OffscreenBackend::present() {
    SDL_RenderPresent(renderer());
    ++presented_;
    finishFrame();
}

void OffscreenBackend::resize(int width, int height) {
    const PixelSize wanted{std::max(width, 1), std::max(height, 1)};
    if (wanted == size_)
        return;
    destroy();
    size_ = wanted;
    create();
}

Rgba8 OffscreenBackend::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= size_.width || y >= size_.height)
        throw std::out_of_range("OffscreenBackend::pixel: (" + std::to_string(x) + ", " +
                                std::to_string(y) + ") is outside the surface");
    // Drawing is batched: make sure everything asked for has reached the surface.
    SDL_RenderFlush(renderer());
    // Rows are stepped by pitch, which may be larger than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    Rgba8 out;
    SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

} // namespace engine
