#pragma once
// Rect transforms: where a user-interface element stands inside its parent's rectangle.
//
// Units and axes. Canvas units are the reference layout's (1080 x 1920 by default), with y up
// and the origin at the canvas's bottom-left corner; the canvas maps them to window pixels
// (canvas.hpp). Every element has a local space whose origin is its pivot, and its rect is
// given in that space: x, y are the rect's bottom-left corner, so a 200 x 100 element with
// pivot (0.5, 0.5) has the rect (-100, -50, 200, 100).
//
// Placement inside the parent's rect P (in the parent's local space):
//   - anchorMin and anchorMax are fractions of P ((0, 0) its bottom-left, (1, 1) its top-right);
//   - the element's size is the distance between its anchors plus sizeDelta;
//   - its pivot (a fraction of its own rect) stands at anchoredPosition from the anchor
//     reference point, the point between the anchors taken at the pivot's fractions.
// So equal anchors give a fixed-size element (sizeDelta is its size) placed relative to one
// point of the parent, and anchors (0, 0)-(1, 1) with sizeDelta (0, 0) fill the parent.
//
// Scale and rotation are the object's Transform (localScale x and y, localEulerAngles z in
// degrees, counter-clockwise); they turn and scale the element and its children about the
// pivot and never change the rects. The Transform's localPosition is not used for elements
// with a rect transform; an object without one, inside a canvas, counts as filling its
// parent, placed at its localPosition.
//
// The root canvas drives the rect transform on its own object: its rect is the whole canvas
// (0, 0, width, height) and its fields, scale and rotation are ignored.
//
// Setters mark the layout dirty: the element, and the layout group of the parent (which
// arranges its children again before anything reads them).
#include <optional>

#include "engine/core/component.hpp"
#include "engine/render/rect.hpp"
#include "engine/widgets/affine.hpp"

namespace engine {

class Canvas;
class LayoutGroup;

/// An element's place in its parent: its rect in its own local space and where its pivot
/// stands in the parent's local space.
struct RectLayout {
    Rect rect;
    Vec2 pivotPosition;
    constexpr bool operator==(const RectLayout&) const = default;
};

/// The placement rule above, on plain values.
RectLayout layoutInParent(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta);

class RectTransform : public Component {
public:
    // -- Authored placement
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    void setSizeDelta(Vec2 v);
    /// Sets sizeDelta so that the rect gets this size with the current anchors and parent.
    void setSize(Vec2 size);

    // -- Scale and rotation (the object's Transform)
    Vec2 localScale() const;
    void setLocalScale(Vec3 scale);
    /// Degrees about z, counter-clockwise.
    float rotation() const;
    void setRotation(float degrees);

    // -- Computed placement (layout groups above are applied first)
    /// The rect in local space (see the top).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    RectLayout layout() const;
    /// Local space to the parent's local space (pivot position, rotation, scale).
    Affine2 localToParent() const;
    /// Local space to canvas units of the root canvas (identity chain when there is none).
    Affine2 localToCanvas() const;
    /// The root canvas above (or on) this element; nullptr when there is none.
    Canvas* canvas() const;
    /// A local point in window pixels, through the root canvas's fit; none without a canvas.
    std::optional<Vec2> localToWindow(Vec2 local) const;
    /// A window pixel in local space; none without a canvas or when the element is squashed
    /// to nothing (a scale of 0).
    std::optional<Vec2> windowToLocal(Vec2 window) const;
    /// The centre of the rect in window pixels; none without a canvas.
    std::optional<Vec2> windowCenter() const;

    /// Set by the setters; cleared when a canvas lays the element out.
    bool layoutDirty() const { return layoutDirty_; }
    void clearLayoutDirty() { layoutDirty_ = false; }

    // -- Used by layout groups: sets placement without marking the parent's group dirty
    // (the group is the one placing the element).
    void setDrivenPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta);

    void visitFields(FieldVisitor& v) override;

private:
    void changed();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    bool layoutDirty_ = true;
};

namespace detail {
/// The layout of o inside a parent whose local rect is parentRect (o with or without a rect
/// transform; see the top). rootCanvas: o carries the root canvas.
RectLayout layoutOf(const Object& o, const Rect& parentRect, const Canvas* rootCanvas);
/// The local-to-parent map of o with that layout.
Affine2 localToParentOf(const Object& o, const RectLayout& layout, bool isRootCanvas);
} // namespace detail

} // namespace engine
