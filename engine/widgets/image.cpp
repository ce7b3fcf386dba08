/*
 * Turns an image's settings into at most one draw command. Each populate call works from the
 * element's laid-out rect through a chain of cuts: fitted to the picture's shape, then reduced to
 * the filled part, then placed in the window. The order matters, because each step takes the rect
 * the one before it left. Nothing is kept between calls, so a changed field shows at the next
 * populate.
 */
#include "engine/widgets/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/data/field_visitor.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

void SpriteBorder::visitFields(FieldVisitor& v) {
    field(v, "left", left);
    field(v, "bottom", bottom);
    field(v, "right", right);
    field(v, "top", top);
}

void Image::fillParts(const Rect& r, FillMethod method, FillOrigin origin, float amount,
                      Rect& drawn, Rect& uv) {
    // A NaN amount counts as 0 and gives an empty part.
    const float f = std::isnan(amount) ? 0.0f : clamp01(amount);
    const bool end = origin == FillOrigin::End;
    if (method == FillMethod::Horizontal) {
        drawn = {end ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height};
        uv = {end ? 1 - f : 0, 0, f, 1};
    } else {
        // Local rects have y up; the picture's uv has its origin at the top.
        drawn = {r.x, end ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f};
        // With v growing downwards, the bottom part of the picture is the end of the v range:
        // amount 0.25 from Start on a rect 200 high draws its lowest 50 units with v from 0.75 to
        // 1.
        uv = {0, end ? 0 : 1 - f, 1, f};
    }
}

namespace {
// Shrinks one side only and shares the space left over by the pivot. A square picture in a 200 by
// 100 rect becomes 100 wide, and pivot.x 0.5 shifts it 50 to the right. Empty sizes return the
// rect unchanged, which keeps zero out of the divisions.
Rect fitAspect(const Rect& r, Vec2 natural, Vec2 pivot) {
    if (natural.x <= 0 || natural.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const float aspect = natural.x / natural.y;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}
} // namespace

void Image::populate(DrawList& list, const GraphicContext& context) {
    const Color c = drawColor(context.alpha());
    if (c.a <= 0)
        return;
    Rect local = context.rect();
    Rect uv{0, 0, 1, 1};
    if (preserveAspect && !sprite.empty() && type != ImageType::Sliced) {
        if (RenderSystem* rs = RenderSystem::find()) {
            if (auto natural = rs->backend().spriteSize(sprite)) {
                const RectTransform* rt = rectTransform();
                local = fitAspect(local, *natural, rt ? rt->pivot() : Vec2{0.5f, 0.5f});
            }
        }
    }
    if (type == ImageType::Filled) {
        Rect drawn;
        fillParts(local, fillMethod, fillOrigin, fillAmount, drawn, uv);
        local = drawn;
    }
    const WindowBox placed = context.place(local);
    if (!placed.visible())
        return;
    if (sprite.empty()) {
        RectCommand& cmd = list.addRect();
        cmd.rect = placed.box;
        cmd.color = c;
        cmd.rotation = placed.rotation;
        return;
    }
    SpriteCommand& cmd = list.addSprite();
    cmd.path = sprite;
    cmd.rect = placed.box;
    cmd.tint = c;
    cmd.rotation = placed.rotation;
    cmd.flipY = placed.mirrored;
    cmd.uv = uv;
    if (type == ImageType::Sliced) {
        // The command takes left, top, right, bottom, which is not the field order of
        // SpriteBorder.
        cmd.border = {border.left, border.top, border.right, border.bottom};
        const float ppu = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
        // The smaller axis scale serves both directions, so borders keep their proportions on an
        // unevenly scaled element: scales 2 and 3 with multiplier 4 give 0.5.
        cmd.borderScale = std::min(placed.scale.x, placed.scale.y) / ppu;
    }
}

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    field(v, "sprite", sprite);
    field(v, "imageType", type); // "type" names the component in scene files
    field(v, "border", border);
    field(v, "pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    field(v, "fillMethod", fillMethod);
    field(v, "fillOrigin", fillOrigin);
    field(v, "fillAmount", fillAmount);
    field(v, "preserveAspect", preserveAspect);
}

} // namespace engine
