#pragma once
// Element tweens: a component on one user-interface element that changes one property of it
// over a fixed time. Animatable holds the timing and runs the routine; the kinds (tweens.hpp,
// traverse.hpp) apply the values.
//
// Started either by the view animator (at creation a tween with shouldAnimateWhenScreenIsShowed
// registers with the nearest UIAnimator above its object, as a show or a hide tween) or
// directly by game code through StartAnimate and StopAnimate.
//
// The routine (elapsed is its own clock, in seconds):
//   first step (inside StartAnimate): elapsed = 0; event walk; OnAnimationStarted; then wait
//     `delay` seconds of scaled game time (the wait prepared at creation or by Validate);
//   every later step: event walk; then while elapsed <= duration: OnAnimationRunning with the
//     curve at elapsed / duration, elapsed grows by the engine's fixed step (0.02 s), and a
//     Continuous tween that passes duration starts over at 0; next frame;
//   otherwise (Once only): OnAnimationEnded, one more frame, and the routine ends.
// A duration of 0 or less has no running steps: the step after the delay ends the tween, for
// either cycle type (there is no progress to loop over).
// The event walk invokes every one of animationEvents on every call; their times are not read.
//
//   state      isAnimationRunning  entered by                 left by
//   idle       false               creation                   StartAnimate (object active)
//   delay      true                the start hook             the wait's end
//   running    true                the first running step     the end step, StopAnimate,
//                                                             deactivation
//   ended      false               the end hook               StartAnimate
// A tween whose object is deactivated mid-run stops without its end hook and keeps
// isAnimationRunning true until the next StopAnimate.
#include <cstdint>
#include <vector>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/core/routine.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/ui/animation_event.hpp"

namespace Games::UI {

enum class AnimationCycleType : std::int32_t {
    /// Runs for duration, applies the end values and finishes.
    Once = 0,
    /// Starts over each time duration is exceeded, until stopped.
    Continuous = 1,
};
PENNANTIA_ENUM(AnimationCycleType, Once, Continuous)

class Animatable : public engine::Component {
public:
    // -- Authored fields (isAnimationRunning is not saved)
    /// Register with the enclosing view's animator at creation.
    bool shouldAnimateWhenScreenIsShowed = true;
    /// The animator list to join.
    UIAnimationType animationType = UIAnimationType::Show;
    AnimationCycleType cycleType = AnimationCycleType::Once;
    /// Maps elapsed / duration to the value handed to OnAnimationRunning (used as it comes).
    engine::AnimationCurve curve;
    /// True from the start hook to the end hook. Callers that restart a tween read it first.
    bool isAnimationRunning = false;

protected:
    /// The element's rect transform, found at creation: what the geometric kinds change.
    engine::Ref<engine::RectTransform> rectTransform;

public:
    /// Seconds of scaled game time between the start hook and the first running step. A
    /// change after creation takes effect through Validate.
    float delay = 0;
    /// Seconds of one run.
    float duration = 0.4f;

private:
    engine::RoutineHandle animationRoutine;
    engine::WaitForSeconds waitForSeconds{0};

public:
    /// Invoked on every step of the routine (see the top).
    std::vector<AnimationEvent> animationEvents;

    // -- Operations
    /// Creation hook: prepares the delay wait, finds the rect transform and registers with
    /// the nearest UIAnimator above the element when shouldAnimateWhenScreenIsShowed.
    void awake() override;
    /// With the element's object active in the hierarchy: starts a new routine and keeps its
    /// handle (a routine started before goes on beside it). Otherwise does nothing.
    void StartAnimate();
    /// With a handle kept (ever started): stops that routine and calls OnAnimationEnded, also
    /// when the routine had already ended. A tween never started ignores it.
    void StopAnimate();
    /// A new, unstarted routine (see the top).
    engine::Routine AnimateShow();
    /// Prepares the delay wait again from the current delay.
    void Validate();
    /// The first object above childObject (not childObject itself) that carries a UIAnimator,
    /// or nullptr.
    static engine::Object* FindBaseUI(engine::Object& childObject);
    /// Invokes every event of animationEvents, in order.
    void CheckForAnimationEvent();

    // -- Hooks; the base keeps isAnimationRunning (true on start and running, false on end)
    virtual void OnAnimationStarted();
    virtual void OnAnimationEnded();
    virtual void OnAnimationRunning(float percentage);

    bool HasStarted() const { return static_cast<bool>(animationRoutine); }
    float PreparedDelay() const { return waitForSeconds.seconds; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    /// The position of the event walk in progress.
    std::int32_t counter = 0;
};

} // namespace Games::UI
