#include "game/plays/field_geometry.hpp"

#include <cmath>

namespace Games::Pennantia::FieldGeometry {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kBaseDistance = 90;
} // namespace

engine::Vec3 ToWorld(GroundPoint p, float heightFeet) {
    return {p.x * kUnitsPerFoot,
            kHomeY + (p.z * kDepthSquash + heightFeet * kHeightSquash) * kUnitsPerFoot,
            p.z * 0.001f};
}

GroundPoint FromSpot(float angle, float distance) {
    const float bearing = (angle - 45.0f) * kDegrees;
    return {distance * std::sin(bearing), distance * std::cos(bearing)};
}

GroundPoint Base(int order) {
    switch (order) {
    case 1:
        return FromSpot(90, kBaseDistance);
    case 2:
        return FromSpot(45, kBaseDistance * std::sqrt(2.0f));
    case 3:
        return FromSpot(0, kBaseDistance);
    default:
        return {0, 0};
    }
}

GroundPoint Rubber() {
    return {0, 60.5f};
}

float Distance(GroundPoint a, GroundPoint b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

GroundPoint Toward(GroundPoint a, GroundPoint b, float feet) {
    const float d = Distance(a, b);
    if (d <= feet || d <= 0)
        return b;
    return a + (b - a) * (feet / d);
}

int BaseOrder(Plays::Base base) {
    return base == Plays::Base::None ? -1 : static_cast<int>(base);
}

int RunnerStart(Plays::Runner runner) {
    return static_cast<int>(runner); // Batter 0, First..Third 1..3, None -1
}

} // namespace Games::Pennantia::FieldGeometry
