/*
 * Each update maps the frame's rect from local space to canvas units, then to window pixels, and
 * writes it as window fractions into the camera on the same object. While the camera, the frame or
 * its canvas is missing, or the window is empty, the camera keeps its last viewport.
 */
#include "engine/widgets/camera_viewport.hpp"

#include <algorithm>

#include "engine/data/field_visitor.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/canvas.hpp"

namespace engine {

void CameraViewport::update() {
    apply();
}

void CameraViewport::apply() {
    Camera* target = getComponent<Camera>();
    const RectTransform* rt = frame.tryGet();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (!target || !root || w <= 0 || h <= 0)
        return;
    const Rect r = rt->rect();
    const Affine2 toCanvas = rt->localToCanvas();
    const CanvasFit fit = root->fit();
    // Window pixels, y down.
    const Vec2 a = fit.toWindow(toCanvas.apply({r.left(), r.top()}));
    const Vec2 b = fit.toWindow(toCanvas.apply({r.right(), r.bottom()}));
    // The step to window pixels flips y, so either corner may hold the smaller value.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    // An empty box writes nothing. With h = 1000, top = 100 and bottom = 900, the viewport gets y
    // = 0.1 and height 0.8.
    if (right <= left || bottom <= top)
        return;
    // The viewport is in fractions of the window, y up.
    target->viewport = {left / w, 1 - bottom / h, (right - left) / w, (bottom - top) / h};
}

void CameraViewport::visitFields(FieldVisitor& v) {
    field(v, "frame", frame);
}

} // namespace engine
