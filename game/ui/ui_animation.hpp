#pragma once
// Whole-view animations: components on a view's object, next to its UIAnimator, that animate
// the view's content as a whole while it is shown or hidden. An animation does nothing by
// itself: the animator collects the animations on its object when it is created (by
// uIAnimationType) and calls the three hooks from its sequences, handing the running hook
// the value of the animation's own curve at the sequence's progress.
//
// What is animated: on a Popup, its second child (its first child is its overlay); on a
// Screen or NavBar, its first child. On any other object (a Module, or no view) the creation
// hook logs "No Base UI on : <object name>" and leaves content unset, so the kinds' hooks
// fail with a missing-reference error.
#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/widgets/canvas.hpp"
#include "game/ui/animation_event.hpp"
#include "game/ui/base_ui.hpp"

namespace Games::UI {

class UIAnimation : public engine::Component {
public:
    /// Show puts the animation in the animator's show list, anything else in its hide list.
    UIAnimationType uIAnimationType = UIAnimationType::Show;

    /// Creation hook: finds content and overlay (see the top), the canvas and the view.
    void awake() override;

    // -- Hooks the animator calls; the base only keeps isAnimationRunning.
    virtual void OnAnimationStarted();
    virtual void OnAnimationEnded();
    /// percentage is the curve's value, used as it comes (it may overshoot 0..1).
    virtual void OnAnimationRunning(float percentage);

    bool IsAnimationRunning() const { return isAnimationRunning; }
    /// The object the kinds animate, or a missing handle.
    const engine::Ref<engine::Object>& Content() const { return content; }
    const engine::Ref<engine::Object>& Overlay() const { return overlay; }

    void visitFields(engine::FieldVisitor& v) override;

protected:
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Object> overlay;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<BaseUI> baseUI;
    bool isAnimationRunning = false;

public:
    /// Maps the sequence's progress (0 at its start, 1 at the animator's animationTime) to the
    /// value handed to OnAnimationRunning. Evaluated by the animator.
    engine::AnimationCurve animationCurve;
};

} // namespace Games::UI
