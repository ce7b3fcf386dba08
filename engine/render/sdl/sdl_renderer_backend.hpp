#pragma once
// What the SDL back-ends share: an SDL_Renderer (on a window or on a surface) drawn by an
// SdlPainter, with SDL_ttf fonts and a text layouter made from them. The derived back-ends
// make the renderer and say how a frame is shown.
#include <cstdint>
#include <memory>

#include "engine/render/render_backend.hpp"
#include "engine/render/sdl/sdl_painter.hpp"
#include "engine/render/sdl/ttf_fonts.hpp"
#include "engine/render/text_layout.hpp"

struct SDL_Renderer;

namespace engine {

class SdlRendererBackend : public RenderBackend {
public:
    ~SdlRendererBackend() override;

    void beginFrame(Color clear) override;
    void draw(const DrawList& list) override;
    void prepare(const DrawList& list) override;
    /// Reads the renderer's pixels back and writes them (see RenderBackend).
    bool saveScreenshot(const std::string& path) override;
    TextLayouter& textLayouter() override { return layouter_; }
    std::optional<Vec2> spriteSize(const std::string& path) override;

    SDL_Renderer* renderer() const { return renderer_; }
    SpriteCache& sprites() { return painter_->sprites(); }
    TextTextures& texts() { return painter_->texts(); }
    /// Commands left out because later opaque ones hid them (SdlPainter::hiddenCommands).
    std::uint64_t hiddenCommands() const { return painter_->hiddenCommands(); }
    TtfFonts& fonts() { return fonts_; }

protected:
    SdlRendererBackend();
    /// Starts drawing with renderer (owned from now on); replaces and destroys the old one.
    void attach(SDL_Renderer* renderer);
    /// Destroys the painter and renderer.
    void detach();
    /// The caches' end of frame; derived present() calls it.
    void finishFrame();

private:
    TtfFonts fonts_;
    TextLayouter layouter_{fonts_};
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
};

} // namespace engine
