/*
 * Runs a tween as a routine that passes through a delay, running steps and an end, handing curve
 * values to virtual hooks that derived kinds override. awake has to come before a start, since it
 * prepares the wait and finds the rect transform. The base hooks are what write
 * isAnimationRunning, so an override that does not call them leaves the flag as it was. Inside the
 * routine the event walk comes before whichever hook is due.
 */
#include "game/ui/animatable.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/ui/curve_value.hpp"
#include "game/ui/ui_animator.hpp"

namespace Games::UI {

void Animatable::awake() {
    waitForSeconds = engine::WaitForSeconds{delay};
    rectTransform = getComponent<engine::RectTransform>();
    if (!shouldAnimateWhenScreenIsShowed)
        return;
    // The animator needs no null check: FindBaseUI returns only an object that carries one.
    if (engine::Object* owner = FindBaseUI(object()))
        owner->getComponent<UIAnimator>()->RegisterAnimatable(*this, animationType);
}

engine::Object* Animatable::FindBaseUI(engine::Object& childObject) {
    for (engine::Object* o = childObject.parent(); o; o = o->parent())
        if (o->getComponent<UIAnimator>())
            return o;
    return nullptr;
}

void Animatable::Validate() {
    waitForSeconds = engine::WaitForSeconds{delay};
}

void Animatable::StartAnimate() {
    if (!object().activeInHierarchy())
        return;
    animationRoutine = startRoutine(AnimateShow());
}

void Animatable::StopAnimate() {
    if (!animationRoutine)
        return;
    // A stopped routine never reaches its own end branch, so the end hook is called by hand.
    stopRoutine(animationRoutine);
    OnAnimationEnded();
}

void Animatable::CheckForAnimationEvent() {
    // A local index: an event that restarts this tween walks the list itself.
    for (std::size_t i = 0; i < animationEvents.size(); ++i) {
        counter = static_cast<std::int32_t>(i);
        animationEvents[i].Event.invoke();
    }
}

engine::Routine Animatable::AnimateShow() {
    float elapsed = 0;
    CheckForAnimationEvent();
    OnAnimationStarted();
    co_await waitForSeconds;
    for (;;) {
        CheckForAnimationEvent();
        // The duration test comes first and guards the division below. Equality still runs, so the
        // curve can be read at its very end, 1.
        if (duration > 0 && elapsed <= duration) {
            OnAnimationRunning(EvaluateCurve(curve, elapsed / duration, *this, "curve"));
            // Adds a fixed step per frame, not the frame's real length: at 0.02 s a step, a
            // duration of 0.4 s takes about 20 frames at any frame rate.
            elapsed += engine::Time::fixedDeltaTime();
            // Resetting here keeps a looping tween of positive duration out of the end branch.
            if (cycleType == AnimationCycleType::Continuous && elapsed > duration)
                elapsed = 0;
            co_await engine::NextFrame{};
        } else {
            OnAnimationEnded();
            co_await engine::NextFrame{};
            co_return;
        }
    }
}

void Animatable::OnAnimationStarted() {
    isAnimationRunning = true;
}

void Animatable::OnAnimationEnded() {
    isAnimationRunning = false;
}

void Animatable::OnAnimationRunning(float) {
    isAnimationRunning = true;
}

void Animatable::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "shouldAnimateWhenScreenIsShowed", shouldAnimateWhenScreenIsShowed);
    engine::field(v, "animationType", animationType);
    engine::field(v, "cycleType", cycleType);
    engine::field(v, "curve", curve);
    engine::field(v, "delay", delay);
    engine::field(v, "duration", duration);
    engine::field(v, "animationEvents", animationEvents);
}

} // namespace Games::UI
