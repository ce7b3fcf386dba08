/*
 * Turns the enabled text meshes into text commands on the draw list, once for each camera that has
 * a viewport. Enabling and disabling keep a shared list of meshes, and a single shared layer,
 * joined to the render system, walks that list when it is asked to contribute. For each pair of
 * camera and mesh, commandFor picks a pixel size, measures the text at that size and sets the box
 * around the anchor point; the layer then drops results that cannot touch the viewport.
 */
#include "engine/render/text_mesh.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {
namespace {

// Non-owning pointers in the order of enabling, which is also the drawing order. onDisable takes a
// mesh out, and the destructor calls it too, so no destroyed mesh stays listed.
std::vector<TextMesh*> g_meshes;

/// Draws every text mesh through every camera, just above the world's sprites.
class TextMeshLayer : public DrawContributor {
public:
    void contribute(DrawList& list) override {
        if (g_meshes.empty())
            return;
        // Copies kept from frame to frame (a mesh may go while the layer draws).
        std::vector<Camera*>& cameras = cameras_;
        Camera::allCameras(cameras);
        std::vector<TextMesh*>& meshes = meshes_;
        meshes = g_meshes;
        for (const Camera* camera : cameras) {
            const Rect view = camera->pixelRect();
            if (view.empty())
                continue;
            list.pushClip(view);
            for (const TextMesh* mesh : meshes) {
                guarded(&mesh->object(), "drawing a text mesh", [&] {
                    auto command = mesh->commandFor(*camera);
                    // The returns in this lambda leave only the current mesh; the loop goes on
                    // with the next one.
                    if (!command)
                        return;
                    // Cull by the circle around the turned block.
                    const Vec2 pivot = pivotOf(command->pivot, command->box);
                    const Rect& b = command->box;
                    // The pivot need not be the middle of the box, so the farther side counts on
                    // each axis. A 100 x 40 box turning about the middle of its left edge gives dx
                    // 100, dy 20 and a radius of about 102.
                    const float dx =
                        std::max(std::fabs(b.left() - pivot.x), std::fabs(b.right() - pivot.x));
                    const float dy =
                        std::max(std::fabs(b.top() - pivot.y), std::fabs(b.bottom() - pivot.y));
                    const float r = std::sqrt(dx * dx + dy * dy);
                    if (!Rect{pivot.x - r, pivot.y - r, r * 2, r * 2}.overlaps(view))
                        return;
                    list.add(std::move(*command));
                });
            }
            list.popClip();
        }
    }
    int drawOrder() const override { return RenderSystem::kWorldOrder + 1; }

private:
    std::vector<Camera*> cameras_;
    std::vector<TextMesh*> meshes_;

public:
    void join() {
        RenderSystem* system = RenderSystem::find();
        // Each mesh calls this on enabling and on every update, so the check keeps the layer from
        // being added twice.
        if (system && !system->hasContributor(*this))
            system->addContributor(*this);
    }

    ~TextMeshLayer() override {
        if (RenderSystem* system = RenderSystem::find())
            system->removeContributor(*this);
    }
};

TextMeshLayer& layer() {
    static TextMeshLayer instance;
    return instance;
}

HorizontalAlign alignOf(TextMeshAlignment a) {
    switch (a) {
    case TextMeshAlignment::Center:
        return HorizontalAlign::Center;
    case TextMeshAlignment::Right:
        return HorizontalAlign::Right;
    case TextMeshAlignment::Left:
        break;
    }
    return HorizontalAlign::Left;
}

} // namespace

int TextMesh::pixelSize(const Camera& camera) const {
    const float px = characterSize * std::fabs(transform().lossyScale().y) * camera.pixelsPerUnit();
    // Sizes from 0.5 up round to at least 1, so 0 always means too small to draw. The negated test
    // also turns NaN into 0.
    if (!(px >= 0.5f))
        return 0;
    // The cap comes before rounding, so a huge or infinite size never reaches the integer
    // conversion.
    return static_cast<int>(std::lround(std::min(px, static_cast<float>(kMaxPixelSize))));
}

std::optional<TextCommand> TextMesh::commandFor(const Camera& camera) const {
    if (text.empty() || !(color.a > 0))
        return std::nullopt;
    const int size = pixelSize(camera);
    if (size < 1)
        return std::nullopt;
    TextCommand c;
    c.text = text;
    c.style.fontSize = size;
    c.style.fontStyle = bold ? FontStyle::Bold : FontStyle::Regular;
    c.style.align = alignOf(alignment);
    c.style.verticalAlign = VerticalAlign::Top;
    c.style.wrap = false;
    c.style.lineSpacing = lineSpacing;
    // Only the measured size is taken from this layout; the real box is built from it below.
    const Vec2 measured = TextMeasure::layouter().layout(text, c.style, {0, 0}).size;
    const Vec2 at = camera.worldToWindowPoint(transform().position());
    const Vec2 f = alignmentFactors(anchor);
    // The factors say how much of the block lies left of and above the point. With factors of 0.5,
    // an 80 x 20 block at (200, 100) starts at (160, 90).
    c.box = {at.x - measured.x * f.x, at.y - measured.y * f.y, measured.x, measured.y};
    c.color = color;
    // Relative to the camera: a text turned by 30 degrees looks level through a camera turned by
    // 30. Turning about the anchor point keeps that point on the object's position.
    c.rotation = transform().worldRotationZ() - camera.transform().worldRotationZ();
    c.pivot = at;
    return c;
}

std::vector<TextMesh*> TextMesh::allTextMeshes() {
    return g_meshes;
}

void TextMesh::onEnable() {
    if (std::find(g_meshes.begin(), g_meshes.end(), this) == g_meshes.end())
        g_meshes.push_back(this);
    layer().join();
}

void TextMesh::onDisable() {
    // Does nothing for a mesh that is not listed, so disabling and then destroying is fine.
    g_meshes.erase(std::remove(g_meshes.begin(), g_meshes.end(), this), g_meshes.end());
}

void TextMesh::update() {
    layer().join();
}

TextMesh::~TextMesh() {
    onDisable();
}

void TextMesh::visitFields(FieldVisitor& v) {
    field(v, "text", text);
    field(v, "color", color);
    field(v, "characterSize", characterSize);
    field(v, "anchor", anchor);
    field(v, "alignment", alignment);
    field(v, "bold", bold);
    field(v, "lineSpacing", lineSpacing);
}

void registerTextMeshType() {
    TypeRegistry::registerComponent<TextMesh>("TextMesh");
}

} // namespace engine
