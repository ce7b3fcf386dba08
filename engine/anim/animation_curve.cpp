/*
 * Evaluates keyframed curves with cubic Hermite interpolation and keeps their key list valid. The
 * vector constructor, the ready-made curves and the reading path pass whole lists through setKeys,
 * while addKey checks and places a single key. Both leave keys_ sorted by time with finite times
 * and values, which evaluate relies on for its binary search and its division.
 */
#include "engine/anim/animation_curve.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/data/field_visitor.hpp"

namespace engine {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

void checkKey(const Keyframe& k, std::size_t index) {
    const auto fail = [&](const char* what) {
        throw std::invalid_argument("animation curve key " + std::to_string(index) + " has " +
                                    what);
    };
    if (!std::isfinite(k.time))
        fail("a time that is not a finite number");
    if (!std::isfinite(k.value))
        fail("a value that is not a finite number");
    // Infinite tangents pass on purpose, since evaluate reads them as steps.
    if (std::isnan(k.inTangent) || std::isnan(k.outTangent))
        fail("a tangent that is not a number");
}

} // namespace

void Keyframe::visitFields(FieldVisitor& v) {
    field(v, "time", time);
    field(v, "value", value);
    field(v, "inTangent", inTangent);
    field(v, "outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    setKeys(std::move(keys));
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // The slope stays right when the times come in reverse: linear(1, 5, 0, 3) gives -2 / -1 = 2,
    // and setKeys then puts the key at 0 first.
    const float slope = t0 == t1 ? 0.0f : (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::constant(float v) {
    return AnimationCurve({Keyframe{0, v, 0, 0}});
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty())
        return 0;
    if (std::isnan(t))
        return keys_.back().value;
    // The first key later than t; the interval is [hi - 1, hi).
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const Keyframe& k) { return time < k.time; });
    if (hi == keys_.begin())
        return keys_.front().value;
    if (hi == keys_.end())
        return keys_.back().value;
    const Keyframe& k0 = *(hi - 1);
    const Keyframe& k1 = *hi;
    // This must come before the tangents are multiplied: at s = 0 an infinite m0 times h10 = 0
    // would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent))
        return k0.value;

    const float dt = k1.time - k0.time; // > 0: k0.time <= t < k1.time
    const float s = (t - k0.time) / dt;
    const float m0 = k0.outTangent * dt;
    const float m1 = k1.inTangent * dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights. At s = 0 only h00 is non-zero, so a key's own time returns its value. With
    // flat tangents only the h01 term moves the value: easeInOut(0, 0, 1, 1) at 0.25 gives
    // -0.03125 + 0.1875 = 0.15625.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        checkKey(keys[i], i);
    // The sort has to be stable, because the order of keys with equal times decides which value
    // the curve jumps to.
    std::stable_sort(keys.begin(), keys.end(), earlier);
    keys_ = std::move(keys);
}

std::size_t AnimationCurve::addKey(Keyframe key) {
    // The index in an error message is the current key count, not the place the key would sort to.
    checkKey(key, keys_.size());
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
    const auto inserted = keys_.insert(at, key);
    return static_cast<std::size_t>(inserted - keys_.begin());
}

void AnimationCurve::visitFields(FieldVisitor& v) {
    if (!v.reading()) {
        field(v, "keys", keys_);
        return;
    }
    // Read keys start from defaults, so a key that leaves out its tangents gets flat ones
    // rather than those of whichever key had its place before.
    std::size_t size = keys_.size();
    if (!v.beginArray("keys", size))
        return;
    std::vector<Keyframe> keys(size);
    for (Keyframe& k : keys)
        field(v, {}, k);
    v.endArray();
    // Going through setKeys checks and sorts loaded keys too; if it throws, the old keys remain.
    setKeys(std::move(keys));
}

} // namespace engine
