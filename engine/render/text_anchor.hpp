#pragma once
// Where content sits inside a box, the nine anchors: text in its label and children in a
// layout group (widgets), the point of a text mesh's block at its object's position (render).
#include <cstdint>

#include "engine/core/enum_info.hpp"
#include "engine/core/math.hpp"

namespace engine {

enum class TextAnchor : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
PENNANTIA_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
               MiddleRight, LowerLeft, LowerCenter, LowerRight)

/// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
constexpr Vec2 alignmentFactors(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    const int column = (i >= 0 && i < 9) ? i % 3 : 0;
    const int row = (i >= 0 && i < 9) ? i / 3 : 0;
    return {column * 0.5f, row * 0.5f};
}

} // namespace engine
