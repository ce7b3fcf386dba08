/*
 * Applies curve values to one property of a view's content. On creation the base hook finds
 * content and the kind then takes the component it needs from it; after that the running hook
 * writes intermediate values and the ended hook fixed ones. These hooks set isAnimationRunning
 * themselves instead of calling the base versions, so a new kind has to do one or the other.
 */
#include "game/ui/ui_animation_kinds.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::UI {
namespace {
// A curve that dips to -0.1 gives -1 for a = 0 and b = 10.
float lerpUnclamped(float a, float b, float v) {
    return a + (b - a) * v;
}
} // namespace

// -- UIFade

void UIFade::awake() {
    UIAnimation::awake();
    // content is set by the base hook, so the two lines cannot change places.
    canvasGroup = content->getComponent<engine::CanvasGroup>();
}

void UIFade::OnAnimationRunning(float percentage) {
    canvasGroup->alpha = lerpUnclamped(initialAlpha, targetAlpha, percentage);
    isAnimationRunning = true;
}

void UIFade::OnAnimationEnded() {
    canvasGroup->alpha = 1;
    isAnimationRunning = false;
}

void UIFade::visitFields(engine::FieldVisitor& v) {
    UIAnimation::visitFields(v);
    engine::field(v, "initialAlpha", initialAlpha);
    engine::field(v, "targetAlpha", targetAlpha);
}

// -- UIRotate

void UIRectAnimation::awake() {
    UIAnimation::awake();
    rectTransform = content->getComponent<engine::RectTransform>();
}

void UIRotate::OnAnimationRunning(float percentage) {
    // With finalRotation 180 a value of 0.25 gives 45 degrees.
    rectTransform->setRotation(finalRotation * percentage);
    isAnimationRunning = true;
}

void UIRotate::OnAnimationEnded() {
    rectTransform->setRotation(finalRotation);
    isAnimationRunning = false;
}

void UIRotate::visitFields(engine::FieldVisitor& v) {
    UIAnimation::visitFields(v);
    engine::field(v, "finalRotation", finalRotation);
}

// -- UIScale

void UIScale::OnAnimationRunning(float percentage) {
    // z stays 0 during the run and takes finalScale.z only in the ended hook.
    rectTransform->setLocalScale({lerpUnclamped(initScale.x, finalScale.x, percentage),
                                  lerpUnclamped(initScale.y, finalScale.y, percentage), 0});
    isAnimationRunning = true;
}

void UIScale::OnAnimationEnded() {
    rectTransform->setLocalScale(finalScale);
    isAnimationRunning = false;
}

void UIScale::visitFields(engine::FieldVisitor& v) {
    UIAnimation::visitFields(v);
    engine::field(v, "initScale", initScale);
    engine::field(v, "finalScale", finalScale);
}

// -- UISlide

void UISlide::OnAnimationRunning(float percentage) {
    rectTransform->setAnchoredPosition({lerpUnclamped(initPos.x, finalPos.x, percentage),
                                        lerpUnclamped(initPos.y, finalPos.y, percentage)});
    isAnimationRunning = true;
}

void UISlide::OnAnimationEnded() {
    // Lands on the exact position even when the last running value was not 1.
    rectTransform->setAnchoredPosition(finalPos.xy());
    isAnimationRunning = false;
}

void UISlide::visitFields(engine::FieldVisitor& v) {
    UIAnimation::visitFields(v);
    engine::field(v, "initPos", initPos);
    engine::field(v, "finalPos", finalPos);
}

} // namespace Games::UI
