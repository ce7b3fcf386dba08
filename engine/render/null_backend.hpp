#pragma once
// A back-end that draws nothing: it keeps a copy of the last draw list, counts frames, and
// lays text out with the metrics it is given (approximate ones by default). Used by tests of
// widgets and game code, which look at the commands instead of pixels.
#include <memory>

#include "engine/render/render_backend.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

class NullBackend : public RenderBackend {
public:
    explicit NullBackend(PixelSize size = {1080, 1920});
    /// Uses metrics (which must outlive the back-end) instead of the approximate ones.
    NullBackend(PixelSize size, FontMetrics& metrics);

    void beginFrame(Color clear) override;
    void draw(const DrawList& list) override;
    void present() override;
    PixelSize size() const override { return size_; }
    void resize(int width, int height) override;
    Rect safeArea() const override;
    /// Writes nothing: logs a warning and returns false (there are no pixels).
    bool saveScreenshot(const std::string& path) override;
    TextLayouter& textLayouter() override { return layouter_; }
    /// Always none: the null back-end loads no pictures.
    std::optional<Vec2> spriteSize(const std::string& path) override;

    /// Sets the safe area reported (origin bottom-left), as a phone with a notch would.
    void setSafeArea(const Rect& area) { safeArea_ = area; }

    /// The commands of the last frame drawn.
    const DrawList& lastList() const { return last_; }
    Color lastClearColor() const { return clear_; }
    int framesPresented() const { return presented_; }

private:
    PixelSize size_;
    std::optional<Rect> safeArea_;
    std::unique_ptr<ApproximateFontMetrics> ownMetrics_;
    TextLayouter layouter_;
    DrawList last_;
    Color clear_{0, 0, 0, 1};
    int presented_ = 0;
};

} // namespace engine
