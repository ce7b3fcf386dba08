#pragma once
// A picture in the world: drawn by every camera that sees it, centred on its object (by
// default), turned and scaled with the object's transform. Switching the component off
// (setEnabled(false)) hides it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

/// An axis-aligned box in the world: its centre and half its size along each axis.
struct Bounds {
    Vec3 center;
    Vec3 extents;
    Vec3 size() const { return extents * 2; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
};

class SpriteRenderer : public Component {
public:
    // -- Authored fields
    /// Asset path under the content folder (SVG or PNG); empty draws a plain box of color.
    std::string sprite;
    Color color;
    /// Size in world units at a scale of 1.
    Vec2 size{1, 1};
    /// The point of the picture at the object's origin, in 0..1 of its size (0,0 the
    /// bottom-left corner).
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    /// Draw order among sprites: higher draws over lower. Ties: the farther (larger z) first,
    /// then in the order they were enabled.
    int sortingOrder = 0;

    /// The world box around the drawn picture, after the object's scale and rotation.
    Bounds bounds() const;
    /// The world position of the picture's centre.
    Vec3 worldCenter() const;

    /// Every enabled sprite renderer in a live scene, in the order enabled.
    static std::vector<SpriteRenderer*> allRenderers();
    /// The same, without a copy (valid until a renderer is enabled or disabled).
    static const std::vector<SpriteRenderer*>& enabledRenderers();

    ~SpriteRenderer() override;
    /// sprite, color, size, pivot, flipX, flipY, sortingOrder.
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    /// The order in which this renderer was last enabled (a tie-breaker for drawing).
    std::uint64_t enableSequence() const { return sequence_; }

private:
    std::uint64_t sequence_ = 0;
};

} // namespace engine
