/*
 * Reads a curve only after checking that it has keys; otherwise it throws an error that names the
 * owner's type, the field and the object's path.
 */
#include "game/ui/curve_value.hpp"

#include <string>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"

namespace Games::UI {

float EvaluateCurve(const engine::AnimationCurve& curve, float t, const engine::Component& owner,
                    std::string_view fieldName) {
    if (curve.empty())
        throw engine::MissingReferenceError(owner.typeName() + "." + std::string(fieldName) +
                                            " on '" + owner.object().path() + "' is not set");
    return curve.evaluate(t);
}

} // namespace Games::UI
