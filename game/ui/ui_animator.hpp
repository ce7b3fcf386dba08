#pragma once
// The view animator: an optional component on a view's object that turns the view's Show and
// Hide into timed sequences. It drives
//   - the whole-view animations (UIAnimation) on its own object, sorted at creation into a
//     show list and a hide list;
//   - the element tweens (Animatable) below the view, which register themselves at creation;
//   - animationEvents, callbacks due at a time into the sequence (one list for both).
//
// A pass walks the animations of one list and animationEvents together by position, from the
// last position down to the first: at each position it calls the pass's hook on that
// animation (if there is one) and invokes that event (if there is one and its time is at most
// the pass's threshold). Nothing remembers that an event fired: it fires on every pass whose
// threshold reaches its time.
//
// A sequence (show or hide; `elapsed` is its own clock, in seconds):
//   first step (inside StartShow / StartHide): start pass (OnAnimationStarted, threshold 0);
//   while elapsed <= animationTime, one step per frame: running pass (OnAnimationRunning with
//     each animation's curve at elapsed / animationTime, threshold elapsed), then elapsed
//     grows by the engine's fixed step (0.02 s) whatever the frame's real length;
//   the step after that: end pass (OnAnimationEnded, threshold elapsed); a hide then
//     disables the view; one more frame and the routine ends.
// With animationTime 0 or less there is no running pass: the end pass follows the start pass
// in the first step, so the animations go straight to their end values.
//
// A cut (StopShow / StopHide, called by the view before the opposite sequence starts) runs
// the end pass with threshold 1.0 s when a routine handle is held, and stops the list's
// tweens. Handles are cleared only by a cut, so a sequence that finished on its own is cut
// again (its end state applied once more) at the next opposite request.
#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine_handle.hpp"
#include "game/ui/animatable.hpp"
#include "game/ui/animation_event.hpp"
#include "game/ui/base_ui.hpp"
#include "game/ui/ui_animation.hpp"

namespace Games::UI {

class UIAnimator : public engine::Component {
public:
    /// Timed callbacks; the same list serves show and hide.
    std::vector<AnimationEvent> animationEvents;

    /// Creation hook: sorts the UIAnimations on this object (component order) into the show
    /// and hide lists and finds the view on this object.
    void awake() override;

    /// Stops every routine of the animator (a show, a hide, a pending delayed disable),
    /// enables the view, starts the show sequence (or, with no show animations, resets the
    /// content to scale 1, no rotation, alpha 1 and interactable), then starts every show
    /// tween in registration order. Throws engine::MissingReferenceError, after stopping the
    /// routines, when there is no view on this object.
    void StartShow();
    /// Cuts the show: with a show handle held, stops it, clears it and runs the end pass at
    /// threshold 1.0 s. Then stops every show tween.
    void StopShow();
    /// Starts the hide sequence; with no hide animations, disables the view after
    /// maxHideWaitTime seconds of real time instead. Then starts every hide tween. Stops
    /// nothing of its own.
    void StartHide();
    /// Cuts the hide: with a hide handle held, stops it, clears it, runs the end pass at
    /// threshold 1.0 s and disables the view. Then stops every hide tween.
    void StopHide();
    /// Adds a tween to the show or hide list (kept in registration order); a hide tween
    /// raises maxHideWaitTime to its delay + duration when that is longer.
    virtual void RegisterAnimatable(Animatable& animatable, UIAnimationType animationType);
    /// Content to scale (1, 1, 1) and no rotation; canvas group alpha 1 and interactable.
    /// The anchored position is left alone.
    void ResetToDefault();

    /// New, unstarted sequences (see the top).
    engine::Routine ShowAnimation();
    engine::Routine HideAnimation();

    // -- State, for inspection
    float AnimationTime() const { return animationTime; }
    void SetAnimationTime(float seconds) { animationTime = seconds; }
    float MaxHideWaitTime() const { return maxHideWaitTime; }
    const std::vector<engine::Ref<UIAnimation>>& ShowAnimations() const { return showAnim; }
    const std::vector<engine::Ref<UIAnimation>>& HideAnimations() const { return hideAnim; }
    const std::vector<engine::Ref<Animatable>>& ShowTweens() const { return showAnimatableUI; }
    const std::vector<engine::Ref<Animatable>>& HideTweens() const { return hideAnimatableUI; }
    engine::RoutineHandle ShowHandle() const { return showCoroutine; }
    engine::RoutineHandle HideHandle() const { return hideCoroutine; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    enum class PassHook { Started, Running, Ended };

    /// The walk described at the top. progress is elapsed / animationTime (running passes).
    void RunPass(const std::vector<engine::Ref<UIAnimation>>& animations, PassHook hook,
                 float threshold, float progress = 0);
    engine::Routine Sequence(UIAnimationType type);
    /// Calls operation (StartAnimate or StopAnimate) on every tween of a list, first to last.
    /// Tweens whose components are gone (their objects destroyed) are dropped from the list.
    void ForEachTween(std::vector<engine::Ref<Animatable>>& tweens,
                      void (Animatable::*operation)());

    /// Length of the show and of the hide sequence, in seconds (authored).
    float animationTime = 0;
    engine::RoutineHandle showCoroutine;
    engine::RoutineHandle hideCoroutine;
    std::vector<engine::Ref<UIAnimation>> showAnim;
    std::vector<engine::Ref<UIAnimation>> hideAnim;
    std::vector<engine::Ref<Animatable>> showAnimatableUI;
    std::vector<engine::Ref<Animatable>> hideAnimatableUI;
    /// The position of the walk in progress (the pass's or the tween loop's).
    std::int32_t counter = 0;
    /// The longest delay + duration among the hide tweens.
    float maxHideWaitTime = 0;
    engine::Ref<BaseUI> baseUI;
};

} // namespace Games::UI
