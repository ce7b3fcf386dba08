/*
 * Blends the alpha, rotation, scale or anchored position of a UI element through three hooks: one
 * sets the starting look, one is fed values while the tween runs, and one sets the final look.
 * Each hook calls the Animatable version first, for the shared running state, and then writes its
 * property. Target and final values are separate authored fields, so the property can jump when
 * the tween ends.
 */
#include "game/ui/tweens.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::UI {
namespace {
// With a = 0, b = 10 and v = 1.2 the result is 12, so a curve that overshoots carries the property
// past its target.
float lerpUnclamped(float a, float b, float v) {
    return a + (b - a) * v;
}
} // namespace

// -- Fade

void Fade::awake() {
    Animatable::awake();
    // The handle is looked up on creation and is not among the visited fields, so the hooks depend
    // on this having run.
    image = getComponent<engine::Image>();
}

// The three hooks write alpha through here, so the colour is read afresh each time and a tint set
// by other code during the fade is kept.
void Fade::SetAlpha(float alpha) {
    engine::Image& target = image.get();
    target.color = target.color.withAlpha(alpha);
}

void Fade::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    SetAlpha(fromAlpha);
}

void Fade::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    SetAlpha(lerpUnclamped(fromAlpha, toAlpha, percentage));
}

void Fade::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    // Independent of toAlpha: a fade to 0.2 with finalAlpha 1 jumps to 1 here.
    SetAlpha(finalAlpha);
}

void Fade::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "fromAlpha", fromAlpha);
    engine::field(v, "toAlpha", toAlpha);
    engine::field(v, "finalAlpha", finalAlpha);
}

// -- FadeCanvasGroup

void FadeCanvasGroup::awake() {
    Animatable::awake();
    canvasGroup = getComponent<engine::CanvasGroup>();
}

void FadeCanvasGroup::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    canvasGroup->alpha = fromAlpha;
}

void FadeCanvasGroup::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    canvasGroup->alpha = lerpUnclamped(fromAlpha, toAlpha, percentage);
}

void FadeCanvasGroup::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    canvasGroup->alpha = finalAlpha;
}

void FadeCanvasGroup::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "fromAlpha", fromAlpha);
    engine::field(v, "toAlpha", toAlpha);
    engine::field(v, "finalAlpha", finalAlpha);
}

// -- Rotate

void Rotate::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    rectTransform->setRotation(finalRotation);
}

void Rotate::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // The value scales the angle from zero: a targetRotation of 90 at 0.5 gives 45 degrees,
    // whatever finalRotation holds.
    rectTransform->setRotation(targetRotation * percentage);
}

void Rotate::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    rectTransform->setRotation(finalRotation);
}

void Rotate::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "targetRotation", targetRotation);
    engine::field(v, "finalRotation", finalRotation);
}

// -- Scale

void Scale::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    rectTransform->setLocalScale(fromScale);
}

void Scale::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // This is the engine's vector blend, not the float helper at the top of the file.
    rectTransform->setLocalScale(engine::lerpUnclamped(fromScale, toScale, percentage));
}

void Scale::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    rectTransform->setLocalScale(finalScale);
}

void Scale::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "fromScale", fromScale);
    engine::field(v, "toScale", toScale);
    engine::field(v, "finalScale", finalScale);
}

// -- Translate

void Translate::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    rectTransform->setAnchoredPosition(fromPosition.xy());
}

void Translate::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    // The fields have three components but an anchored position has two, so z takes no part in the
    // blend.
    rectTransform->setAnchoredPosition({lerpUnclamped(fromPosition.x, toPosition.x, percentage),
                                        lerpUnclamped(fromPosition.y, toPosition.y, percentage)});
}

void Translate::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    rectTransform->setAnchoredPosition(finalPosition.xy());
}

void Translate::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "fromPosition", fromPosition);
    engine::field(v, "toPosition", toPosition);
    engine::field(v, "finalPosition", finalPosition);
}

} // namespace Games::UI
