#pragma once
// Where things stand on the field of a question scene, and how the field is seen.
//
// Ground points are in feet: x toward the first-base side, z from home plate toward centre
// field, home plate at the origin. The scene looks at the field from high behind home plate
// (a three-quarter view): x is kept, depth is squashed by kDepthSquash, and height above the
// ground lifts a point by kHeightSquash of its value. World units are kUnitsPerFoot a foot.
//
// Framing. A scene fits the play area of the quiz screen as the game scene's play camera shows
// it: orthographicSize 3 over a viewport of 1080 x 820 reference pixels, so 7.9 x 6 world
// units centred on the world origin. Home plate sits near the bottom of it, the outfield fence
// near the top.
#include "engine/core/math.hpp"
#include "game/plays/play.hpp"

namespace Games::Pennantia::FieldGeometry {

struct GroundPoint {
    float x = 0;
    float z = 0;
    constexpr GroundPoint operator+(GroundPoint o) const { return {x + o.x, z + o.z}; }
    constexpr GroundPoint operator-(GroundPoint o) const { return {x - o.x, z - o.z}; }
    constexpr GroundPoint operator*(float s) const { return {x * s, z * s}; }
};

inline constexpr float kUnitsPerFoot = 0.0175f;
inline constexpr float kDepthSquash = 0.7f;
inline constexpr float kHeightSquash = 0.45f;
/// World y of home plate.
inline constexpr float kHomeY = -2.42f;
/// The play area every scene fits, in world units, centred on the origin.
inline constexpr float kPlayAreaWidth = 7.9f;
inline constexpr float kPlayAreaHeight = 6.0f;
/// World units a play-area pixel of the 1080-wide reference spans.
inline constexpr float kUnitsPerPixel = kPlayAreaHeight / 820.0f;

/// The ground rectangle that the field picture covers (feet), drawn top-down in the SVG
/// with one user unit a foot: x from -kFieldHalfWidth, z from kFieldNear to kFieldFar.
inline constexpr float kFieldHalfWidth = 240;
inline constexpr float kFieldNear = -70;
inline constexpr float kFieldFar = 470;
/// The part of it the infield picture covers, drawn over it: the whole view on a play in the
/// infield, so that the field's whole picture is not made at the infield's zoom.
inline constexpr float kInfieldHalfWidth = 150;
inline constexpr float kInfieldNear = -60;
inline constexpr float kInfieldFar = 240;

/// The world position of a ground point, heightFeet above the ground. z carries the depth,
/// so that a farther figure is drawn under a nearer one.
engine::Vec3 ToWorld(GroundPoint p, float heightFeet = 0);

/// The order of a base: First 1, Second 2, Third 3, Home 4; -1 for None.
int BaseOrder(Plays::Base base);
/// A runner as the base he started from: 0 for the batter; -1 for None.
int RunnerStart(Plays::Runner runner);

} // namespace Games::Pennantia::FieldGeometry
