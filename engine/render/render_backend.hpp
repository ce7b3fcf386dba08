#pragma once
// The interface every drawing back-end implements: the SDL window, the offscreen surface, and
// the null back-end of tests. The render system calls, once a frame:
//   beginFrame(clear colour) -> draw(list) -> [saveScreenshot(path)...] -> present()
#include <optional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class TextLayouter;

/// A size in whole pixels.
struct PixelSize {
    int width = 0, height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Starts a frame by filling the whole output with clear.
    virtual void beginFrame(Color clear) = 0;
    /// Draws the commands in order over what the frame holds so far.
    virtual void draw(const DrawList& list) = 0;
    /// Ends the frame: shows it (window) and lets caches drop what went unused.
    virtual void present() = 0;
    /// Makes ready, without drawing, what drawing these commands will need (their sprites
    /// rasterised at the sizes they draw them at) and keeps it for the back-end's life, so
    /// that the first frame showing them does not pay for it: pictures of a scene that is
    /// about to appear. Nothing to do for a back-end that keeps no pictures.
    virtual void prepare(const DrawList& list) { (void)list; }

    /// The output size in pixels.
    virtual PixelSize size() const = 0;
    /// The window was resized to width x height (window units; the back-end reads its pixel
    /// size again), or, offscreen, the output becomes width x height pixels.
    virtual void resize(int width, int height) = 0;
    /// The part of the output not covered by notches or rounded corners, in pixels with the
    /// origin at the bottom-left (as phones report it). The whole output unless a back-end
    /// knows better.
    virtual Rect safeArea() const {
        const PixelSize s = size();
        return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
    }

    /// Writes what has been drawn since beginFrame to path: PNG, or JPEG when the name ends in
    /// .jpg or .jpeg. Logs a warning and returns false when it cannot.
    [[nodiscard]] virtual bool saveScreenshot(const std::string& path) = 0;

    /// Lays text out with this back-end's font metrics (the way it draws text).
    virtual TextLayouter& textLayouter() = 0;
    /// A sprite's natural size in its own units; none when it cannot be loaded.
    virtual std::optional<Vec2> spriteSize(const std::string& path) = 0;
};

} // namespace engine
