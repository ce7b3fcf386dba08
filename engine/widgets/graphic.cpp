/*
 * Maps an element's local rect to a turned box in window pixels, and supplies the default colour,
 * hit test and saved fields of drawn elements.
 */
#include "engine/widgets/graphic.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace engine {

WindowBox GraphicContext::place(const Rect& local) const {
    const Affine2& m = node_.toCanvas;
    const Vec2 ex = m.applyVector({1, 0});
    const Vec2 ey = m.applyVector({0, 1});
    WindowBox out;
    out.scale = {ex.length() * fit_.scale, ey.length() * fit_.scale};
    // An x axis scaled to nothing has no direction, so the angle is 0.
    out.rotation = (ex.x == 0 && ex.y == 0) ? 0 : std::atan2(ex.y, ex.x) * kRad2Deg;
    out.mirrored = m.determinant() < 0;
    const Vec2 centre = fit_.toWindow(m.apply(local.center()));
    const float w = local.width * out.scale.x;
    const float h = local.height * out.scale.y;
    // Sized about the transformed centre: width 50 at scale 2 with its centre at 300 gives a left
    // edge of 250.
    out.box = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    return out;
}

Color Graphic::drawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

bool Graphic::hitTest(Vec2 p, const Rect& rect) const {
    return rect.contains(p);
}

void Graphic::visitFields(FieldVisitor& v) {
    field(v, "color", color);
    field(v, "raycastTarget", raycastTarget);
}

} // namespace engine
