#pragma once
// The debug family of Helper: a text label drawn at a world position for one frame, through
// the engine's debug overlay (engine/render/debug_overlay.hpp). Reached through Helper
// (helper.hpp).
#include <cstdint>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/draw_list.hpp"

class HelperDebug {
public:
    HelperDebug() = delete;

    /// Draws text in this frame (or, asked for after the frame's drawing, in the next one) near
    /// the screen point of pos, in color (opaque white when its alpha is 0, as by default) at
    /// size pixels (below 1: the default label size). The label's box is measured with the
    /// overlay's default label style, w x h, and placed at x = screen x - w / 2 - size, with its
    /// top at the point's height, so text larger than the default runs past the box. Throws
    /// std::runtime_error when there is no main camera. Nothing is drawn while no render system
    /// runs.
    static void DebugText(std::string_view text, engine::Vec3 pos,
                          engine::Color color = {0, 0, 0, 0}, std::int32_t size = 15);

private:
    /// The style labels are drawn with; DebugText sets its font size and text colour on every
    /// call.
    struct GuiStyle {
        engine::TextStyle text;
        engine::Color normalTextColor;
    };
    static GuiStyle& guiStyle();
};
