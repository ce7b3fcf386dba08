/*
 * Keeps a group's children placed and skips the work while nothing relevant has changed.
 * applyIfNeeded compares the children and the group's size with what the last arrangement
 * recorded; on a difference it hands the active children to arrange, which works out an offset and
 * size for each and writes them through place. Setters only mark the group dirty, so several
 * changes in a row cost one arrangement. place writes through setDrivenPlacement, which leaves the
 * parent group's dirty flag alone, so arranging does not ask for another pass.
 */
#include "engine/widgets/layout_group.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/widget_roles.hpp"

namespace engine {
namespace {
// The cast relies on the role bit being set for RectTransform components alone. The first match
// wins; a child without one yields null and takes no part in the layout.
RectTransform* rectTransformOf(const Object& o) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component& c = o.componentAt(i);
        if (detail::widgetRoles(c) & detail::kRoleRectTransform)
            return static_cast<RectTransform*>(&c);
    }
    return nullptr;
}
} // namespace

void Padding::visitFields(FieldVisitor& v) {
    field(v, "left", left);
    field(v, "right", right);
    field(v, "top", top);
    field(v, "bottom", bottom);
}

// Writing the value already held leaves the group clean, so a caller may set it every frame
// without forcing an arrangement.
void LayoutGroup::setPadding(Padding p) {
    if (p == padding_)
        return;
    padding_ = p;
    markDirty();
}

void LayoutGroup::setChildAlignment(TextAnchor a) {
    if (a == childAlignment_)
        return;
    childAlignment_ = a;
    markDirty();
}

// Rects have y up, so the bottom padding moves the origin. Padding larger than the rect gives an
// empty size, not a negative one: width 100 with 60 on both sides becomes 0.
Rect LayoutGroup::innerRect(const Rect& r) const {
    return {r.x + padding_.left, r.y + padding_.bottom,
            std::max(0.0f, r.width - padding_.left - padding_.right),
            std::max(0.0f, r.height - padding_.top - padding_.bottom)};
}

void LayoutGroup::place(RectTransform& child, Vec2 offset, Vec2 size) {
    // Anchored at the group's top-left corner; the pivot stands inside the child's box.
    const Vec2 pivot = child.pivot();
    // Offsets run down while anchored positions run up, hence the minus sign. With pivot (0.5,
    // 0.5), offset (10, 20) and size (100, 40) the anchored position is (60, -40).
    child.setDrivenPlacement(
        {0, 1}, {0, 1}, {offset.x + pivot.x * size.x, -(offset.y + (1 - pivot.y) * size.y)}, size);
}

// Computes from the rect passed in because child.rect() would walk the tree and enter this group's
// applyIfNeeded again while it is still dirty. After place both anchors coincide, so this returns
// the size place wrote, and an uncontrolled child keeps it from pass to pass.
Vec2 LayoutGroup::currentSize(const RectTransform& child, const Rect& ownRect) {
    const RectLayout l = layoutInParent(ownRect, child.anchorMin(), child.anchorMax(),
                                        child.pivot(), child.anchoredPosition(), child.sizeDelta());
    return l.rect.size();
}

void LayoutGroup::applyIfNeeded(const Rect& ownRect) {
    // A disabled group keeps its dirty flag, so a pending change is not lost.
    if (!enabled())
        return;
    const Object& o = object();
    // The canvas asks every frame: a steady group only compares, it allocates nothing.
    if (!dirty_ && ownRect.size() == lastSize_) {
        bool same = true;
        std::size_t index = 0;
        for (std::size_t i = 0; same && i < o.childCount(); ++i) {
            const Object& c = o.child(i);
            const RectTransform* rt = rectTransformOf(c);
            if (!rt)
                continue;
            // Inactive children are recorded too, with their flag, so switching one on or off
            // shows up as a difference. The index counts just the children that have a rect
            // transform.
            same = index < lastChildren_.size() && lastChildren_[index].first == rt &&
                   lastChildren_[index].second == c.activeSelf();
            ++index;
        }
        // The count catches children removed from the end, where all the remaining ones still
        // match.
        if (same && index == lastChildren_.size())
            return;
    }
    std::vector<RectTransform*> children;
    lastChildren_.clear();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Object& c = o.child(i);
        RectTransform* rt = rectTransformOf(c);
        if (!rt)
            continue;
        const bool active = c.activeSelf();
        lastChildren_.emplace_back(rt, active);
        if (active)
            children.push_back(rt);
    }
    lastSize_ = ownRect.size();
    arrange(ownRect, children);
    // Cleared after arrange, so a markDirty raised during the arrangement is dropped.
    dirty_ = false;
}

void LayoutGroup::visitFields(FieldVisitor& v) {
    field(v, "padding", padding_);
    field(v, "childAlignment", childAlignment_);
    // Reading writes the fields directly and bypasses the setters, so the group is marked here.
    if (v.reading())
        markDirty();
}

// -- LinearLayoutGroup

void LinearLayoutGroup::setSpacing(float s) {
    if (s == spacing_)
        return;
    spacing_ = s;
    markDirty();
}

void LinearLayoutGroup::setChildControl(bool width, bool height) {
    if (width == controlWidth_ && height == controlHeight_)
        return;
    controlWidth_ = width;
    controlHeight_ = height;
    markDirty();
}

void LinearLayoutGroup::arrange(const Rect& ownRect, const std::vector<RectTransform*>& children) {
    // Also keeps the division by n below from dividing by zero.
    if (children.empty())
        return;
    const Rect inner = innerRect(ownRect);
    const float n = static_cast<float>(children.size());
    // Along: the axis children follow each other on; across: the other one.
    const float freeAlong = vertical_ ? inner.height : inner.width;
    const float freeAcross = vertical_ ? inner.width : inner.height;
    const bool controlAlong = vertical_ ? controlHeight_ : controlWidth_;
    const bool controlAcross = vertical_ ? controlWidth_ : controlHeight_;
    // Only the n - 1 gaps between children take spacing: 320 free, spacing 10 and 3 children give
    // (320 - 20) / 3 = 100 each. Gaps wider than the free space give 0.
    const float shared = std::max(0.0f, (freeAlong - spacing_ * (n - 1)) / n);

    std::vector<Vec2> sizes; // (along, across)
    sizes.reserve(children.size());
    float total = 0;
    for (RectTransform* c : children) {
        const Vec2 s = currentSize(*c, ownRect);
        // A stretched child can resolve to a negative size when its sizeDelta outweighs the anchor
        // span; it counts as 0.
        const float along = controlAlong ? shared : std::max(0.0f, vertical_ ? s.y : s.x);
        const float across = controlAcross ? freeAcross : std::max(0.0f, vertical_ ? s.x : s.y);
        sizes.push_back({along, across});
        total += along;
    }
    total += spacing_ * (n - 1);

    const Vec2 f = alignmentFactors(childAlignment());
    const float alongFactor = vertical_ ? f.y : f.x;
    const float acrossFactor = vertical_ ? f.x : f.y;
    const Padding pad = padding();
    // The factor shares out the space left over: 320 free, a total of 200 and a factor of 0.5
    // start the block 60 past the padding. If the children overflow, the remainder is negative and
    // a nonzero factor starts the block before the padding edge.
    float along = (vertical_ ? pad.top : pad.left) + (freeAlong - total) * alongFactor;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vec2 s = sizes[i];
        // Here s.x is the size along the line and s.y the size across it, whatever the
        // orientation; the place calls swap them back to width and height for a vertical group.
        const float across = (vertical_ ? pad.left : pad.top) + (freeAcross - s.y) * acrossFactor;
        if (vertical_)
            place(*children[i], {across, along}, {s.y, s.x});
        else
            place(*children[i], {along, across}, {s.x, s.y});
        along += s.x + spacing_;
    }
}

void LinearLayoutGroup::visitFields(FieldVisitor& v) {
    // The base call also marks the group dirty on reading, which covers the fields below because
    // arranging happens later.
    LayoutGroup::visitFields(v);
    field(v, "spacing", spacing_);
    field(v, "childControlWidth", controlWidth_);
    field(v, "childControlHeight", controlHeight_);
}

} // namespace engine
