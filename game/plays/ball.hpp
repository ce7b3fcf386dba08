#pragma once
// The ball of a question scene: flies along a Bezier curve when the scene's timeline tells it
// to (events calling SetMoveTime, then MoveBall with the curve), shown only while it flies.
#include "engine/anim/bezier_curve.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine_handle.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace Games::Pennantia {

class Ball : public engine::Component {
public:
    /// Abandons a flight under way where it is, hides the ball and starts a new flight along
    /// curve lasting the current move time (see MoveBallAlongCurve). Throws
    /// MissingReferenceError when the ball has no renderer.
    void MoveBall(engine::Ref<engine::BezierCurve> curve);
    /// Sets the duration of later flights, in seconds; a flight under way reads it every frame.
    void SetMoveTime(float time);

    // -- Authored fields, in order: batDisableTime, meshRenderer (timeToMove is not saved)
    void visitFields(engine::FieldVisitor& v) override;

    float TimeToMove() const { return timeToMove; }

private:
    /// The flight: its first step (inside MoveBall) shows the ball; each step after the loop
    /// check adds the frame's scaled time step, caps it at totalTime once it passes the move
    /// time, and places the ball at that fraction of the curve; the step after the one that
    /// reaches totalTime hides the ball and ends. With totalTime 0 or less the ball is shown
    /// and hidden at once and never moves.
    engine::Routine MoveBallAlongCurve(engine::Ref<engine::BezierCurve> curve, float totalTime);

    float timeToMove = 0;
    float batDisableTime = 0.5f; // authored; nothing reads it
    engine::Ref<engine::SpriteRenderer> meshRenderer;
};

} // namespace Games::Pennantia
