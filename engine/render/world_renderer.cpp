/*
 * Draws the enabled sprites through each camera. The sprites are gathered and sorted once per
 * call, and every camera then walks the same sorted list, culling against its own viewport between
 * a pushed and a popped clip. drawSprite converts one sprite from world units to window pixels and
 * appends the command; drawTree uses it too, but without sorting, clipping or culling.
 */
#include "engine/render/world_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void WorldRenderer::drawSprite(const Camera& camera, const SpriteRenderer& sprite, DrawList& list) {
    const Transform& t = sprite.transform();
    const Vec2 scale = t.lossyScale();
    const float ppu = camera.pixelsPerUnit();
    // The size stays positive under a mirrored scale, whose sign goes into the flips below. A size
    // of 2 at scale -1.5 and 100 pixels per unit is 300 pixels wide.
    const float w = std::fabs(sprite.size.x * scale.x) * ppu;
    const float h = std::fabs(sprite.size.y * scale.y) * ppu;
    const Vec2 centre = camera.worldToWindowPoint(sprite.worldCenter());
    const Rect rect{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    const float rotation = t.worldRotationZ() - camera.transform().worldRotationZ();

    if (sprite.sprite.empty()) {
        RectCommand& c = list.addRect();
        c.rect = rect;
        c.color = sprite.color;
        c.rotation = rotation;
        return;
    }
    SpriteCommand& c = list.addSprite();
    c.path = sprite.sprite;
    c.rect = rect;
    c.tint = sprite.color;
    c.rotation = rotation;
    // A mirrored scale and a set flip cancel out: flipX with a scale of -1 draws the picture
    // unflipped.
    c.flipX = sprite.flipX != (scale.x < 0);
    c.flipY = sprite.flipY != (scale.y < 0);
}

void WorldRenderer::drawTree(const Camera& camera, const Object& root, DrawList& list) {
    for (const SpriteRenderer* sprite : root.getComponentsInChildren<SpriteRenderer>(true))
        drawSprite(camera, *sprite, list);
}

void WorldRenderer::contribute(DrawList& list) {
    std::vector<Camera*>& cameras = cameras_;
    Camera::allCameras(cameras);
    if (cameras.empty())
        return;

    std::vector<Item>& items = items_;
    items.clear();
    for (const SpriteRenderer* s : SpriteRenderer::enabledRenderers())
        items.push_back({s, s->sortingOrder, s->transform().position().z, s->enableSequence()});
    // std::sort does not keep equal items in place, so the enable sequence settles ties and
    // overlapping sprites do not swap between frames. Within one order, z 5 is drawn before z 2
    // and ends up beneath it.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.z != b.z)
            return a.z > b.z;
        return a.sequence < b.sequence;
    });

    for (const Camera* camera : cameras) {
        const Rect view = camera->pixelRect();
        // Skipping before pushClip keeps each push matched by the popClip at the end of the loop
        // body.
        if (view.empty())
            continue;
        // Every camera clips to its viewport; for a full-screen one that cuts nothing.
        list.pushClip(view);
        if (camera->clearBackground)
            list.rect(view, camera->backgroundColor);
        const float ppu = camera->pixelsPerUnit();
        for (const Item& item : items) {
            // Cull by the circle around the turned picture.
            const Bounds b = item.sprite->bounds();
            const Vec2 centre = camera->worldToWindowPoint(b.center);
            // The circle holds the picture at any rotation, so a sprite near the edge may be kept
            // without being visible. Extents of (3, 4) at 10 pixels per unit give a radius of 50.
            const float radius =
                std::sqrt(b.extents.x * b.extents.x + b.extents.y * b.extents.y) * ppu;
            const Rect reach{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
            if (!reach.overlaps(view))
                continue;
            drawSprite(*camera, *item.sprite, list);
        }
        list.popClip();
    }
}

} // namespace engine
