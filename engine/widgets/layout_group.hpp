#pragma once
// Layout groups: components that place the children of their object (the active ones with a
// rect transform, in sibling order) inside the object's rect less its padding, and keep them
// placed. A group arranges again when it is dirty: when its settings change, when a child's
// rect transform is set, when children come, go or change activity, or when its own rect
// changes size. The canvas applies groups as it lays its tree out, before drawing and hit
// testing; reading a child's rect applies them first too.
//
// Arranged children get anchors at the group's top-left corner (0, 1) and a fixed size; their
// pivots are kept. childAlignment places the block of children in the free space.
//
//   VerticalLayoutGroup    children top to bottom, spacing apart. With childControlWidth each
//                          is as wide as the free width, else it keeps its width; with
//                          childControlHeight the free height is shared equally, else each
//                          keeps its height.
//   HorizontalLayoutGroup  the same from left to right.
//   GridLayoutGroup        see grid_layout_group.hpp.
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/rect.hpp"
#include "engine/render/text_anchor.hpp"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void visitFields(FieldVisitor& v);
    constexpr bool operator==(const Padding&) const = default;
};

class LayoutGroup : public Component {
public:
    Padding padding() const { return padding_; }
    void setPadding(Padding p);
    TextAnchor childAlignment() const { return childAlignment_; }
    void setChildAlignment(TextAnchor a);

    void markDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    /// Arranges the children now when dirty or when they or the group's size changed; ownRect
    /// is the group's rect in its local space. Does nothing while switched off.
    void applyIfNeeded(const Rect& ownRect);

    void visitFields(FieldVisitor& v) override;
    void onEnable() override { markDirty(); }

protected:
    /// Places children inside ownRect.
    virtual void arrange(const Rect& ownRect, const std::vector<RectTransform*>& children) = 0;
    /// The rect of the group less its padding.
    Rect innerRect(const Rect& ownRect) const;
    /// Puts child with its top-left corner at offset from the group rect's top-left corner
    /// (x right, y down; padding included by the caller), at size.
    static void place(RectTransform& child, Vec2 offset, Vec2 size);
    /// A child's current size inside the group's rect.
    static Vec2 currentSize(const RectTransform& child, const Rect& ownRect);

private:
    Padding padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool dirty_ = true;
    std::vector<std::pair<const RectTransform*, bool>> lastChildren_;
    Vec2 lastSize_{-1, -1};
};

/// The vertical and horizontal groups: one line of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    bool childControlWidth() const { return controlWidth_; }
    bool childControlHeight() const { return controlHeight_; }
    void setChildControl(bool width, bool height);

    void visitFields(FieldVisitor& v) override;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}
    void arrange(const Rect& ownRect, const std::vector<RectTransform*>& children) override;

private:
    bool vertical_;
    float spacing_ = 0;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

} // namespace engine
