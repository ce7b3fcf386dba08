#pragma once
// Animation curves: a value over time, given by keyframes with tangents. Tweens and view
// animations map their progress through one of these.
//
// Between two neighbouring keys the curve is the cubic Hermite spline of the left key's value
// and out-tangent and the right key's value and in-tangent, the tangents scaled by the length
// of the interval (so a tangent is a slope in value per unit of time). Before the first key
// the curve holds the first key's value, after the last key the last key's value.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

class FieldVisitor;

/// One key of an AnimationCurve. Tangents are slopes (value per second); an infinite tangent
/// on either side of an interval makes that interval a step (see AnimationCurve::evaluate).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    bool operator==(const Keyframe&) const = default;
    void visitFields(FieldVisitor& v);
};

/// A plain value type: copy it, compare it, evaluate it. Keys are kept sorted by time; keys
/// with equal times keep the order they were given in and make the curve jump there.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Sorts the keys; throws std::invalid_argument as setKeys does.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // -- Ready-made curves
    /// A straight line from (t0, v0) to (t1, v1): both keys carry the line's slope. Equal
    /// times give a jump from v0 to v1 at t0.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with zero tangents: starts and ends at rest (smoothstep).
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
    /// One key at time 0: v at every time.
    static AnimationCurve constant(float v);

    // -- Evaluation
    /// The curve's value at time t. An empty curve gives 0, a one-key curve its value. At a
    /// key's time the result is that key's value exactly (the last of several keys at one
    /// time). An interval with an infinite tangent on either side holds its left key's value
    /// up to the right key. A NaN time counts as past the last key.
    float evaluate(float t) const;

    // -- Keys
    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t keyCount() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    /// Replaces the keys and sorts them by time. Throws std::invalid_argument, leaving the
    /// curve as it was, when a time or value is not finite or a tangent is NaN.
    void setKeys(std::vector<Keyframe> keys);
    /// Inserts the key after any keys at the same or an earlier time; returns its index.
    /// Throws std::invalid_argument as setKeys does.
    std::size_t addKey(Keyframe key);

    bool operator==(const AnimationCurve&) const = default;

    /// Lists the keys as the field "keys". Read keys start from a default Keyframe (fields the
    /// data leaves out are 0) and go through setKeys.
    void visitFields(FieldVisitor& v);

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
