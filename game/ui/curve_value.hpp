#pragma once
// Evaluating an authored curve. A curve with no keys is one that was never authored: using
// it is a missing reference, not a silent 0.
#include <string_view>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/component.hpp"

namespace Games::UI {

/// The curve's value at t. Throws engine::MissingReferenceError naming owner's object and the
/// field when the curve has no keys.
float EvaluateCurve(const engine::AnimationCurve& curve, float t, const engine::Component& owner,
                    std::string_view fieldName);

} // namespace Games::UI
