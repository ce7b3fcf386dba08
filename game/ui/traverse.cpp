/*
 * Moves an element from one recorded point to the next, with two indices for the ends of the
 * current segment and a timer of its own for the progress within it. The started hook has to come
 * before the first running step, because until then both indices are 0 and name the same point.
 */
#include "game/ui/traverse.hpp"

#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/ui/curve_value.hpp"

namespace Games::UI {

void Traverse::OnAnimationStarted() {
    Animatable::OnAnimationStarted();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
}

void Traverse::OnAnimationEnded() {
    Animatable::OnAnimationEnded();
    currentTargetIndex = 1;
    lastTargetIndex = 0;
}

void Traverse::OnAnimationRunning(float percentage) {
    Animatable::OnAnimationRunning(percentage);
    const auto count = static_cast<std::int32_t>(traversePoint.size());
    // With three points the index pairs run 0-1, 1-2, 2-0 and then 0-1 again.
    if (currentTime > duration) {
        ++lastTargetIndex;
        ++currentTargetIndex;
        currentTime = 0;
        if (lastTargetIndex >= count)
            lastTargetIndex = 0;
        if (currentTargetIndex >= count)
            currentTargetIndex = 0;
        return;
    }
    // Time is added before the curve is read, so with duration 1 and a step of 0.02 the first
    // position comes from the curve at 0.02, not at 0.
    currentTime += engine::Time::fixedDeltaTime();
    const float t = EvaluateCurve(curve, currentTime / duration, *this, "curve");
    const engine::Vec3& from = traversePoint.at(static_cast<std::size_t>(lastTargetIndex));
    const engine::Vec3& to = traversePoint.at(static_cast<std::size_t>(currentTargetIndex));
    rectTransform->setAnchoredPosition(
        {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
}

void Traverse::Record() {
    const engine::Vec2 p = rectTransform->anchoredPosition();
    traversePoint.push_back({p.x, p.y, 0});
}

void Traverse::visitFields(engine::FieldVisitor& v) {
    Animatable::visitFields(v);
    engine::field(v, "finalPosition", finalPosition);
    engine::field(v, "traversePoint", traversePoint);
}

} // namespace Games::UI
