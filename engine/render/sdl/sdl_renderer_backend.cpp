/*
 * Owns the renderer and its painter, and passes each frame's work to them. A derived class calls
 * attach before any drawing, since the painter is used without a null check; a frame then runs
 * from beginFrame through draw to finishFrame, which ages the caches.
 */
#include "engine/render/sdl/sdl_renderer_backend.hpp"

#include <SDL2/SDL.h>

#include "engine/core/log.hpp"
#include "engine/render/sdl/image_file.hpp"

namespace engine {

SdlRendererBackend::SdlRendererBackend() = default;

SdlRendererBackend::~SdlRendererBackend() {
    detach();
}

// Takes ownership. The renderer must not be the one already held, because detach destroys that
// first.
void SdlRendererBackend::attach(SDL_Renderer* renderer) {
    detach();
    renderer_ = renderer;
    painter_ = std::make_unique<SdlPainter>(renderer_, fonts_, layouter_);
}

void SdlRendererBackend::detach() {
    // Textures go before the renderer that made them.
    painter_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRendererBackend::beginFrame(Color clear) {
    // Rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128.
    const auto channel = [](float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); };
    // A clip left by the previous frame would otherwise still cut this one's drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlRendererBackend::draw(const DrawList& list) {
    painter_->draw(list);
}

void SdlRendererBackend::prepare(const DrawList& list) {
    painter_->prepare(list);
}

void SdlRendererBackend::finishFrame() {
    painter_->endFrame();
    layouter_.endFrame();
}

std::optional<Vec2> SdlRendererBackend::spriteSize(const std::string& path) {
    return painter_->sprites().naturalSize(path);
}

// Returns false, with a warning logged here, when the surface or the read fails; otherwise the
// result is saveImage's.
bool SdlRendererBackend::saveScreenshot(const std::string& path) {
    const PixelSize s = size();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        Log::warning("screenshot: no memory for " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = false;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0)
        Log::warning("screenshot: cannot read the screen for " + path + ": " + SDL_GetError());
    else
        ok = saveImage(surface, path);
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
