/*
 * Projects ground feet into the scene's world view and numbers bases and runners.
 */
#include "game/plays/field_geometry.hpp"

namespace Games::Pennantia::FieldGeometry {

engine::Vec3 ToWorld(GroundPoint p, float heightFeet) {
    // A point 100 feet deep on the ground gets y -1.195 and z 0.1.
    return {p.x * kUnitsPerFoot,
            kHomeY + (p.z * kDepthSquash + heightFeet * kHeightSquash) * kUnitsPerFoot,
            p.z * 0.001f};
}

int BaseOrder(Plays::Base base) {
    return base == Plays::Base::None ? -1 : static_cast<int>(base);
}

int RunnerStart(Plays::Runner runner) {
    return static_cast<int>(runner); // Batter 0, First..Third 1..3, None -1
}

} // namespace Games::Pennantia::FieldGeometry
