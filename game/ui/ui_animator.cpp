/*
 * Plays a view's show and hide as repeated passes over its whole-view animations and timed events,
 * and starts the registered element tweens beside them. Showing enables the view first and then
 * animates; hiding animates first and disables the view at the end. The stop operations cut a
 * sequence short by applying its end values at once. Both directions share animationEvents but
 * keep separate animation lists, tween lists and routine handles.
 */
#include "game/ui/ui_animator.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/ui/animatable.hpp"
#include "game/ui/base_ui.hpp"
#include "game/ui/curve_value.hpp"
#include "game/ui/ui_animation.hpp"
#include "game/utilities/helper.hpp"

namespace Games::UI {

void UIAnimator::awake() {
    for (UIAnimation* animation : object().getComponents<UIAnimation>()) {
        if (animation->uIAnimationType == UIAnimationType::Show)
            showAnim.emplace_back(animation);
        else
            hideAnim.emplace_back(animation);
    }
    baseUI = getComponent<BaseUI>();
}

void UIAnimator::RegisterAnimatable(Animatable& animatable, UIAnimationType animationType) {
    if (animationType == UIAnimationType::Hide) {
        hideAnimatableUI.emplace_back(animatable);
        // The longest hide tween sets the wait: 0.4 + 0.1 and then 0.4 + 0.3 seconds leave 0.7.
        // The sum is taken at registration, so later changes to a tween's times do not count.
        const float wait = animatable.duration + animatable.delay;
        if (wait > maxHideWaitTime)
            maxHideWaitTime = wait;
    } else {
        showAnimatableUI.emplace_back(animatable);
    }
}

// Walks both lists by one index, from the last entry to the first; with 2 animations and 3 events,
// index 2 has an event only. At a shared index the animation's hook runs before the event. An
// event whose time is at or below threshold is invoked in this pass, whether or not an earlier
// pass invoked it.
void UIAnimator::RunPass(const std::vector<engine::Ref<UIAnimation>>& animations, PassHook hook,
                         float threshold, float progress) {
    // The walk keeps its position in a local: a hook or event that shows or hides this view
    // again runs passes of its own, which must not move this one.
    const std::size_t count = std::max(animations.size(), animationEvents.size());
    for (std::size_t i = count; i-- > 0;) {
        counter = static_cast<std::int32_t>(i);
        if (i < animations.size()) {
            UIAnimation& animation = animations[i].get();
            switch (hook) {
            case PassHook::Started:
                animation.OnAnimationStarted();
                break;
            case PassHook::Running:
                animation.OnAnimationRunning(
                    EvaluateCurve(animation.animationCurve, progress, animation, "animationCurve"));
                break;
            case PassHook::Ended:
                animation.OnAnimationEnded();
                break;
            }
        }
        if (i < animationEvents.size() && animationEvents[i].time <= threshold)
            animationEvents[i].Event.invoke();
    }
}

engine::Routine UIAnimator::ShowAnimation() {
    return Sequence(UIAnimationType::Show);
}

engine::Routine UIAnimator::HideAnimation() {
    return Sequence(UIAnimationType::Hide);
}

engine::Routine UIAnimator::Sequence(UIAnimationType type) {
    const auto& animations = type == UIAnimationType::Show ? showAnim : hideAnim;
    float elapsed = 0;
    RunPass(animations, PassHook::Started, elapsed);
    // A sequence of no length goes straight to its end values (no 0 / 0 progress).
    if (animationTime > 0) {
        // Progress advances one fixed step per frame, not by real frame time: at 0.02 s and an
        // animationTime of 0.5 it runs 0, 0.04, 0.08 and so on, never above 1.
        while (elapsed <= animationTime) {
            RunPass(animations, PassHook::Running, elapsed, elapsed / animationTime);
            elapsed += engine::Time::fixedDeltaTime();
            co_await engine::NextFrame{};
        }
    }
    RunPass(animations, PassHook::Ended, elapsed);
    if (type == UIAnimationType::Hide)
        baseUI->Disable();
    co_await engine::NextFrame{};
}

void UIAnimator::StartShow() {
    // A hide sequence left running would later reach its Disable and switch the shown view off.
    stopAllRoutines();
    baseUI->Enable();
    // Without show animations nothing else would undo what a hide left on the content, such as a
    // final scale of 0. No sequence runs then, so animationEvents are not invoked.
    if (showAnim.empty())
        ResetToDefault();
    else
        showCoroutine = startRoutine(ShowAnimation());
    ForEachTween(showAnimatableUI, &Animatable::StartAnimate);
}

void UIAnimator::StartHide() {
    // With no hide animations, the view stays on until the slowest hide tween has had its time.
    // This path sets no hideCoroutine, so StopHide's closing pass and Disable do not apply to it.
    if (hideAnim.empty())
        Helper::Execute(
            *this, [this] { baseUI->Disable(); }, maxHideWaitTime);
    else
        hideCoroutine = startRoutine(HideAnimation());
    ForEachTween(hideAnimatableUI, &Animatable::StartAnimate);
}

void UIAnimator::StopShow() {
    if (showCoroutine) {
        stopRoutine(showCoroutine);
        // Cleared before the pass, so an event that calls StopShow again does not repeat it.
        showCoroutine = {};
        RunPass(showAnim, PassHook::Ended, 1.0f);
    }
    ForEachTween(showAnimatableUI, &Animatable::StopAnimate);
}

void UIAnimator::StopHide() {
    if (hideCoroutine) {
        stopRoutine(hideCoroutine);
        hideCoroutine = {};
        RunPass(hideAnim, PassHook::Ended, 1.0f);
        // Stopping the routine also drops its own Disable, so it is done here. A show that cuts a
        // hide short must therefore call StopHide before StartShow, which enables the view again.
        baseUI->Disable();
    }
    ForEachTween(hideAnimatableUI, &Animatable::StopAnimate);
}

// Drops tweens that no longer exist as it goes. The index moves on only after a live tween,
// because erasing shifts the next one into the same place.
void UIAnimator::ForEachTween(std::vector<engine::Ref<Animatable>>& tweens,
                              void (Animatable::*operation)()) {
    for (std::size_t i = 0; i < tweens.size();) {
        counter = static_cast<std::int32_t>(i);
        if (Animatable* tween = tweens[i].tryGet()) {
            (tween->*operation)();
            ++i;
        } else {
            tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Resets scale, rotation, alpha and input on the content, but leaves its position alone.
void UIAnimator::ResetToDefault() {
    engine::Transform& t = baseUI->content->transform();
    t.localScale = {1, 1, 1};
    t.localEulerAngles = {0, 0, 0};
    engine::CanvasGroup& group = baseUI->canvasGroup.get();
    group.alpha = 1;
    group.interactable = true;
}

void UIAnimator::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "animationTime", animationTime);
    engine::field(v, "animationEvents", animationEvents);
}

} // namespace Games::UI
