#pragma once
// The headless back-end: SDL's software renderer drawing into a surface in memory. It needs
// no display and no video subsystem (SDL_VIDEODRIVER=dummy, or SDL not initialised at all),
// draws exactly what the window does, and saves PNG screenshots. 1080 x 1920 by default, the
// layouts' reference size.
#include <cstdint>

#include "engine/render/sdl/sdl_renderer_backend.hpp"

struct SDL_Surface;

namespace engine {

/// One pixel as stored, 0..255 per channel.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

class OffscreenBackend : public SdlRendererBackend {
public:
    /// Throws std::runtime_error when the surface or renderer cannot be made.
    explicit OffscreenBackend(PixelSize size = {1080, 1920});
    ~OffscreenBackend() override;

    void present() override;
    PixelSize size() const override { return size_; }
    /// Makes a new surface of that size (sizes below 1 count as 1); caches start empty.
    void resize(int width, int height) override;

    /// The pixel at (x, y) of what has been drawn; throws std::out_of_range outside.
    Rgba8 pixel(int x, int y);
    /// How many frames were presented.
    int framesPresented() const { return presented_; }

private:
    void create();
    void destroy();

    PixelSize size_;
    SDL_Surface* surface_ = nullptr;
    int presented_ = 0;
};

} // namespace engine
