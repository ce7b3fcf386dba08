/*
 * Turns drags, wheel turns and leftover speed into a single scroll offset and writes it to the
 * content's anchoredPosition.y. The offset is not stored as the truth but measured from the
 * current layout, and moves go through moveTo, which clamps them. A press is first tracked,
 * becomes a drag past the threshold, and on release leaves its velocity for update to glide on.
 * The update step also fits the content's height, measures the drag's speed against lastOffset_
 * and pulls the content back within bounds.
 */
#include "engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/event_system.hpp"

namespace engine {
namespace {
/// A glide slower than this (units per second) stops.
constexpr float kRestSpeed = 1;
/// How quickly the drag's measured speed follows the finger (per second).
constexpr float kSpeedFollow = 10;

/// The lowest and highest y of a local rect mapped through m.
void verticalExtent(const Rect& r, const Affine2& m, float& low, float& high) {
    // All four corners are mapped because under rotation any of them can be the highest or lowest.
    const Vec2 corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    low = high = m.apply(corners[0]).y;
    for (const Vec2& c : corners) {
        const float y = m.apply(c).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
}
} // namespace

// Returns false when either rect transform is absent, a needed map cannot be inverted, or moving
// the content would not shift it vertically in the view; callers then treat the offset as 0.
bool ScrollView::measure(Geometry& g) const {
    const RectTransform* view = getComponent<RectTransform>();
    const RectTransform* c = content.tryGet();
    if (!view || !c)
        return false;
    const auto viewFromCanvas = view->localToCanvas().inverse();
    const auto parentFromContent = c->localToParent().inverse();
    if (!viewFromCanvas || !parentFromContent)
        return false;
    // Goes by way of canvas space, so the content need not be a direct child of the view.
    const Affine2 viewFromContent = *viewFromCanvas * c->localToCanvas();
    float low = 0, high = 0;
    verticalExtent(c->rect(), viewFromContent, low, high);
    const Rect v = view->rect();
    // With y up, a content top at 550 over a viewport top at 400 is an offset of 150; content 1000
    // high in a viewport 800 high allows at most 200.
    g.offset = high - (v.y + v.height);
    g.maxOffset = std::max(0.0f, (high - low) - v.height);
    // The inverse of localToParent cancels the content's own map, leaving the map from its
    // parent's space, where anchoredPosition is measured, to the view's. A parent scaled by 2
    // inside the view gives 2.
    g.unitsPerStep = (viewFromContent * *parentFromContent).applyVector({0, 1}).y;
    // Keeps moveTo from dividing by a value near zero.
    return std::fabs(g.unitsPerStep) > 1e-6f;
}

float ScrollView::scrollOffset() const {
    Geometry g;
    return measure(g) ? g.offset : 0;
}

float ScrollView::maxScrollOffset() const {
    Geometry g;
    return measure(g) ? g.maxOffset : 0;
}

float ScrollView::moveTo(float offset) {
    Geometry g;
    if (!measure(g))
        return 0;
    const float target = std::clamp(offset, 0.0f, g.maxOffset);
    // Converts view units to anchoredPosition units: going from offset 100 to 150 at 2 units per
    // step adds 25.
    const float step = (target - g.offset) / g.unitsPerStep;
    // Update calls this every frame, so negligible steps are skipped to avoid marking the layout
    // dirty while nothing moves.
    if (std::fabs(step) > 1e-4f) {
        RectTransform& c = content.get();
        const Vec2 p = c.anchoredPosition();
        c.setAnchoredPosition({p.x, p.y + step});
    }
    return target;
}

void ScrollView::setScrollOffset(float offset) {
    velocity_ = 0;
    // Recording the new offset keeps this jump from being measured as drag speed in the next
    // update.
    lastOffset_ = moveTo(offset);
}

void ScrollView::fitContent() {
    // The caller must have checked that content is set, as update does.
    RectTransform& c = content.get();
    const Rect r = c.rect();
    const float top = r.y + r.height;
    // Starting at the top edge means that with no active children the height comes down to the
    // padding alone.
    float lowest = top;
    Object& o = c.object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const Object& child = o.child(i);
        const RectTransform* rt =
            child.activeSelf() ? child.getComponent<RectTransform>() : nullptr;
        if (!rt)
            continue;
        float low = 0, high = 0;
        verticalExtent(rt->rect(), rt->localToParent(), low, high);
        lowest = std::min(lowest, low);
    }
    // A top at 0, a lowest edge at -450 and a padding of 20 give a height of 470.
    const float height = top - lowest + std::max(contentPaddingBottom, 0.0f);
    if (std::fabs(height - r.height) > 0.01f)
        c.setSize({r.width, height});
}

std::optional<Vec2> ScrollView::localPoint(Vec2 window) const {
    const RectTransform* view = getComponent<RectTransform>();
    return view ? view->windowToLocal(window) : std::nullopt;
}

void ScrollView::onScrollBegin(const PointerEventData& data) {
    // One finger scrolls at a time; a press the event system no longer holds (it forgot its
    // presses) does not count.
    if (tracking_ && data.pointerId != pointerId_) {
        const EventSystem* events = EventSystem::find();
        if (events && events->isCaptured(pointerId_))
            return;
    }
    tracking_ = true;
    dragging_ = false;
    pointerId_ = data.pointerId;
    velocity_ = 0;
}

void ScrollView::onScrollDrag(const PointerEventData& data) {
    if (!tracking_ || data.pointerId != pointerId_ || !content.tryGet())
        return;
    // Both points are compared in the view's local space, so the threshold does not depend on the
    // window's size.
    const auto point = localPoint(data.position);
    if (!point)
        return;
    if (!dragging_) {
        const auto pressed = localPoint(data.pressPosition);
        // Only vertical movement counts, and movement exactly equal to the threshold already
        // starts the scroll.
        if (!pressed || std::fabs(point->y - pressed->y) < dragThreshold)
            return;
        dragging_ = true;
        // The drag is anchored at the current point, not at the press, so the content does not
        // jump by the threshold: pressed at 100 and starting at 130, a move to 140 scrolls by 10.
        dragStartPoint_ = *point;
        dragStartOffset_ = scrollOffset();
        lastOffset_ = dragStartOffset_;
        if (EventSystem* events = EventSystem::find())
            events->claimPress(data.pointerId);
    }
    // Computed from the drag's start rather than added up per event, so a finger that overshoots a
    // bound must come back to where the bound was reached before the content moves again.
    moveTo(dragStartOffset_ + (point->y - dragStartPoint_.y));
}

void ScrollView::onScrollEnd(const PointerEventData& data) {
    if (!tracking_ || data.pointerId != pointerId_)
        return;
    tracking_ = false;
    dragging_ = false;
    // With inertia the velocity is left in place, and update carries it on as a glide.
    if (!inertia)
        velocity_ = 0;
}

void ScrollView::onScrollWheel(const PointerEventData& data) {
    if (dragging_ || !isActiveAndEnabled())
        return;
    // Rolled away from the player (y above 0): back towards the top.
    setScrollOffset(scrollOffset() - data.wheel.y * wheelStep);
}

void ScrollView::update() {
    if (!content.tryGet())
        return;
    // Fitted before the offset is read, so the measurements below use the new height.
    if (fitContentHeight)
        fitContent();
    const float dt = Time::unscaledDeltaTime();
    const float offset = scrollOffset();
    float target = offset;
    if (dragging_) {
        if (dt > 0) {
            const float measured = (offset - lastOffset_) / dt;
            // Blends in a share of the measured speed: at dt 0.02 the share is 0.2, so 500
            // measured from rest gives 100. A finger held still measures 0, which lets the speed
            // fade before release.
            velocity_ += (measured - velocity_) * std::min(1.0f, dt * kSpeedFollow);
        }
    } else if (!tracking_ && inertia && velocity_ != 0 && dt > 0) {
        // The power of dt makes the slowing independent of frame rate: at a rate of 0.135, a speed
        // of 1000 is 135 after one second, however many frames that took.
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::fabs(velocity_) < kRestSpeed)
            velocity_ = 0;
        target = offset + velocity_ * dt;
    }
    // Also holds the content within bounds after it changed size.
    lastOffset_ = moveTo(target);
    // Exact comparison works because the clamp returns the target unchanged when it lies within
    // bounds.
    if (!dragging_ && lastOffset_ != target)
        velocity_ = 0; // a glide ran into a bound
}

void ScrollView::onDisable() {
    // With tracking cleared, later moves of a press still held are ignored until a new press
    // begins.
    tracking_ = false;
    dragging_ = false;
    velocity_ = 0;
}

void ScrollView::visitFields(FieldVisitor& v) {
    field(v, "content", content);
    field(v, "dragThreshold", dragThreshold);
    field(v, "inertia", inertia);
    field(v, "decelerationRate", decelerationRate);
    field(v, "fitContentHeight", fitContentHeight);
    field(v, "contentPaddingBottom", contentPaddingBottom);
    field(v, "wheelStep", wheelStep);
}

} // namespace engine
