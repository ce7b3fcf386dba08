#pragma once
// The window back-end: an SDL window with an SDL renderer, accelerated where the platform has
// one, with vsync. Setting SDL_FRAMEBUFFER_ACCELERATION=0 (as under Xvfb, where "accelerated"
// means OpenGL on the CPU and costs several times as much) picks SDL's software renderer on
// the window's own framebuffer instead. Starts and stops SDL's video subsystem itself.
#include <cstdint>
#include <string>

#include "engine/render/sdl/sdl_renderer_backend.hpp"

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Pennantia";
    bool vsync = true;
    bool resizable = true;
};

class SdlWindowBackend : public SdlRendererBackend {
public:
    /// Opens the window; throws std::runtime_error (with SDL's reason) when it cannot.
    explicit SdlWindowBackend(const WindowOptions& options = {});
    ~SdlWindowBackend() override;

    void present() override;
    /// The renderer's output size in pixels (more than the window's size on high-DPI screens).
    PixelSize size() const override;
    void resize(int width, int height) override;

    SDL_Window* window() const { return window_; }
    std::uint32_t windowId() const;
    /// Whether presenting waits for the display (otherwise the caller paces frames).
    bool vsync() const { return vsync_; }
    bool software() const { return software_; }
    /// SDL's name of the renderer in use ("opengl", "software", ...).
    const std::string& rendererName() const { return rendererName_; }

    /// Whether SDL_FRAMEBUFFER_ACCELERATION (hint or environment) asks for no acceleration.
    static bool accelerationDisabled();

private:
    SDL_Window* window_ = nullptr;
    bool vsync_ = false;
    bool software_ = false;
    std::string rendererName_;
};

} // namespace engine
