/*
 * Moves the ball along a curve in a routine that advances once a frame, with at most one flight
 * running at a time.
 */
#include "game/plays/ball.hpp"

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void Ball::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "batDisableTime", batDisableTime);
    engine::field(v, "meshRenderer", meshRenderer);
}

void Ball::SetMoveTime(float time) {
    timeToMove = time;
}

void Ball::MoveBall(engine::Ref<engine::BezierCurve> curve) {
    // Without this an earlier flight would go on moving the ball and hide it in the middle of the
    // new one.
    stopAllRoutines();
    meshRenderer->setEnabled(false);
    startRoutine(MoveBallAlongCurve(std::move(curve), timeToMove));
}

engine::Routine Ball::MoveBallAlongCurve(engine::Ref<engine::BezierCurve> curve, float totalTime) {
    meshRenderer->setEnabled(true);
    float currentTime = 0;
    for (;;) {
        if (!(currentTime < totalTime)) {
            meshRenderer->setEnabled(false);
            co_return;
        }
        currentTime += engine::Time::deltaTime();
        // With both times 0.5 and steps of 0.2, the fractions are 0.4, 0.8 and 1, so the flight
        // ends exactly on the curve's end.
        if (currentTime > timeToMove)
            currentTime = totalTime;
        transform().setPosition(curve->pointAt(currentTime / totalTime));
        co_await engine::NextFrame{};
    }
}

} // namespace Games::Pennantia
