/*
 * Turns the screen's safe area into anchor fractions of an element's parent, once, in awake. The
 * safe area's corners are flipped to window pixels, mapped into the space that FrameOf picks,
 * enclosed in a box, divided by the frame's size and clamped. The checks that throw come before
 * setAnchors, so a refused element keeps its old anchors.
 */
#include "game/utilities/safe_area.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/core/object.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/canvas.hpp"

namespace {

using engine::Rect;
using engine::Vec2;

/// The rect that anchors are fractions of, and the map from window pixels into its space.
struct AnchorFrame {
    Rect rect;
    // Empty when a window point has no place in the frame; awake then throws.
    std::function<std::optional<Vec2>(Vec2)> fromWindow;
};

/// The frame of an element whose parent is parent: the nearest ancestor with a rect transform
/// or a root canvas; the screen (origin bottom-left) outside any canvas.
AnchorFrame FrameOf(const engine::Object* parent) {
    for (const engine::Object* p = parent; p; p = p->parent()) {
        if (const auto* rt = p->getComponent<engine::RectTransform>()) {
            // A rect transform outside any canvas ends the walk, so the screen becomes the frame.
            if (!rt->canvas())
                break;
            return {rt->rect(), [rt](Vec2 w) { return rt->windowToLocal(w); }};
        }
        if (const auto* canvas = p->getComponent<engine::Canvas>();
            canvas && canvas->isRootCanvas()) {
            const engine::CanvasFit fit = canvas->fit();
            const Vec2 size = fit.reference;
            return {{0, 0, size.x, size.y}, [fit](Vec2 w) { return fit.toCanvas(w); }};
        }
    }
    const auto height = static_cast<float>(engine::Screen::height());
    const Rect screen{0, 0, static_cast<float>(engine::Screen::width()), height};
    // Flips y: on a screen 1000 high, window y 100 becomes 900.
    return {screen, [height](Vec2 w) { return std::optional<Vec2>{Vec2{w.x, height - w.y}}; }};
}

} // namespace

void SafeArea::awake() {
    auto* rt = getComponent<engine::RectTransform>();
    if (!rt)
        throw std::runtime_error("SafeArea on '" + object().path() + "' needs a RectTransform");
    rectTransform = rt;
    safeArea = engine::Screen::safeArea();

    const AnchorFrame frame = FrameOf(object().parent());
    // Negated so that a NaN size is refused along with zero; the divisions below rely on it.
    if (!(frame.rect.width > 0 && frame.rect.height > 0))
        throw std::runtime_error("SafeArea on '" + object().path() +
                                 "': the parent's rect has no area");

    // The safe area's corners in window pixels (origin top-left), then in the frame's space.
    const auto screenHeight = static_cast<float>(engine::Screen::height());
    const Vec2 corners[4] = {
        {safeArea.x, screenHeight - safeArea.y},
        {safeArea.x + safeArea.width, screenHeight - safeArea.y},
        {safeArea.x, screenHeight - (safeArea.y + safeArea.height)},
        {safeArea.x + safeArea.width, screenHeight - (safeArea.y + safeArea.height)},
    };
    Vec2 lo{}, hi{};
    // A turned parent can make any corner the extreme one, so all four are mapped. The first seeds
    // both bounds, which keeps the zero start values out of the box.
    for (int i = 0; i < 4; ++i) {
        const std::optional<Vec2> p = frame.fromWindow(corners[i]);
        if (!p)
            throw std::runtime_error("SafeArea on '" + object().path() +
                                     "': the parent is squashed to nothing");
        lo = i == 0 ? *p : Vec2{std::min(lo.x, p->x), std::min(lo.y, p->y)};
        hi = i == 0 ? *p : Vec2{std::max(hi.x, p->x), std::max(hi.y, p->y)};
    }

    const Rect& r = frame.rect;
    // With r.x 0 and width 1000, lo.x 50 gives 0.05, while -20 gives -0.02, which is clamped to 0.
    minAnchor = {(lo.x - r.x) / r.width, (lo.y - r.y) / r.height};
    maxAnchor = {(hi.x - r.x) / r.width, (hi.y - r.y) / r.height};
    minAnchor = {engine::clamp01(minAnchor.x), engine::clamp01(minAnchor.y)};
    maxAnchor = {engine::clamp01(maxAnchor.x), engine::clamp01(maxAnchor.y)};
    rectTransform->setAnchors(minAnchor, maxAnchor);
}
