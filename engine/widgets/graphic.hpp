#pragma once
// Graphics: the elements that draw (images, text labels) and that pointer rays hit.
//
// A graphic's drawn colour is its colour, times the tint its control sets (a button's pressed
// or disabled look; not saved), times the alpha of the canvas groups above it. The ray hits a
// graphic with raycastTarget on anywhere inside its element's rect, whatever its alpha.
#include "engine/core/component.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/widgets/canvas.hpp"

namespace engine {

/// A local rect as the draw list wants it: an unrotated box in window pixels turned about
/// its centre.
struct WindowBox {
    Rect box;
    /// Degrees, counter-clockwise on screen.
    float rotation = 0;
    /// The element is mirrored (a negative scale): draw flipped vertically (with the
    /// rotation this gives the mirror image along either axis).
    bool mirrored = false;
    /// Window pixels per local unit along the element's x and y.
    Vec2 scale{1, 1};
    /// The box has an area.
    bool visible() const { return box.width > 0 && box.height > 0; }
};

/// Where a graphic is drawn this frame: its element as laid out and the canvas's fit.
class GraphicContext {
public:
    GraphicContext(const CanvasNode& node, const CanvasFit& fit) : node_(node), fit_(fit) {}
    const CanvasNode& node() const { return node_; }
    const CanvasFit& fit() const { return fit_; }
    /// The element's rect in local units.
    const Rect& rect() const { return node_.rect; }
    float alpha() const { return node_.alpha; }
    /// A rect in the element's local space, placed in the window.
    WindowBox place(const Rect& local) const;

private:
    const CanvasNode& node_;
    const CanvasFit& fit_;
};

class Graphic : public Component {
public:
    // -- Authored fields
    Color color;
    /// Whether pointer rays stop at this graphic (and so reach its handlers).
    bool raycastTarget = true;

    /// The multiplier a control applies (not saved).
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    /// color * tint * alpha.
    Color drawColor(float alpha) const;

    /// The rect transform on the same object, or nullptr.
    RectTransform* rectTransform() const;

    /// Appends this graphic's commands.
    virtual void populate(DrawList& list, const GraphicContext& context) = 0;
    /// Whether a point in local units hits; by default anywhere inside rect.
    virtual bool hitTest(Vec2 localPoint, const Rect& rect) const;

    void visitFields(FieldVisitor& v) override;

private:
    Color tint_;
};

} // namespace engine
