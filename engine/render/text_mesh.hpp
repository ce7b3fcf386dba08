#pragma once
// TextMesh: text standing in the world, seen through the cameras like a sprite. Its anchor
// point sits at the object's position; the text turns with the object's z rotation and grows
// with its scale (y).
//
// Drawing. Every enabled text mesh is drawn by each camera that sees it, over that camera's
// sprites and under every canvas (text meshes as a whole come after the world's sprites, in
// the order they were enabled). A character size of one world unit is one world unit between
// the top and bottom of the em; the pixel size is rounded to a whole number, and text smaller
// than one pixel is not drawn. The size is capped at kMaxPixelSize (a camera zoomed right in
// would otherwise ask the font for enormous glyphs). Empty text and a colour of alpha 0 draw
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/text_anchor.hpp"

namespace engine {

class Camera;

/// How lines of different widths line up inside the block.
enum class TextMeshAlignment : std::int32_t { Left, Center, Right };
PENNANTIA_ENUM(TextMeshAlignment, Left, Center, Right)

class TextMesh : public Component {
public:
    // -- Authored fields, in order
    std::string text;
    Color color;
    /// Em height in world units at a scale of 1.
    float characterSize = 1;
    /// Which point of the text block stands at the object's position.
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextMeshAlignment alignment = TextMeshAlignment::Center;
    bool bold = false;
    /// Multiplies the distance between lines.
    float lineSpacing = 1;

    static constexpr int kMaxPixelSize = 1024;

    /// The em size in window pixels through camera (rounded, capped); 0 when too small to draw.
    int pixelSize(const Camera& camera) const;
    /// The text as camera shows it, whether or not it is on screen; none when nothing would
    /// be drawn (see the top).
    std::optional<TextCommand> commandFor(const Camera& camera) const;

    /// Every enabled text mesh in a live scene, in the order enabled.
    static std::vector<TextMesh*> allTextMeshes();

    ~TextMesh() override;
    /// text, color, characterSize, anchor, alignment, bold, lineSpacing.
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    /// Joins a render system that was made after this text mesh was enabled.
    void update() override;
};

/// Registers TextMesh with the type registry.
void registerTextMeshType();

} // namespace engine
