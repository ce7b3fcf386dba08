/*
 * Implements range mapping, damping, interval tests, point spacing, angles and fitting an object
 * to the camera view. Most functions are plain calculations on their arguments. MapEvaluate and
 * Map share ClampedFraction, while UMap chains the two unclamped helpers. GeneratePointsBetween
 * and GetDefenderSeparationDistance share PointsBetween, so both follow the same rules for odd
 * counts. Width and Height both go through FitToView, which gets the camera and the renderer
 * extents from the installed hooks and then writes the object's local scale.
 */
#include "game/utilities/helper_math.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/utilities/view_fit_hooks.hpp"

namespace {

using engine::clamp01;
using engine::Vec2;
using engine::Vec3;

/// The fraction of [low, high] at which value lies, 0 for an empty range, clamped to [0, 1].
float ClampedFraction(float low, float high, float value) {
    // This test prevents a division by zero. A reversed range still works: low 10, high 0 and
    // value 4 give -6 / -10 = 0.6.
    if (low == high)
        return 0;
    return clamp01((value - low) / (high - low));
}

/// The points of GeneratePointsBetween, or none (after the error line) for a chunkAmount of 0.
std::optional<std::vector<Vec3>> PointsBetween(Vec3 from, Vec3 to, std::int32_t chunkAmount) {
    std::vector<Vec3> points;
    // This branch does not return, so the loop below adds the midpoint a second time.
    // GetDefenderSeparationDistance relies on the two equal points to give 0 for a single chunk
    // instead of throwing.
    if (chunkAmount == 1) {
        points.push_back(from + (to - from) * 0.5f);
    } else if (chunkAmount == 0) {
        engine::Log::error("chunkAmount Distance must be > 0 instead of " +
                           std::to_string(chunkAmount));
        return std::nullopt;
    }
    // The first point lies half a step in and the rest follow a full step apart: x from 0 to 10 in
    // 4 chunks gives 1.25, 3.75, 6.25 and 8.75. For a negative count the loop never runs and the
    // list stays empty.
    const float step = 1.0f / static_cast<float>(chunkAmount);
    float fraction = 0;
    for (std::int32_t i = 0; i < chunkAmount; ++i) {
        // Accumulated by addition, so the points carry the same rounding as the running sum.
        fraction = i == 0 ? step * 0.5f : fraction + step;
        points.push_back(from + (to - from) * clamp01(fraction));
    }
    return points;
}

enum class FitAxis { X, Y };

void FitToView(engine::Object& tr, float multiplier, FitAxis axis) {
    const ViewFitHooks& hooks = ViewFitHooks::Installed();
    const char* what = axis == FitAxis::X ? "Width" : "Height";
    // A hook that is not set counts as having no camera.
    const std::optional<MainCameraView> camera =
        hooks.mainCamera ? hooks.mainCamera() : std::optional<MainCameraView>{};
    if (!camera)
        throw std::runtime_error(std::string(what) + ": there is no main camera");
    // Written as negated comparisons so that a NaN size is refused as well as zero or a negative
    // one.
    if (!(camera->screenWidth > 0) || !(camera->screenHeight > 0))
        throw std::invalid_argument(std::string(what) + ": the screen has no size");

    // The orthographic size is half the view's height. A size of 5 on a 1920 x 1080 screen gives a
    // height of 10 and a width of 10 / 1080 * 1920, about 17.78.
    const float viewHeight = 2 * camera->orthographicSize;
    const float viewSize =
        axis == FitAxis::X ? viewHeight / camera->screenHeight * camera->screenWidth : viewHeight;

    // Work out every result before writing, so a renderer without a size changes nothing.
    auto scaleFor = [&](const std::optional<Vec2>& extents,
                        const char* renderer) -> std::optional<float> {
        if (!extents)
            return std::nullopt;
        const float extent = axis == FitAxis::X ? extents->x : extents->y;
        // Zero would divide by zero below, and an infinite or NaN extent would give a useless
        // scale.
        if (extent == 0 || !std::isfinite(extent))
            throw std::invalid_argument(std::string(what) + ": '" + tr.path() + "' has a " +
                                        renderer + " without a size");
        // Extents are half sizes, hence the doubling: a view size of 10, an extent of 2 and a
        // multiplier of 1 give a scale of 2.5.
        return viewSize / (2 * extent) * multiplier;
    };
    // The sprite is worked out even when a mesh result will replace it, so a sprite without a size
    // throws in either case.
    const std::optional<float> spriteScale =
        scaleFor(hooks.spriteExtents ? hooks.spriteExtents(tr) : std::nullopt, "sprite renderer");
    const std::optional<float> meshScale =
        scaleFor(hooks.meshExtents ? hooks.meshExtents(tr) : std::nullopt, "mesh renderer");

    // The mesh renderer's result, when there is one, is the one that stays.
    const std::optional<float> scale = meshScale ? meshScale : spriteScale;
    if (!scale)
        return;
    Vec3& local = tr.transform().localScale;
    if (axis == FitAxis::X)
        local = {*scale, local.y, 1};
    else
        local = {local.x, *scale, 1};
}

} // namespace

// -- Ranges and smoothing

float HelperMath::MapEvaluate(const engine::AnimationCurve& curve, float point, float start,
                              float end) {
    return curve.evaluate(ClampedFraction(start, end, point));
}

float HelperMath::Map(float current1, float current2, float target1, float target2, float val) {
    return (target2 - target1) * ClampedFraction(current1, current2, val) + target1;
}

float HelperMath::ULerp(float from, float to, float val) {
    return to * val + (1 - val) * from;
}

float HelperMath::UInverseLerp(float from, float to, float val) {
    return (val - from) / (to - from);
}

float HelperMath::UMap(float current1, float current2, float target1, float target2, float val) {
    // Values outside the source range extrapolate: UMap(0, 10, 100, 200, 15) has the fraction 1.5
    // and gives 250, where Map would stop at 200.
    return ULerp(target1, target2, UInverseLerp(current1, current2, val));
}

float HelperMath::Damp(float source, float target, float smoothing, float dt) {
    // The power makes the result independent of how time is split: with smoothing 0.25, one step
    // of 0.5 s leaves half the distance, and two such steps leave a quarter, the same as one step
    // of 1 s. The clamp stops a smoothing above 1 from moving source away from target.
    return source + (target - source) * clamp01(1 - std::pow(smoothing, dt));
}

// -- Directions and intervals

Vec2 HelperMath::DirToPoint(Vec2 v, float degrees) {
    const float a = degrees * Deg2Rad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool HelperMath::IsBetween(float x, float x1, float x2) {
    const float low = x1 < x2 ? x1 : x2;
    const float high = x1 < x2 ? x2 : x1;
    // Only the upper bound is included, so a value on the border of two adjoining intervals
    // belongs to just one: 5 is between 0 and 5, but not between 5 and 10.
    return low < x && x <= high;
}

bool HelperMath::IsXBetween(Vec3 p, Vec3 p1, Vec3 p2) {
    return IsBetween(p.x, p1.x, p2.x);
}

bool HelperMath::IsXBetween(Vec3 p, const engine::Transform& p1, const engine::Transform& p2) {
    return IsXBetween(p, p1.position(), p2.position());
}

bool HelperMath::IsZBetween(Vec3 p, Vec3 p1, Vec3 p2) {
    const float low = p1.z < p2.z ? p1.z : p2.z;
    const float high = p1.z < p2.z ? p2.z : p1.z;
    return low < p.z && p.z < high;
}

bool HelperMath::IsZBetween(Vec3 p, const engine::Transform& p1, const engine::Transform& p2) {
    return IsZBetween(p, p1.position(), p2.position());
}

// -- Points, conversions and angles

std::optional<std::vector<Vec3>> HelperMath::GeneratePointsBetween(Vec3 from, Vec3 to,
                                                                   std::int32_t chunkAmount) {
    return PointsBetween(from, to, chunkAmount);
}

float HelperMath::GetDefenderSeparationDistance(Vec3 from, Vec3 to, std::int32_t chunkAmount) {
    const std::optional<std::vector<Vec3>> points = PointsBetween(from, to, chunkAmount);
    if (!points)
        return 0;
    if (points->size() < 2)
        throw std::out_of_range("GetDefenderSeparationDistance: a chunkAmount of " +
                                std::to_string(chunkAmount) + " gives no points to measure");
    // The points are evenly spaced, so the first two are enough: x from 0 to 10 in 4 chunks gives
    // |1.25 - 3.75| = 2.5.
    return std::fabs((*points)[0].x - (*points)[1].x);
}

float HelperMath::GetAngleWithXAxis(Vec3 t1, Vec3 t2) {
    float angle = std::atan2(t2.y - t1.y, t2.x - t1.x) * Rad2Deg;
    // atan2 gives -180 to 180 degrees, so the lower half-plane is shifted up: straight down is -90
    // and becomes 270.
    if (angle < 0)
        angle += 360;
    // A tiny negative angle rounds up to 360 when shifted; that direction is 0 degrees. Adding
    // 0 also turns a negative zero into 0.
    if (angle >= 360)
        angle = 0;
    return angle + 0.0f;
}

float HelperMath::GetAngle(Vec2 p1, Vec2 pMid, Vec2 p2) {
    const Vec2 a = pMid - p1;
    const Vec2 b = pMid - p2;
    const float d =
        static_cast<float>(std::sqrt(static_cast<double>(a.sqrLength() * b.sqrLength())));
    if (d < 1e-15f)
        return 0;
    float cosine = (a.x * b.x + a.y * b.y) / d;
    // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
    cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
    return static_cast<float>(std::acos(static_cast<double>(cosine))) * Rad2Deg;
}

float HelperMath::LerpAngleUnclamped(float a, float b, float t) {
    // Subtracting whole turns brings the difference into 0..360, also when it is negative: from
    // 350 to 10 it is -340 + 360 = 20.
    float delta = (b - a) - std::floor((b - a) / 360) * 360;
    delta = delta < 0 ? 0 : (delta > 360 ? 360 : delta);
    // More than half a turn is shorter the other way: from 10 to 350 the difference of 340 becomes
    // -20. Exactly 180 stays positive. The result is not wrapped, so going from 350 to 10 with t =
    // 1 gives 370.
    if (delta > 180)
        delta -= 360;
    return a + delta * t;
}

// -- Fitting to the main camera's view

void HelperMath::Width(engine::Object& tr, float widthMultiplier) {
    FitToView(tr, widthMultiplier, FitAxis::X);
}

void HelperMath::Height(engine::Object& tr, float heightMultiplier) {
    FitToView(tr, heightMultiplier, FitAxis::Y);
}
