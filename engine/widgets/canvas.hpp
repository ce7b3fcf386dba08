#pragma once
// Canvases: the roots of user-interface trees.
//
// A root canvas (a Canvas with no Canvas above it) lays out, draws and hit-tests the tree
// below its object. It covers the whole window. Its scale is the smaller of window width over
// reference width and window height over reference height (reference resolution 1080 x 1920,
// portrait, in canvas units), so the reference always fits whole; its size in canvas units is
// the window's divided by that scale, so one side is the reference's and the other at least
// as long: a taller phone has a taller canvas (1080 x 2340 at 9:19.5), a wider tablet a wider
// one (1440 x 1920 at 3:4). Elements anchored to the canvas's edges follow them, and stretched
// ones stretch; nothing is scaled out of shape, and no bars are left at the sides.
//
// Switching a canvas off (setEnabled(false)) stops its tree from drawing and from receiving
// input; a Canvas below a root canvas does the same for its own subtree and otherwise draws
// as part of its root canvas, in tree order.
//
// Root canvases draw above the world, ordered by sortingOrder (higher draws above), then by
// tree order (later draws above); the event system hit-tests them in the opposite order, so
// what is seen on top takes the tap. Within a canvas, elements draw in tree order (depth
// first, a parent before its children, earlier siblings first).
//
// Elements inherit their canvas groups (canvas_group.hpp): alpha multiplies, interactable
// and blocksRaycasts combine with AND down the tree. An object whose PointerInputReceiver is
// switched off takes no pointer input in its subtree (pointer_input_receiver.hpp). Both count
// from the top of the scene: groups and receivers on objects above a root canvas apply to its
// whole tree, as they do for a control's own interactability. A child clipper (a scroll
// view) limits drawing and taps of everything below its element to the element's rect.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/affine.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine {

class Graphic;

/// How a reference layout fits a window: uniform scale, centred.
struct CanvasFit {
    /// Canvas size in canvas units (the reference grown to the window's shape).
    Vec2 reference{1080, 1920};
    /// Window pixels per canvas unit.
    float scale = 1;
    /// The canvas in window pixels (origin top-left).
    Rect area;

    static CanvasFit compute(Vec2 windowSize, Vec2 reference);
    /// Canvas units (origin bottom-left, y up) to window pixels (origin top-left, y down).
    Affine2 canvasToWindow() const;
    Vec2 toWindow(Vec2 canvasPoint) const { return canvasToWindow().apply(canvasPoint); }
    /// Window pixels to canvas units; none while the scale is 0 (an empty window).
    std::optional<Vec2> toCanvas(Vec2 windowPoint) const;
};

/// One element of a canvas as laid out now.
struct CanvasNode {
    Object* object = nullptr;
    /// nullptr for an object without one (it fills its parent).
    RectTransform* rectTransform = nullptr;
    /// The element's rect in its local space.
    Rect rect;
    /// Local space to canvas units.
    Affine2 toCanvas;
    /// Canvas groups combined down the tree.
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// False below a switched-off pointer-input receiver.
    bool receivesInput = true;
    /// The graphics on the object: graphics()[firstGraphic, firstGraphic + graphicCount).
    std::uint32_t firstGraphic = 0;
    std::uint32_t graphicCount = 0;
    /// Below a child clipper (child_clipper.hpp): the element is drawn and hit only inside
    /// clip, the overlap of its clippers' rects, in canvas units (origin bottom-left).
    bool clipped = false;
    Rect clip;
    /// An enabled child clipper sits on the element.
    bool clipsChildren = false;
    /// One past the element's last descendant in the node list.
    std::uint32_t subtreeEnd = 0;
};

/// What a hit test found: the topmost graphic under a point.
struct RaycastHit {
    Graphic* graphic = nullptr;
    Object* object = nullptr;
    Canvas* canvas = nullptr;
    /// The point in the graphic's local space.
    Vec2 localPoint;
    explicit operator bool() const { return graphic != nullptr; }
};

class Canvas : public Component, public DrawContributor {
public:
    // -- Authored fields
    /// Canvas size in canvas units (see the top).
    Vec2 referenceResolution{1080, 1920};
    /// Higher draws above and takes taps first (root canvases only). Clamped to -32768..32767.
    int sortingOrder = 0;
    /// Clips drawing to the canvas's area in the window.
    bool clipToArea = true;

    // -- Placement
    /// The fit for the screen's current size.
    CanvasFit fit() const;
    /// The canvas's size in canvas units for the screen's current size (see the top).
    Vec2 size() const;
    static CanvasFit fitFor(Vec2 windowSize, Vec2 reference);
    /// No Canvas on any object above this one.
    bool isRootCanvas() const;
    /// The root canvas this one belongs to (itself when it is one).
    Canvas* rootCanvas();

    // -- Layout, drawing and hit tests (root canvases; on another canvas they act on its
    // root canvas's tree)
    /// Lays the tree out now (layout groups, rects, groups combined, control looks) and
    /// returns its active elements in drawing order. Valid until the next call.
    const std::vector<CanvasNode>& layoutNodes();
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    /// The topmost element under a window pixel that takes pointer input: a graphic with
    /// raycastTarget, enabled, under no group that lets rays through and no switched-off
    /// receiver, inside the canvas's area. None when the canvas is off or nothing is there.
    RaycastHit raycast(Vec2 windowPoint);

    /// Every enabled root canvas, in drawing order (lowest first).
    static std::vector<Canvas*> rootCanvases();
    /// The same into out (its memory kept from call to call).
    static void rootCanvases(std::vector<Canvas*>& out);

    // -- DrawContributor
    void contribute(DrawList& list) override;
    int drawOrder() const override;

    // -- Component
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    /// Joins a render system that was made after this canvas was enabled.
    void update() override;
    ~Canvas() override;

private:
    void build(Object& o, const CanvasNode& parent, bool isRoot);
    void joinRenderSystem();
    void leaveRenderSystem();

    std::vector<CanvasNode> nodes_;
    std::vector<Graphic*> graphics_;
    /// While drawing: subtreeEnd of each clip open (kept to spare an allocation a frame).
    std::vector<std::uint32_t> openClips_;
    RenderSystem* joined_ = nullptr;
};

} // namespace engine
