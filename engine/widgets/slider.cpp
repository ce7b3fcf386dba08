/*
 * Keeps a number within a range and shows it by moving the anchors of a fill and a handle. Setters
 * and pointer input meet in set, which clamps, stores, redraws and then notifies. Pointer input
 * takes the reverse path of the drawing: moveTo turns a window position into a fraction of the
 * track, and setNormalizedValue turns that into a value.
 */
#include "engine/widgets/slider.hpp"

#include <cmath>
#include <utility>

#include "engine/core/object.hpp"

namespace engine {

namespace {
bool horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
} // namespace

float Slider::clampValue(float v) const {
    // NaN compares false with both bounds and would pass through the clamp, so it is replaced
    // first.
    if (std::isnan(v))
        v = minValue_;
    if (v < minValue_)
        v = minValue_;
    if (v > maxValue_)
        v = maxValue_;
    if (wholeNumbers_)
        v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    // Compared after clamping, so dragging on past the end of the track does not repeat the event.
    // Listeners run last and find the value and visuals already updated.
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify)
        onValueChanged.invoke(value_, &object());
}

float Slider::normalizedValue() const {
    const float span = maxValue_ - minValue_;
    // An empty range, with equal ends, gives 0 instead of a division by zero.
    if (!(span > 0))
        return 0;
    return clamp01((value_ - minValue_) / span);
}

void Slider::setNormalizedValue(float n) {
    if (std::isnan(n))
        n = 0;
    setValue(minValue_ + (maxValue_ - minValue_) * clamp01(n));
}

void Slider::setRange(float min, float max) {
    if (std::isnan(min))
        min = 0;
    if (std::isnan(max))
        max = min;
    if (min > max)
        std::swap(min, max);
    minValue_ = min;
    maxValue_ = max;
    // Fits the old value to the new range and notifies if that changed it: a value of 8 becomes 5
    // when the range shrinks to 0..5.
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    setValue(value_);
}

void Slider::setDirection(SliderDirection d) {
    direction_ = d;
    updateVisuals();
}

// Anchors change along the slider's axis and keep their authored values across it. RightToLeft at
// a quarter gives place 0.75: the fill spans 0.75 to 1 and the handle stands at 0.75.
void Slider::updateVisuals() {
    const float n = normalizedValue();
    const float place = reversed(direction_) ? 1 - n : n;
    const bool h = horizontal(direction_);
    if (RectTransform* fill = fillRect.tryGet()) {
        Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        float& a = h ? lo.x : lo.y;
        float& b = h ? hi.x : hi.y;
        if (reversed(direction_)) {
            a = place;
            b = 1;
        } else {
            a = 0;
            b = place;
        }
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.tryGet()) {
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        (h ? lo.x : lo.y) = place;
        (h ? hi.x : hi.y) = place;
        handle->setAnchors(lo, hi);
    }
}

// The fill's parent is measured first because the fill's anchors are fractions of that rect, which
// keeps the pointer and the fill's edge together. The handle's parent and then the slider's own
// rect are the fallbacks.
void Slider::moveTo(const PointerEventData& data) {
    const RectTransform* area = nullptr;
    if (const RectTransform* fill = fillRect.tryGet())
        if (Object* p = fill->object().parent())
            area = p->getComponent<RectTransform>();
    if (!area)
        if (const RectTransform* handle = handleRect.tryGet())
            if (Object* p = handle->object().parent())
                area = p->getComponent<RectTransform>();
    if (!area)
        area = getComponent<RectTransform>();
    if (!area)
        return;
    const auto local = area->windowToLocal(data.position);
    if (!local)
        return;
    const Rect r = area->rect();
    const bool h = horizontal(direction_);
    const float extent = h ? r.width : r.height;
    if (!(extent > 0))
        return;
    // For a track with x -100 and width 200, a local x of 50 gives 0.75. Positions beyond the ends
    // are clamped by setNormalizedValue.
    float n = h ? (local->x - r.x) / extent : (local->y - r.y) / extent;
    if (reversed(direction_))
        n = 1 - n;
    setNormalizedValue(n);
}

void Slider::pressed(const PointerEventData& data) {
    moveTo(data);
}

void Slider::dragged(const PointerEventData& data) {
    moveTo(data);
}

void Slider::onEnable() {
    updateVisuals();
}

void Slider::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "fillRect", fillRect);
    field(v, "handleRect", handleRect);
    field(v, "direction", direction_);
    field(v, "minValue", minValue_);
    field(v, "maxValue", maxValue_);
    field(v, "wholeNumbers", wholeNumbers_);
    field(v, "value", value_);
    field(v, "onValueChanged", onValueChanged);
    // The loaded range is put in order before the value is clamped to it. The value is assigned
    // directly, not through set, so loading does not fire onValueChanged.
    if (v.reading()) {
        if (std::isnan(minValue_))
            minValue_ = 0;
        if (std::isnan(maxValue_))
            maxValue_ = minValue_;
        if (minValue_ > maxValue_)
            std::swap(minValue_, maxValue_);
        value_ = clampValue(value_);
        updateVisuals();
    }
}

} // namespace engine
