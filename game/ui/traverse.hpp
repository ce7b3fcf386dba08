#pragma once
// An element tween that walks the element along recorded anchored positions. duration is the
// time of one segment, measured by currentTime, which only a completed segment resets (a walk
// stopped mid-segment resumes next run with the time left over). Each running step:
//   - when currentTime exceeds duration: move on to the next segment (both indices + 1, an
//     index that reaches the count of points wraps to 0, currentTime = 0); no movement;
//   - otherwise: currentTime += the fixed step; t = curve at currentTime / duration; position
//     = lerp of x and y from traversePoint[lastTargetIndex] to traversePoint[currentTargetIndex].
// The routine's progress value is ignored. With Once the walk covers about the first segment;
// with Continuous it cycles through every point, from the last back to the first, standing
// still for one step at each. Fewer than two points: the first running step fails with
// std::out_of_range.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "game/ui/animatable.hpp"

namespace Games::UI {

class Traverse : public Animatable {
public:
    /// Not read.
    engine::Vec3 finalPosition;
    std::vector<engine::Vec3> traversePoint;

    /// Both hooks set the segment to 0 -> 1; the position stays where it is.
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;

    /// Authoring: appends the element's anchored position as (x, y, 0) to traversePoint.
    void Record();

    std::int32_t CurrentTargetIndex() const { return currentTargetIndex; }
    std::int32_t LastTargetIndex() const { return lastTargetIndex; }

    void visitFields(engine::FieldVisitor& v) override;

private:
    std::int32_t currentTargetIndex = 0;
    std::int32_t lastTargetIndex = 0;
    float currentTime = 0;
};

} // namespace Games::UI
