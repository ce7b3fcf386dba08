#pragma once
// A scroll view: a window onto a taller column of content that a finger drags up and down.
//
// The view's element (its rect transform's rect) is the viewport: everything below its object
// is drawn and tapped only inside it (child_clipper.hpp). `content` is the rect transform that
// moves, a child of the view (or of a child that fills it); scrolling changes its
// anchoredPosition.y. The scroll offset is how far the content's top edge stands above the
// viewport's top edge: 0 shows the top of the content, and it never passes the point where the
// content's bottom edge meets the viewport's bottom edge (content shorter than the viewport
// stays at the top). The view holds the content within those bounds every frame, also after
// the content changes size.
//
// Presses. A press anywhere inside the view is offered to it (pointer_events.hpp,
// IScrollHandler) whichever element takes it. While the pointer stays within dragThreshold
// canvas units of where it went down, nothing scrolls and the element under it (a button)
// keeps the press, so a tap still clicks it. Beyond that the view takes the press over: the
// element is released without a click and the content follows the finger. With inertia the
// content glides on after the release, slowing to decelerationRate of its speed per second
// and stopping at the bounds; a new press inside stops the glide. Scrolling runs on real
// (unscaled) time, so it works while the game is paused. A mouse wheel or a trackpad over the
// view scrolls it too: wheelStep units a notch (a trackpad's fractions in proportion), at
// once, within the same bounds; a wheel is ignored while a finger drags the content. Give the
// view's object a graphic (an Image, transparent if need be) so that presses between the rows land
// inside the view.
//
// With fitContentHeight the content's height is kept to cover its active children (from its
// top edge down to the lowest child's bottom edge, plus contentPaddingBottom), for lists whose
// children are placed from the top (a vertical layout group with childControlHeight off).
#include <optional>

#include "engine/core/component.hpp"
#include "engine/widgets/child_clipper.hpp"
#include "engine/widgets/pointer_events.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine {

class ScrollView : public Component, public ChildClipper, public IScrollHandler {
public:
    // -- Authored fields
    /// The rect transform that scrolls.
    Ref<RectTransform> content;
    /// Canvas units a press must move before it scrolls rather than presses what is under it.
    float dragThreshold = 24;
    /// Keep gliding after a flick.
    bool inertia = true;
    /// The share of its speed a glide keeps after one second (0..1).
    float decelerationRate = 0.135f;
    /// Keep the content's height to its children's extent (see the top).
    bool fitContentHeight = false;
    /// Space below the lowest child when fitting, in content units.
    float contentPaddingBottom = 0;
    /// View units one wheel notch scrolls.
    float wheelStep = 120;

    // -- Position (in the view's local units)
    /// How far the content is scrolled from its top; 0 when there is no content.
    float scrollOffset() const;
    /// The largest offset: how much taller the content is than the viewport, or 0.
    float maxScrollOffset() const;
    /// Scrolls to offset, clamped to the bounds; stops a glide.
    void setScrollOffset(float offset);
    /// Speed of the glide or the drag, units per second (positive: content moving up).
    float velocity() const { return velocity_; }
    /// A press is scrolling the content now.
    bool isDragging() const { return dragging_; }

    // -- IScrollHandler (the event system calls these)
    void onScrollBegin(const PointerEventData& data) override;
    void onScrollDrag(const PointerEventData& data) override;
    void onScrollEnd(const PointerEventData& data) override;
    void onScrollWheel(const PointerEventData& data) override;

    // -- Component
    void update() override;
    void onDisable() override;
    void visitFields(FieldVisitor& v) override;

private:
    /// The content measured in the view's local space.
    struct Geometry {
        float offset = 0;
        float maxOffset = 0;
        /// View units the content moves for one unit of anchoredPosition.y.
        float unitsPerStep = 1;
    };
    bool measure(Geometry& g) const;
    /// Moves the content to offset (clamped); returns the offset reached.
    float moveTo(float offset);
    void fitContent();
    /// The press's pointer in the view's local space.
    std::optional<Vec2> localPoint(Vec2 window) const;

    bool tracking_ = false; // a press inside is held
    bool dragging_ = false; // ... and has moved past the threshold
    int pointerId_ = 0;
    float dragStartOffset_ = 0;
    Vec2 dragStartPoint_;
    float lastOffset_ = 0;
    float velocity_ = 0;
};

} // namespace engine
