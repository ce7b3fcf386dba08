#pragma once
// Press feedback for a button: while a press is held the element swells to mux (1.05) times
// the scale it was authored at, and on release it shrinks back to (1, 1), each as a 0.2-second
// curve-driven animation. It sits next to the engine's Button and answers the event system's
// pointer-down and pointer-up notifications; no game code calls it.
//
// Each animation starts from its fixed start scale ((1, 1) for the grow, the pressed scale for
// the shrink), not from where the element stands, and writes 0 into the z scale on every
// step. Unlike the view animations it advances by each frame's scaled time step, so it lasts
// 0.2 seconds whatever the frame rate. A press on a button that does not accept interaction
// (its own flag or a canvas group above it) is ignored; with canAnimate off nothing is done,
// and without a Button on the object the notification fails with a missing-reference error.
#include <cstdint>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine_handle.hpp"
#include "engine/widgets/pointer_events.hpp"

namespace Games::UI {

class UIButton : public engine::Component,
                 public engine::IPointerUpHandler,
                 public engine::IPointerDownHandler {
public:
    enum class PointerState : std::int32_t { None = 0, Down = 1, Up = 2 };

    /// Length of the grow and the shrink, in seconds.
    static constexpr float kAnimationTime = 0.2f;

    // -- Authored fields
    bool canAnimate = true;
    /// Maps the animation's progress (0..1) to the blend between its start and end scale.
    engine::AnimationCurve buttonCurve;

    /// Creation hook: the pressed scale, from the element's scale now.
    void awake() override;

    /// Starts the shrink from the pressed scale back to (1, 1).
    void onPointerUp(const engine::PointerEventData& data) override;
    /// Starts the grow from (1, 1) to the pressed scale.
    void onPointerDown(const engine::PointerEventData& data) override;

    engine::Vec2 LargeSize() const { return largeSize; }
    PointerState LastPointerState() const { return pState; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    void StartAnimation(PointerState state, engine::Vec2 fromScale, engine::Vec2 toScale);
    engine::Routine Animate(engine::Vec2 fromScale, engine::Vec2 toScale);
    void SetScale(engine::Vec2 scale);

    engine::Vec2 largeSize{1, 1};
    /// The pressed-scale factor (not saved).
    float mux = 1.05f;
    PointerState pState = PointerState::None;
};

} // namespace Games::UI
