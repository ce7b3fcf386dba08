/*
 * Draws a text label near the screen position of a world point. DebugText measures the text with
 * the overlay's default style but draws it with a single shared style, which guiStyle creates on
 * first use and which keeps its other settings between calls.
 */
#include "game/utilities/helper_debug.hpp"

#include <stdexcept>
#include <string>

#include "engine/render/camera.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/text_layout.hpp"

HelperDebug::GuiStyle& HelperDebug::guiStyle() {
    static GuiStyle style{engine::DebugOverlay::defaultLabelStyle(), {1, 1, 1, 1}};
    return style;
}

void HelperDebug::DebugText(std::string_view text, engine::Vec3 pos, engine::Color color,
                            std::int32_t size) {
    if (color.a == 0)
        color = {1, 1, 1, 1};
    const engine::TextStyle measureStyle = engine::DebugOverlay::defaultLabelStyle();
    // The fallback size comes from the default style, so that style has to be fetched first.
    if (size < 1)
        size = measureStyle.fontSize;
    GuiStyle& style = guiStyle();
    style.text.fontSize = size;
    style.normalTextColor = color;

    const engine::Camera* camera = engine::Camera::main();
    if (!camera)
        throw std::runtime_error("DebugText: there is no main camera");
    const engine::Vec3 screen = camera->worldToScreenPoint(pos);
    const engine::Vec2 measured =
        engine::TextMeasure::layouter().layout(text, measureStyle, {0, 0}).size;
    // Subtracting screen.y from the screen height flips the vertical direction: at height 1080, a
    // y of 1000 becomes 80. For x, a point at 400 with a measured width of 100 and size 15 gives
    // 400 - 50 - 15 = 335.
    const engine::Rect box{screen.x - measured.x * 0.5f - static_cast<float>(size),
                           static_cast<float>(engine::Screen::height()) - screen.y, measured.x,
                           measured.y};
    engine::DebugOverlay::label(std::string(text), box, style.text, style.normalTextColor);
}
