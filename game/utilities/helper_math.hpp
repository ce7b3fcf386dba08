#pragma once
// The math and geometry family of Helper: range mapping, damping, rotation of a direction,
// interval tests, evenly spaced points, vector conversions, angles, and fitting an object to
// the main camera's view. Stateless; all arithmetic in 32-bit floats unless said otherwise.
// Reached through Helper (helper.hpp), e.g. Helper::Map(0, 10, 100, 200, 5).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class AnimationCurve;
class Object;
class Transform;
} // namespace engine

class HelperMath {
public:
    HelperMath() = delete;

    /// Degrees to radians and back, as the 32-bit constants the helpers use.
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;

    // -- Ranges and smoothing
    /// curve at t = Clamp01((point - start) / (end - start)); t = 0 when start equals end.
    static float MapEvaluate(const engine::AnimationCurve& curve, float point, float start = 0,
                             float end = 1);
    /// val mapped from [current1, current2] onto [target1, target2], clamped to the target
    /// range; target1 when current1 equals current2.
    static float Map(float current1, float current2, float target1, float target2, float val);
    /// As Map without clamping; equal current bounds divide by zero (infinite or NaN result).
    static float UMap(float current1, float current2, float target1, float target2, float val);
    /// Frame-rate independent approach of source toward target: smoothing is the fraction of
    /// the distance left after one second, dt the time step in seconds.
    static float Damp(float source, float target, float smoothing, float dt);

    // -- Directions and intervals
    /// v rotated counter-clockwise by degrees.
    static engine::Vec2 DirToPoint(engine::Vec2 v, float degrees);
    /// low < x <= high, with low and high the smaller and larger of x1 and x2.
    static bool IsBetween(float x, float x1, float x2);
    /// The same test on the x components.
    static bool IsXBetween(engine::Vec3 p, engine::Vec3 p1, engine::Vec3 p2);
    static bool IsXBetween(engine::Vec3 p, const engine::Transform& p1,
                           const engine::Transform& p2);
    /// On the z components with both bounds excluded: low < p.z < high.
    static bool IsZBetween(engine::Vec3 p, engine::Vec3 p1, engine::Vec3 p2);
    static bool IsZBetween(engine::Vec3 p, const engine::Transform& p1,
                           const engine::Transform& p2);

    // -- Points, conversions and angles
    /// The centres of chunkAmount equal pieces of the segment from..to. A chunkAmount of 1
    /// gives the midpoint twice; 0 writes an error line and gives no list; a negative count
    /// gives an empty list.
    static std::optional<std::vector<engine::Vec3>>
    GeneratePointsBetween(engine::Vec3 from, engine::Vec3 to, std::int32_t chunkAmount);
    /// |x of point 0 - x of point 1| of GeneratePointsBetween: the spacing along x for two or
    /// more chunks, 0 for one. A chunkAmount of 0 writes the same error line and gives 0; a
    /// negative one throws std::out_of_range.
    static float GetDefenderSeparationDistance(engine::Vec3 from, engine::Vec3 to,
                                               std::int32_t chunkAmount);
    static engine::Vec2 ToVec2(engine::Vec3 vec3) { return {vec3.x, vec3.y}; }
    static engine::Vec3 ToVec3(engine::Vec2 vec2, float zValue) { return {vec2.x, vec2.y, zValue}; }
    static engine::Vec3 ToVec3(engine::Vec3 vec3, float zVal) { return {vec3.x, vec3.y, zVal}; }
    static engine::Vec3 WithY(engine::Vec3 vec3, float yVal) { return {vec3.x, yVal, vec3.z}; }
    /// Direction from t1 to t2 in the x-y plane, in degrees in [0, 360).
    static float GetAngleWithXAxis(engine::Vec3 t1, engine::Vec3 t2);
    /// Unsigned angle in degrees at pMid between pMid - p1 and pMid - p2; 0 when either is
    /// (nearly) of zero length.
    static float GetAngle(engine::Vec2 p1, engine::Vec2 pMid, engine::Vec2 p2);
    /// a + t times the shorter signed turn from a to b (degrees); t is not clamped.
    static float LerpAngleUnclamped(float a, float b, float t);

    // -- Fitting to the main camera's view (through the installed ViewFitHooks)
    /// Scales tr along x so that its sprite, then its mesh, spans widthMultiplier times the
    /// view's width; local scale y is kept and z set to 1. Throws std::runtime_error without a
    /// main camera, std::invalid_argument for an empty screen or a renderer of zero width
    /// (changing nothing); without either renderer nothing changes.
    static void Width(engine::Object& tr, float widthMultiplier);
    /// The same along y with the view's height.
    static void Height(engine::Object& tr, float heightMultiplier);

private:
    /// to * val + (1 - val) * from, not clamped.
    static float ULerp(float from, float to, float val);
    /// (val - from) / (to - from), not clamped and with no test for from equal to to.
    static float UInverseLerp(float from, float to, float val);
};
