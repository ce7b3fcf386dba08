#pragma once
// The debug overlay: immediate-mode labels for development aids. Code asks for a label while
// a frame runs (Helper::DebugText does); the overlay draws every label asked for since it last
// drew, above the world and every canvas, and then forgets them, so a label that should stay
// on screen is asked for again every frame. A label asked for after the frame's Draw phase
// (in an end-of-frame routine, between frames) shows in the next frame.
//
// The overlay joins the current render system when the first label is asked for (and joins a
// new render system the same way). With no render system running nothing is drawn at all, and
// labels are dropped rather than kept.
#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

class DebugOverlay : public DrawContributor {
public:
    /// Above the world (RenderSystem::kWorldOrder) and every canvas (0 and up, one per root
    /// canvas).
    static constexpr int kDrawOrder = 1000000;

    struct Label {
        std::string text;
        /// Window pixels, origin top-left.
        Rect box;
        TextStyle style;
        Color color;
    };

    /// Queues a label for the current render system's next draw list.
    static void label(std::string text, const Rect& box, const TextStyle& style, Color color);
    /// The labels waiting to be drawn, in the order asked for.
    static const std::vector<Label>& pending();
    /// The default label style that immediate-mode labels are measured with: 13 pixels,
    /// regular, set on one line (no wrapping), from the top-left.
    static TextStyle defaultLabelStyle();

    // -- DrawContributor
    /// Appends the pending labels as text commands and forgets them.
    void contribute(DrawList& list) override;
    int drawOrder() const override { return kDrawOrder; }

    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;
    ~DebugOverlay() override;

private:
    DebugOverlay() = default;
    static DebugOverlay& instance();

    std::vector<Label> labels_;
};

} // namespace engine
