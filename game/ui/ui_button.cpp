/*
 * Turns pointer presses and releases into short scale animations. Both handlers go through
 * StartAnimation, which checks that the button may react and then starts Animate; that routine
 * writes the scale through SetScale once per frame. The pressed scale has to be taken in awake,
 * before an animation changes the scale it is derived from.
 */
#include "game/ui/ui_button.hpp"

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/button.hpp"
#include "game/ui/curve_value.hpp"

namespace Games::UI {

void UIButton::awake() {
    // Each axis is scaled on its own, so proportions are kept: (2, 1) gives (2.1, 1.05).
    const engine::Vec3& scale = transform().localScale;
    largeSize = {scale.x * mux, scale.y * mux};
}

void UIButton::onPointerDown(const engine::PointerEventData&) {
    StartAnimation(PointerState::Down, {1, 1}, largeSize);
}

void UIButton::onPointerUp(const engine::PointerEventData&) {
    StartAnimation(PointerState::Up, largeSize, {1, 1});
}

void UIButton::StartAnimation(PointerState state, engine::Vec2 fromScale, engine::Vec2 toScale) {
    if (!canAnimate)
        return;
    auto* button = getComponent<engine::Button>();
    if (!button)
        throw engine::MissingReferenceError("UIButton on '" + object().path() +
                                            "' has no Button beside it");
    if (!button->isInteractable())
        return;
    pState = state;
    // Stopping the old routine first leaves a single writer of the scale.
    stopAllRoutines();
    startRoutine(Animate(fromScale, toScale));
}

void UIButton::SetScale(engine::Vec2 scale) {
    // A rect transform's scale is its object's transform scale.
    transform().localScale = {scale.x, scale.y, 0};
}

engine::Routine UIButton::Animate(engine::Vec2 fromScale, engine::Vec2 toScale) {
    float elapsed = 0;
    while (elapsed < kAnimationTime) {
        const float t = EvaluateCurve(buttonCurve, elapsed / kAnimationTime, *this, "buttonCurve");
        SetScale(fromScale + (toScale - fromScale) * t);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop stops short of progress 1: with 0.06 s frames it samples 0, 0.3, 0.6 and 0.9, then
    // ends at 0.24. This write lands on the target whatever the curve's last value.
    SetScale(toScale);
    co_await engine::NextFrame{};
}

void UIButton::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "canAnimate", canAnimate);
    engine::field(v, "buttonCurve", buttonCurve);
}

} // namespace Games::UI
