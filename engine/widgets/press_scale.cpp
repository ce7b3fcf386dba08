/*
 * Eases a scale factor towards a target and applies it to the scale captured in awake. Pointer
 * handlers only choose the target through moveTo; update does the easing and stops writing the
 * scale once the target is reached.
 */
#include "engine/widgets/press_scale.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine {

void PressScale::awake() {
    restScale_ = transform().localScale;
}

void PressScale::onPointerDown(const PointerEventData&) {
    if (const Selectable* control = getComponent<Selectable>())
        if (!control->isInteractable())
            return;
    pressed_ = true;
    moveTo(pressedScale);
}

void PressScale::onPointerUp(const PointerEventData&) {
    if (!pressed_)
        return;
    pressed_ = false;
    moveTo(1);
}

void PressScale::onDisable() {
    // A screen hidden mid-press comes back at rest.
    pressed_ = false;
    from_ = to_ = 1;
    // Applied at once, without easing.
    apply(1);
}

void PressScale::moveTo(float factor) {
    // Starting from the current factor avoids a jump when a release interrupts the swell.
    from_ = current_;
    to_ = factor;
    elapsed_ = 0;
}

void PressScale::update() {
    if (current_ == to_)
        return;
    elapsed_ += Time::unscaledDeltaTime();
    const float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
    // Fast first, then slowing: half the time covers 0.75 of the way.
    const float eased = 1 - (1 - t) * (1 - t);
    // The last step assigns to_ exactly, so the equality test above can end the motion.
    apply(t >= 1 ? to_ : from_ + (to_ - from_) * eased);
}

void PressScale::apply(float factor) {
    current_ = factor;
    transform().localScale = {restScale_.x * factor, restScale_.y * factor, restScale_.z};
}

void PressScale::visitFields(FieldVisitor& v) {
    field(v, "pressedScale", pressedScale);
    field(v, "duration", duration);
}

} // namespace engine
