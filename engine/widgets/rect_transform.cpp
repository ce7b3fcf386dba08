/*
 * Finds an element's place by walking from its object up to the outermost canvas, then back down,
 * resolving each rect against the one above it. No result is kept between calls: every query for a
 * rect, a layout or a map repeats that walk and so sees the current fields. Layout groups met on
 * the way down are applied before the child below them is read. Setters only store the value and
 * raise dirty flags, and the window conversions add the canvas's fit to the finished chain.
 */
#include "engine/widgets/rect_transform.hpp"

#include <iterator>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/layout_group.hpp"

namespace engine {

RectLayout layoutInParent(const Rect& p, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta) {
    const Vec2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    const Vec2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    // With a parent rect of (0, 0, 400, 200), anchors (0, 0)-(1, 1), a centred pivot and sizeDelta
    // (-20, -20), the size is 380 x 180, the reference is (200, 100) and the rect is (-190, -90,
    // 380, 180).
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    RectLayout out;
    out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    out.pivotPosition = reference + anchoredPosition;
    return out;
}

namespace detail {
RectLayout layoutOf(const Object& o, const Rect& parentRect, const Canvas* rootCanvas) {
    // Tested before the rect transform, so a root canvas overrides any placement fields on its own
    // object.
    if (rootCanvas) {
        const Vec2 size = rootCanvas->size();
        return {{0, 0, size.x, size.y}, {0, 0}};
    }
    if (const RectTransform* rt = o.getComponent<RectTransform>())
        return layoutInParent(parentRect, rt->anchorMin(), rt->anchorMax(), rt->pivot(),
                              rt->anchoredPosition(), rt->sizeDelta());
    // The parent's rect is handed on with the same numbers, so children resolve their anchors as
    // if this object were not there, shifted by its localPosition.
    return {parentRect, o.transform().localPosition.xy()};
}

Affine2 localToParentOf(const Object& o, const RectLayout& layout, bool isRootCanvas) {
    // Identity, because the root's local space is canvas units; every map multiplied on below it
    // therefore ends in canvas units.
    if (isRootCanvas)
        return {};
    const Transform& t = o.transform();
    // The rect is laid out around the pivot as local origin, so rotation and scale turn about the
    // pivot without an extra translation.
    return Affine2::trs(layout.pivotPosition, t.localEulerAngles.z, t.localScale.xy());
}
} // namespace detail

namespace {
// The layout is that of the element asked about, not of the root; canvas stays null when no object
// on the path carries one.
struct Chain {
    RectLayout layout;
    Affine2 toCanvas;
    Canvas* canvas = nullptr;
};

/// Lays the element out from the top of its tree (or from its root canvas) down, applying
/// the layout groups on the way.
Chain computeChain(const Object& self) {
    // The path to the top, on the stack for any ordinary depth (this runs for every element
    // a frame lays out; it may run again inside itself, through a layout group).
    struct Path {
        const Object* inline_[48];
        std::vector<const Object*> spill;
        std::size_t count = 0;
        void push_back(const Object* o) {
            if (count < std::size(inline_)) {
                inline_[count++] = o;
                return;
            }
            // The 49th object moves the 48 inline pointers into the vector first, so indices stay
            // continuous; from then on reads use the vector alone.
            if (spill.empty())
                spill.assign(inline_, inline_ + count);
            spill.push_back(o);
            ++count;
        }
        std::size_t size() const { return count; }
        const Object* operator[](std::size_t i) const {
            return spill.empty() ? inline_[i] : spill[i];
        }
    } path;
    for (const Object* o = &self; o; o = o->parent())
        path.push_back(o);
    // Without a canvas the layout starts at the topmost object.
    std::size_t start = path.size() - 1;
    Canvas* root = nullptr;
    // Scanned from the top down so that the outermost canvas wins; a canvas nested below it is
    // laid out like an ordinary element.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (Canvas* c = path[i]->getComponent<Canvas>()) {
            root = c;
            start = i;
            break;
        }
    }
    Chain out;
    out.canvas = root;
    // When there is no canvas, the topmost element resolves against this empty rect: its anchors
    // add nothing and its size is just its sizeDelta.
    Rect parentRect{};
    for (std::size_t i = start + 1; i-- > 0;) {
        const Object& o = *path[i];
        const bool isRoot = root && i == start;
        out.layout = detail::layoutOf(o, parentRect, isRoot ? root : nullptr);
        // The parent's map stays on the left, so a local point passes through the element's own
        // map first and the root's last.
        out.toCanvas = out.toCanvas * detail::localToParentOf(o, out.layout, isRoot);
        // The element's own layout group arranges its children, which has no part in the element's
        // own placement, so the walk ends before it.
        if (i == 0)
            break;
        // Has to come before the next turn of the loop, which reads the child's fields that the
        // group may rewrite through setDrivenPlacement.
        if (LayoutGroup* g = o.getComponent<LayoutGroup>())
            g->applyIfNeeded(out.layout.rect);
        parentRect = out.layout.rect;
    }
    return out;
}
} // namespace

void RectTransform::changed() {
    layoutDirty_ = true;
    if (Object* p = object().parent())
        if (LayoutGroup* g = p->getComponent<LayoutGroup>())
            g->markDirty();
}

void RectTransform::setAnchorMin(Vec2 v) {
    if (v == anchorMin_)
        return;
    anchorMin_ = v;
    changed();
}

void RectTransform::setAnchorMax(Vec2 v) {
    if (v == anchorMax_)
        return;
    anchorMax_ = v;
    changed();
}

// Compares and stores both anchors together, so moving the pair marks the layout dirty once.
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_)
        return;
    anchorMin_ = min;
    anchorMax_ = max;
    changed();
}

void RectTransform::setPivot(Vec2 v) {
    if (v == pivot_)
        return;
    pivot_ = v;
    changed();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    if (v == anchoredPosition_)
        return;
    anchoredPosition_ = v;
    changed();
}

void RectTransform::setSizeDelta(Vec2 v) {
    if (v == sizeDelta_)
        return;
    sizeDelta_ = v;
    changed();
}

void RectTransform::setSize(Vec2 size) {
    // Read before sizeDelta_ is used, since laying out the chain can run the parent's group, which
    // may rewrite sizeDelta_.
    const Vec2 current = rect().size();
    // The span between the anchors is constant here, so the difference in size goes straight into
    // sizeDelta: at width 380 with sizeDelta.x -20, asking for 300 gives -100.
    setSizeDelta(sizeDelta_ + (size - current));
}

void RectTransform::setDrivenPlacement(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition,
                                       Vec2 sizeDelta) {
    if (anchorMin == anchorMin_ && anchorMax == anchorMax_ &&
        anchoredPosition == anchoredPosition_ && sizeDelta == sizeDelta_)
        return;
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    // Sets the flag directly instead of calling changed(), which would mark the parent's group
    // dirty again from within its own pass.
    layoutDirty_ = true;
}

Vec2 RectTransform::localScale() const {
    return transform().localScale.xy();
}

void RectTransform::setLocalScale(Vec3 scale) {
    transform().localScale = scale;
}

float RectTransform::rotation() const {
    return transform().localEulerAngles.z;
}

void RectTransform::setRotation(float degrees) {
    // Replaces all three angles, so any tilt about x or y is reset to zero.
    transform().localEulerAngles = {0, 0, degrees};
}

RectLayout RectTransform::layout() const {
    return computeChain(object()).layout;
}

Rect RectTransform::rect() const {
    return layout().rect;
}

Affine2 RectTransform::localToParent() const {
    const Chain c = computeChain(object());
    // Only the outermost canvas counts as root; an element carrying a nested canvas still gets its
    // ordinary map.
    const bool isRoot = c.canvas && &c.canvas->object() == &object();
    return detail::localToParentOf(object(), c.layout, isRoot);
}

Affine2 RectTransform::localToCanvas() const {
    return computeChain(object()).toCanvas;
}

// Keeps overwriting the result on the way up, so it agrees with computeChain on the outermost
// canvas, but runs no layout groups.
Canvas* RectTransform::canvas() const {
    Canvas* root = nullptr;
    for (const Object* o = &object(); o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>())
            root = c;
    return root;
}

std::optional<Vec2> RectTransform::localToWindow(Vec2 local) const {
    const Chain c = computeChain(object());
    if (!c.canvas)
        return std::nullopt;
    return c.canvas->fit().toWindow(c.toCanvas.apply(local));
}

std::optional<Vec2> RectTransform::windowToLocal(Vec2 window) const {
    const Chain c = computeChain(object());
    if (!c.canvas)
        return std::nullopt;
    const auto canvasPoint = c.canvas->fit().toCanvas(window);
    const auto inverse = c.toCanvas.inverse();
    // The inverse is missing when a scale of 0 sits on the element or on an ancestor below the
    // root canvas, because toCanvas holds the whole chain.
    if (!canvasPoint || !inverse)
        return std::nullopt;
    return inverse->apply(*canvasPoint);
}

std::optional<Vec2> RectTransform::windowCenter() const {
    const Chain c = computeChain(object());
    if (!c.canvas)
        return std::nullopt;
    // Uses the rect's centre rather than the pivot: a 200 x 100 element with pivot (0, 0) gives
    // the local point (50 + 50, 50).
    return c.canvas->fit().toWindow(c.toCanvas.apply(c.layout.rect.center()));
}

void RectTransform::visitFields(FieldVisitor& v) {
    field(v, "anchorMin", anchorMin_);
    field(v, "anchorMax", anchorMax_);
    field(v, "pivot", pivot_);
    field(v, "anchoredPosition", anchoredPosition_);
    field(v, "sizeDelta", sizeDelta_);
    // Loading writes the fields without going through the setters, so the dirty flags are raised
    // here.
    if (v.reading())
        changed();
}

} // namespace engine
