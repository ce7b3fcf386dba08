/*
 * Keeps the global list of enabled sprite renderers and works out where each picture lies in the
 * world. onEnable() appends to the list and onDisable() removes from it, while a growing counter
 * numbers each enabling. The list has no lock, so its users must not touch it from several threads
 * at once.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

#include "engine/data/field_visitor.hpp"

namespace engine {
namespace {
std::vector<SpriteRenderer*> g_renderers;
std::uint64_t g_sequence = 0;
} // namespace

void SpriteRenderer::onEnable() {
    // A second call without a disable between keeps the old place and number; disabling first
    // moves the renderer to the end.
    if (std::find(g_renderers.begin(), g_renderers.end(), this) != g_renderers.end())
        return;
    sequence_ = g_sequence++;
    g_renderers.push_back(this);
}

void SpriteRenderer::onDisable() {
    g_renderers.erase(std::remove(g_renderers.begin(), g_renderers.end(), this), g_renderers.end());
}

SpriteRenderer::~SpriteRenderer() {
    // Removing an absent entry does nothing, so this is harmless after an earlier onDisable() and
    // keeps a dangling pointer out of the list.
    onDisable();
}

void SpriteRenderer::visitFields(FieldVisitor& v) {
    field(v, "sprite", sprite);
    field(v, "color", color);
    field(v, "size", size);
    field(v, "pivot", pivot);
    field(v, "flipX", flipX);
    field(v, "flipY", flipY);
    field(v, "sortingOrder", sortingOrder);
}

std::vector<SpriteRenderer*> SpriteRenderer::allRenderers() {
    return g_renderers;
}

const std::vector<SpriteRenderer*>& SpriteRenderer::enabledRenderers() {
    return g_renderers;
}

Vec3 SpriteRenderer::worldCenter() const {
    // With pivot (0, 0) and size 2 x 1 the centre is at local (1, 0.5).
    const Vec3 local{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
    return transform().transformPoint(local);
}

Bounds SpriteRenderer::bounds() const {
    const Vec2 scale = transform().lossyScale();
    const float hw = std::fabs(size.x * scale.x) * 0.5f;
    const float hh = std::fabs(size.y * scale.y) * 0.5f;
    const float angle = transform().worldRotationZ() * kDeg2Rad;
    const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    // Half extents of the turned box: 1 and 0.5 at 90 degrees become 0.5 and 1.
    return {worldCenter(), {c * hw + s * hh, s * hw + c * hh, 0}};
}

} // namespace engine
