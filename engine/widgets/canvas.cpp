/*
 * Turns the object tree below a root canvas into a flat, depth-first list of laid-out nodes, then
 * draws and hit-tests from that list. Both contribute and raycast first call layoutNodes, which
 * refills nodes_ and graphics_ through build; drawing walks the list forwards and hit testing
 * backwards, so what is painted last is hit first. A shared list of enabled canvases, with a
 * version raised on enabling and disabling, feeds the sorted root list behind drawOrder. A canvas
 * also registers with the current render system and checks in update whether that system has
 * changed.
 */
#include "engine/widgets/canvas.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/layout_group.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "engine/widgets/selectable.hpp"
#include "engine/widgets/widget_roles.hpp"

namespace engine {
namespace {
// Raw pointers, entered by onEnable and taken out by onDisable. The destructor calls onDisable
// too, so no entry outlives its canvas.
std::vector<Canvas*> g_enabled;
std::uint64_t g_version = 0;

int clampedOrder(int order) {
    // Orders beyond the range tie at its ends: 40000 and 50000 both count as 32767, and tree order
    // then decides between them.
    return std::clamp(order, -32768, 32767);
}

/// Sibling indices from the top of the scene down to o: sorting by them is tree order.
void treeKey(const Object& o, std::vector<std::size_t>& key) {
    key.clear();
    for (const Object* p = &o; p; p = p->parent())
        key.push_back(p->siblingIndex());
    // The walk climbs, so the indices come leaf first. The second child of the first top-level
    // object gives {1, 0}, reversed to {0, 1}; its parent's {0} is a prefix of that and sorts
    // before it.
    std::reverse(key.begin(), key.end());
}

struct OrderCache {
    // Differs from the starting g_version of 0, so the first drawOrder call fills the cache.
    std::uint64_t version = ~std::uint64_t{0};
    std::int64_t frame = -1;
    const RenderSystem* system = nullptr;
    // Pointers here are compared, never followed, so an entry left over from a canvas since
    // disabled does no harm before the next refresh.
    std::vector<Canvas*> roots;
};
OrderCache g_order;

/// The axis-aligned box around a local rect mapped through m.
Rect boundsOf(const Rect& r, const Affine2& m) {
    // All four corners are mapped because a rotation can make any of them the outermost: a unit
    // square turned by 45 degrees gets a box about 1.41 wide.
    const Vec2 corners[] = {m.apply({r.left(), r.top()}), m.apply({r.right(), r.top()}),
                            m.apply({r.left(), r.bottom()}), m.apply({r.right(), r.bottom()})};
    float l = corners[0].x, t = corners[0].y, rr = corners[0].x, b = corners[0].y;
    for (const Vec2& c : corners) {
        l = std::min(l, c.x);
        rr = std::max(rr, c.x);
        t = std::min(t, c.y);
        b = std::max(b, c.y);
    }
    return Rect::fromEdges(l, t, rr, b);
}

/// A rect in canvas units as a window-pixel box.
Rect toWindowBox(const Rect& canvasRect, const CanvasFit& f) {
    // The y axis flips on the way to the window, so the edges swap order there; the min and max
    // below put them back in ascending order.
    const Vec2 a = f.toWindow({canvasRect.left(), canvasRect.top()});
    const Vec2 b = f.toWindow({canvasRect.right(), canvasRect.bottom()});
    return Rect::fromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                           std::max(a.y, b.y));
}
} // namespace

// -- CanvasFit

CanvasFit CanvasFit::compute(Vec2 window, Vec2 reference) {
    CanvasFit f;
    f.reference = reference;
    // Written as a negated test so that not-a-number sizes land here too. The scale of 0 is the
    // mark that toCanvas and contribute test for, and the area shrinks to a point at the window's
    // middle.
    if (!(reference.x > 0 && reference.y > 0 && window.x > 0 && window.y > 0)) {
        f.scale = 0;
        f.area = {std::max(window.x, 0.0f) * 0.5f, std::max(window.y, 0.0f) * 0.5f, 0, 0};
        return f;
    }
    // The reference fits whole, and the canvas grows along the other axis to the window's
    // edges: a taller phone gets a taller canvas, a wider tablet a wider one, never bars.
    f.scale = std::min(window.x / reference.x, window.y / reference.y);
    // The authored size is replaced by the grown one. A 720 x 1600 window with a 1080 x 1920
    // reference has ratios 0.667 and 0.833; the smaller wins, and the canvas becomes 1080 x 2400.
    f.reference = {window.x / f.scale, window.y / f.scale};
    f.area = {0, 0, window.x, window.y};
    return f;
}

Affine2 CanvasFit::canvasToWindow() const {
    // The negative y scale turns y-up into y-down, and the offset puts canvas y 0 at the area's
    // lower edge. At scale 2/3 and height 2400, canvas (0, 0) lands on window (0, 1600).
    return {scale, 0, 0, -scale, area.x, area.y + reference.y * scale};
}

std::optional<Vec2> CanvasFit::toCanvas(Vec2 windowPoint) const {
    if (!(scale > 0))
        return std::nullopt;
    // The inverse of canvasToWindow, written out; the two must change together.
    return Vec2{(windowPoint.x - area.x) / scale, reference.y - (windowPoint.y - area.y) / scale};
}

// -- Canvas

CanvasFit Canvas::fitFor(Vec2 windowSize, Vec2 reference) {
    return CanvasFit::compute(windowSize, reference);
}

CanvasFit Canvas::fit() const {
    return fitFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                  referenceResolution);
}

Vec2 Canvas::size() const {
    return fit().reference;
}

bool Canvas::isRootCanvas() const {
    // The search starts at the parent and does not ask whether a canvas found there is enabled: a
    // switched-off canvas above still makes this one a nested canvas.
    for (const Object* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>())
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on to the top of the scene instead of stopping at the first canvas, so with several
    // nested ones the outermost wins.
    for (const Object* p = object().parent(); p; p = p->parent())
        if (Canvas* c = p->getComponent<Canvas>())
            root = c;
    return root;
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    rootCanvases(out);
    return out;
}

void Canvas::rootCanvases(std::vector<Canvas*>& out) {
    struct Entry {
        int order;
        std::vector<std::size_t> key;
        Canvas* canvas;
    };
    // Kept between calls with their keys' memory: a steady frame allocates nothing here.
    static std::vector<Entry> entries;
    // Counts the entries used by this call. Those past n are leftovers of a longer earlier call
    // and must not be read. As the buffer is shared, two calls must not overlap.
    std::size_t n = 0;
    for (Canvas* c : g_enabled) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas())
            continue;
        if (n == entries.size())
            entries.emplace_back();
        Entry& e = entries[n++];
        e.order = clampedOrder(c->sortingOrder);
        e.canvas = c;
        treeKey(c->object(), e.key);
    }
    // An insertion sort: stable, and for the few root canvases there are it needs no buffer,
    // where std::stable_sort takes one from the heap at every call.
    const auto before = [](const Entry& a, const Entry& b) {
        // Keys compare index by index as numbers, so at equal order {0, 2} comes before {0, 10}.
        return a.order != b.order ? a.order < b.order : a.key < b.key;
    };
    // Each swap moves the entries, so the keys' memory changes hands without being copied.
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = i; j > 0 && before(entries[j], entries[j - 1]); --j)
            std::swap(entries[j], entries[j - 1]);
    out.clear();
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(entries[i].canvas);
}

int Canvas::drawOrder() const {
    const RenderSystem* rs = RenderSystem::find();
    const std::int64_t frame = rs ? rs->framesRendered() : -1;
    // One sort serves all canvases asked within a frame. A changed sortingOrder or sibling
    // position shows once the frame number moves on; enabling or disabling a canvas shows at the
    // next call, through the version. Without a render system the frame stays -1, and only the
    // version refreshes the list.
    if (g_order.version != g_version || g_order.frame != frame || g_order.system != rs) {
        rootCanvases(g_order.roots);
        g_order.version = g_version;
        g_order.frame = frame;
        g_order.system = rs;
    }
    const auto it = std::find(g_order.roots.begin(), g_order.roots.end(), this);
    return it == g_order.roots.end() ? 0 : static_cast<int>(it - g_order.roots.begin());
}

const std::vector<CanvasNode>& Canvas::layoutNodes() {
    Canvas* root = rootCanvas();
    // A nested canvas fills its root's buffers, not its own, so firstGraphic in the returned nodes
    // indexes the root's graphics().
    if (root != this)
        return root->layoutNodes();
    // Emptied before the active check, so a canvas that is off returns an empty list and not its
    // last layout.
    nodes_.clear();
    graphics_.clear();
    if (!isActiveAndEnabled())
        return nodes_;
    // Groups and receivers on the objects above the root canvas apply to its tree too.
    CanvasNode above;
    // build starts at the canvas's object and never sees its ancestors, so their effect is
    // gathered into a stand-alone parent node. Walking upwards is fine, as products and ANDs do
    // not depend on order.
    GroupState groups;
    for (const Object* p = object().parent(); p; p = p->parent()) {
        CanvasGroup::combineOn(*p, groups);
        for (std::size_t i = 0; i < p->componentCount(); ++i) {
            const Component& c = p->componentAt(i);
            if ((detail::widgetRoles(c) & detail::kRoleInputReceiver) && !c.enabled())
                above.receivesInput = false;
        }
    }
    above.alpha = groups.alpha;
    above.interactable = groups.interactable;
    above.blocksRaycasts = groups.blocksRaycasts;
    build(object(), above, true);
    return nodes_;
}

// Appends o and its active descendants to nodes_. The parent's rect, transform, clip and group
// state must be final before this call, because the child derives its own from them.
void Canvas::build(Object& o, const CanvasNode& parent, bool isRoot) {
    if (!isRoot && !o.activeSelf())
        return;
    CanvasNode n;
    n.object = &o;
    n.alpha = parent.alpha;
    n.interactable = parent.interactable;
    n.blocksRaycasts = parent.blocksRaycasts;
    n.receivesInput = parent.receivesInput;
    n.clipped = parent.clipped;
    n.clip = parent.clip;
    // The object's graphics are all pushed before any child is built, so they form one unbroken
    // run that a start and a count can describe.
    n.firstGraphic = static_cast<std::uint32_t>(graphics_.size());
    LayoutGroup* group = nullptr;
    Selectable* firstSelectable = nullptr;
    bool moreSelectables = false;
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        const std::uint32_t roles = detail::widgetRoles(c);
        if (roles == 0)
            continue;
        // The first matching role decides: a component with the graphic role is handled as a
        // graphic alone, whatever other roles it has. The casts in this chain rely on widgetRoles
        // reporting the real type.
        if (roles & detail::kRoleGraphic) {
            if (c.enabled())
                graphics_.push_back(static_cast<Graphic*>(&c));
        } else if (roles & detail::kRoleRectTransform) {
            if (!n.rectTransform)
                n.rectTransform = static_cast<RectTransform*>(&c);
        } else if (roles & detail::kRoleCanvasGroup) {
            const auto& cg = static_cast<const CanvasGroup&>(c);
            if (cg.enabled()) {
                n.alpha *= effectiveGroupAlpha(cg.alpha);
                n.interactable = n.interactable && cg.interactable;
                n.blocksRaycasts = n.blocksRaycasts && cg.blocksRaycasts;
            }
        } else if (roles & detail::kRoleSelectable) {
            if (!firstSelectable)
                firstSelectable = static_cast<Selectable*>(&c);
            else
                moreSelectables = true;
        } else if (roles & detail::kRoleLayoutGroup) {
            if (!group)
                group = static_cast<LayoutGroup*>(&c);
        } else if (roles & detail::kRoleInputReceiver) {
            if (!c.enabled())
                n.receivesInput = false;
        } else if (roles & detail::kRoleChildClipper) {
            if (c.enabled())
                n.clipsChildren = true;
        } else if (roles & detail::kRoleCanvas) {
            if (!isRoot && !c.enabled()) {
                // A switched-off canvas below the root hides its subtree.
                graphics_.resize(n.firstGraphic);
                return;
            }
        }
    }
    n.graphicCount = static_cast<std::uint32_t>(graphics_.size()) - n.firstGraphic;

    RectLayout l;
    if (isRoot) {
        // The root's rect comes from the window alone; anchors and size on its own RectTransform
        // are not read.
        const Vec2 size = this->size();
        l = {{0, 0, size.x, size.y}, {0, 0}};
    } else if (const RectTransform* rt = n.rectTransform) {
        l = layoutInParent(parent.rect, rt->anchorMin(), rt->anchorMax(), rt->pivot(),
                           rt->anchoredPosition(), rt->sizeDelta());
    } else {
        l = {parent.rect, o.transform().localPosition.xy()};
    }
    n.rect = l.rect;
    // The parent's matrix stands on the left, so a point goes from local space to the parent's and
    // then to canvas units. The root starts at the identity, which leaves its own transform out.
    n.toCanvas = isRoot ? Affine2{} : parent.toCanvas * detail::localToParentOf(o, l, false);
    if (n.rectTransform)
        n.rectTransform->clearLayoutDirty();

    // Looks are applied during layout, before contribute asks any graphic to populate, so a frame
    // draws controls with their current combined interactable state.
    if (firstSelectable) {
        firstSelectable->applyLook(n.interactable);
        if (moreSelectables)
            for (Selectable* s : o.getComponents<Selectable>())
                if (s != firstSelectable)
                    s->applyLook(n.interactable);
    }
    // Has to run after the element's rect is known and before its children are built, since their
    // layout follows below.
    if (group)
        group->applyIfNeeded(n.rect);

    // An index, not a reference: building the children grows nodes_ and may move its storage. For
    // the same reason they receive the local n as their parent.
    const std::size_t index = nodes_.size();
    nodes_.push_back(n);
    // n is narrowed after its copy was stored, so the element's own node keeps the clip from above
    // and only its descendants get the tighter one. A rotated clipper clips to its bounding box.
    if (n.clipsChildren) {
        const Rect own = boundsOf(n.rect, n.toCanvas);
        n.clip = n.clipped ? intersect(n.clip, own) : own;
        n.clipped = true;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        build(o.child(i), n, false);
    // With two leaf children at 4 and 5, a node at 3 gets 6; a leaf at 3 gets 4.
    nodes_[index].subtreeEnd = static_cast<std::uint32_t>(nodes_.size());
}

RaycastHit Canvas::raycast(Vec2 windowPoint) {
    Canvas* root = rootCanvas();
    if (root != this)
        return root->raycast(windowPoint);
    RaycastHit hit;
    if (!isActiveAndEnabled())
        return hit;
    const CanvasFit f = fit();
    const auto point = f.toCanvas(windowPoint);
    if (!point || (clipToArea && !f.area.contains(windowPoint)))
        return hit;
    // A fresh layout for every hit test, so the answer fits the tree as it is now. It also runs
    // layout groups and control looks.
    layoutNodes();
    for (std::size_t i = nodes_.size(); i-- > 0;) {
        const CanvasNode& n = nodes_[i];
        // Skips the element without ending the search, so what lies beneath can still be hit.
        // Alpha is not tested here.
        if (n.graphicCount == 0 || !n.receivesInput || !n.blocksRaycasts)
            continue;
        if (n.clipped && !n.clip.contains(*point))
            continue;
        // A transform without an inverse, such as a scale of 0, has flattened the element, and no
        // local point can be found for it.
        const auto inverse = n.toCanvas.inverse();
        if (!inverse)
            continue;
        const Vec2 local = inverse->apply(*point);
        for (std::uint32_t k = n.graphicCount; k-- > 0;) {
            Graphic* g = graphics_[n.firstGraphic + k];
            if (g->raycastTarget && g->hitTest(local, n.rect)) {
                hit.graphic = g;
                hit.object = n.object;
                hit.canvas = this;
                hit.localPoint = local;
                return hit;
            }
        }
    }
    return hit;
}

void Canvas::contribute(DrawList& list) {
    // Nested canvases join the render system as well; without this return their trees would be
    // drawn a second time.
    if (!isRootCanvas() || !isActiveAndEnabled())
        return;
    const CanvasFit f = fit();
    if (!(f.scale > 0))
        return;
    layoutNodes();
    if (clipToArea)
        list.pushClip(f.area);
    openClips_.clear();
    for (std::uint32_t i = 0; i < nodes_.size(); ++i) {
        const CanvasNode& n = nodes_[i];
        // Closes clips whose subtree ended before this node. It is a loop because nested clippers
        // can end together: a clipper at 2 with subtreeEnd 6 covers nodes 3 to 5 and is popped on
        // reaching 6.
        while (!openClips_.empty() && openClips_.back() <= i) {
            list.popClip();
            openClips_.pop_back();
        }
        if (n.graphicCount != 0 && n.alpha > 0) {
            const GraphicContext context(n, f);
            for (std::uint32_t k = 0; k < n.graphicCount; ++k) {
                Graphic* g = graphics_[n.firstGraphic + k];
                guarded(n.object, "drawing", [&] { g->populate(list, context); });
            }
        }
        // The size test proves that node i + 1 exists and is the first child. Its clip already
        // includes the outer clippers, so one box is enough.
        if (n.clipsChildren && n.subtreeEnd > i + 1) {
            // The first child carries the clip its subtree gets.
            list.pushClip(toWindowBox(nodes_[i + 1].clip, f));
            openClips_.push_back(n.subtreeEnd);
        }
    }
    // Subtrees that reach the end of the list are still open here. They must be popped before the
    // area clip, which was pushed first.
    for (; !openClips_.empty(); openClips_.pop_back())
        list.popClip();
    if (clipToArea)
        list.popClip();
}

void Canvas::joinRenderSystem() {
    RenderSystem* rs = RenderSystem::find();
    if (rs == joined_)
        return;
    leaveRenderSystem();
    if (rs) {
        rs->addContributor(*this);
        joined_ = rs;
    }
}

void Canvas::leaveRenderSystem() {
    // A render system that is no longer the current one may be gone: only the current one
    // is told.
    if (joined_ && RenderSystem::find() == joined_)
        joined_->removeContributor(*this);
    // Cleared even when the old system was not told, so that its pointer is never used again.
    joined_ = nullptr;
}

void Canvas::onEnable() {
    // A repeated call must not list the canvas twice, or it would appear twice among the roots.
    if (std::find(g_enabled.begin(), g_enabled.end(), this) == g_enabled.end())
        g_enabled.push_back(this);
    ++g_version;
    joinRenderSystem();
}

void Canvas::onDisable() {
    g_enabled.erase(std::remove(g_enabled.begin(), g_enabled.end(), this), g_enabled.end());
    ++g_version;
    leaveRenderSystem();
}

void Canvas::update() {
    // Also covers a system that has gone away: the join then only forgets the old pointer.
    if (RenderSystem::find() != joined_)
        joinRenderSystem();
}

Canvas::~Canvas() {
    // Repeating onDisable after an earlier one finds nothing to remove and merely raises the
    // version.
    onDisable();
}

void Canvas::visitFields(FieldVisitor& v) {
    field(v, "referenceResolution", referenceResolution);
    field(v, "sortingOrder", sortingOrder);
    field(v, "clipToArea", clipToArea);
}

} // namespace engine
