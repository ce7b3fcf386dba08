/*
 * Checks the geometry of BezierPath against hand-computed points and a separate double-precision
 * reference, then checks BezierCurve, the component that builds such a path from its child
 * objects. A path turns a fraction t of the whole into a segment and a local parameter u by
 * comparing segment lengths with the total. Those lengths are measured lazily and kept until
 * something changes, which the tests follow through a measurement counter. Handles are offsets in
 * their anchor's own frame, and whether they are present decides if a segment is a cubic, a
 * quadratic or a line.
 */
#include "engine/anim/bezier_curve.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/data/json.hpp"

namespace {

using engine::BezierAnchor;
using engine::BezierCurve;
using engine::BezierPath;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using Anchor = BezierPath::Anchor;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Leaves rotation and scale at their defaults, so handle offsets equal world offsets. A handle
// left out is zero and counts as absent: at(p) alone makes a plain corner.
Anchor at(Vec3 position, Vec3 handle1 = {}, Vec3 handle2 = {}) {
    Anchor a;
    a.position = position;
    a.handle1 = handle1;
    a.handle2 = handle2;
    return a;
}

// The arguments are copied to locals so that each is evaluated once. The do-while makes the macro
// a single statement, usable as an unbraced if or else branch. A Vec3 written with braces has to
// be wrapped in parentheses at the call, because the preprocessor would split it at its commas.
#define EXPECT_VEC_NEAR(actual, expected, tolerance)                                               \
    do {                                                                                           \
        const Vec3 a_ = (actual), e_ = (expected);                                                 \
        EXPECT_NEAR(a_.x, e_.x, tolerance);                                                        \
        EXPECT_NEAR(a_.y, e_.y, tolerance);                                                        \
        EXPECT_NEAR(a_.z, e_.z, tolerance);                                                        \
    } while (0)

// -- A reference in double precision, written from the formulas rather than from the class:
// control points in world space, Bernstein form, polyline lengths.

struct RefPoint {
    double x = 0, y = 0, z = 0;
};

RefPoint ref(Vec3 v) {
    return {v.x, v.y, v.z};
}
RefPoint operator+(RefPoint a, RefPoint b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
// Scaling and addition are all the reference needs. A difference is written as p3 + -1 * p0.
RefPoint operator*(double s, RefPoint a) {
    return {s * a.x, s * a.y, s * a.z};
}
double refDistance(RefPoint a, RefPoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// A segment with its control points already in world space; unused ones are ignored.
struct RefSegment {
    // Cubic uses all four points, Quadratic uses p0, p1 and p3, and Line uses only p0 and p3. The
    // end point is p3 for every kind.
    enum Kind { Cubic, Quadratic, Line } kind;
    RefPoint p0, p1, p2, p3;

    RefPoint at(double u) const {
        // Curved segments stop at their ends, but a line runs on past them: from 0 to 4 with u =
        // 1.5 it gives 6. The closing segment of a path can depend on this.
        if (kind != Line)
            u = std::clamp(u, 0.0, 1.0);
        const double v = 1 - u;
        switch (kind) {
        case Cubic:
            return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
        case Quadratic:
            return v * v * p0 + 2 * u * v * p1 + u * u * p3;
        case Line:
            return p0 + u * (p3 + -1 * p0);
        }
        return {};
    }
    // Sums the chords between steps + 1 evenly spaced samples, so one step gives just the distance
    // between the ends. The result is an approximation that depends on the step count; tests must
    // use the same count as the path they compare with.
    double length(int steps) const {
        double total = 0;
        RefPoint previous = p0;
        for (int i = 1; i <= steps; ++i) {
            // The conversion to double avoids integer division, which would put every sample but
            // the last at 0. The last sample is exactly u = 1.
            const RefPoint p = at(double(i) / steps);
            total += refDistance(previous, p);
            previous = p;
        }
        return total;
    }
};

Vec3 toVec(RefPoint p) {
    return {float(p.x), float(p.y), float(p.z)};
}

// =============================================================================================
// Segments

TEST(BezierPath, HandleCountsWhenItsSquaredLengthReachesTheThreshold) {
    // The test is on the squared length: 9e-6 squared is 8.1e-11 and still absent, while 2e-5
    // squared is 4e-10 and present. The offsets along z and with negative components show that the
    // length counts, not one coordinate.
    struct Case {
        Vec3 offset;
        bool present;
    } cases[] = {
        {{0, 0, 0}, false},    {{5e-6f, 0, 0}, false}, {{0, 0, -9e-6f}, false},
        {{2e-5f, 0, 0}, true}, {{0, 0, 2e-5f}, true},  {{-1, 2, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BezierPath::handlePresent(c.offset), c.present)
            << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
}

TEST(BezierPath, HandleOffsetsAreInTheAnchorFrame) {
    // The order is scale, then rotate, then translate. Offset (1, 0) becomes (2, 0), turns to (0,
    // 2) and lands at (1, 3) after adding the position. Rotating before scaling would stretch it
    // by 3 instead.
    Anchor a = at({1, 1, 2});
    a.rotationZ = 90;
    a.scale = {2, 3};
    struct Case {
        Vec3 offset, world;
    } cases[] = {
        {{1, 0, 0}, {1, 3, 2}},  // x scaled by 2, turned onto +y
        {{0, 1, 0}, {-2, 1, 2}}, // y scaled by 3, turned onto -x
        {{0, 0, 5}, {1, 1, 7}},  // z is carried over
        {{0, 0, 0}, {1, 1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_VEC_NEAR(a.toWorld(c.offset), c.world, 1e-5f);

    // A right angle makes one of sine and cosine vanish, so a second angle is needed to show that
    // both are applied with the correct roles.
    a.rotationZ = 30;
    a.scale = {1, 1};
    const float c30 = std::cos(30 * engine::kDeg2Rad), s30 = std::sin(30 * engine::kDeg2Rad);
    EXPECT_VEC_NEAR(a.toWorld({2, 0, 0}), (Vec3{1 + 2 * c30, 1 + 2 * s30, 2}), 1e-5f);
}

// Here u is the parameter within one segment, not a fraction of the path's length.
struct SegmentCase {
    const char* name;
    Anchor a, b;
    float u;
    Vec3 expected;
};

// The out handle passed in is a local offset; the frame turns and stretches it before it becomes a
// control point.
Anchor rotatedScaled(Vec3 position, Vec3 handle2) {
    Anchor a = at(position, {}, handle2);
    a.rotationZ = 90;
    a.scale = {2, 3};
    return a;
}

// Hand-computed Bernstein values.
const SegmentCase kSegmentCases[] = {
    {"cubic at the middle",
     at({0, 0, 0}, {}, {1, 2, 0}),
     at({4, 0, 0}, {-1, 2, 0}),
     0.5f,
     {2, 1.5f, 0}},
    {"cubic at a quarter",
     at({0, 0, 0}, {}, {1, 2, 0}),
     at({4, 0, 0}, {-1, 2, 0}),
     0.25f,
     {0.90625f, 1.125f, 0}},
    {"cubic clamps above 1",
     at({0, 0, 0}, {}, {1, 2, 0}),
     at({4, 0, 0}, {-1, 2, 0}),
     1.5f,
     {4, 0, 0}},
    {"cubic clamps below 0",
     at({0, 0, 0}, {}, {1, 2, 0}),
     at({4, 0, 0}, {-1, 2, 0}),
     -0.5f,
     {0, 0, 0}},
    {"quadratic on the out handle", at({0, 0, 0}, {}, {2, 2, 0}), at({4, 0, 0}), 0.5f, {2, 1, 0}},
    {"quadratic on the out handle at a quarter",
     at({0, 0, 0}, {}, {2, 2, 0}),
     at({4, 0, 0}),
     0.25f,
     {1, 0.75f, 0}},
    {"quadratic clamps", at({0, 0, 0}, {}, {2, 2, 0}), at({4, 0, 0}), 2, {4, 0, 0}},
    {"quadratic on the in handle", at({0, 0, 0}), at({4, 0, 0}, {0, 4, 0}), 0.5f, {3, 2, 0}},
    {"the out handle of the end and the in handle of the start do not count",
     at({0, 0, 0}, {0, 9, 0}),
     at({4, 0, 0}, {}, {0, 9, 0}),
     0.5f,
     {2, 0, 0}},
    {"line", at({1, 2, 3}), at({5, -2, 7}), 0.25f, {2, 1, 4}},
    {"line is not clamped above", at({0, 0, 0}), at({4, 0, 0}), 1.5f, {6, 0, 0}},
    {"line is not clamped below", at({0, 0, 0}), at({4, 0, 0}), -0.25f, {-1, 0, 0}},
    {"a handle below the threshold is absent",
     at({0, 0, 0}, {}, {0, 5e-6f, 0}),
     at({4, 0, 0}),
     0.5f,
     {2, 0, 0}},
    {"a handle just above the threshold makes it quadratic",
     at({0, 0, 0}, {}, {2e-5f, 0, 0}),
     at({4, 0, 0}),
     0.5f,
     {1.00001f, 0, 0}},
    // Out handle (1, 0) in a frame turned 90 degrees and scaled (2, 3): world (1, 3).
    {"quadratic with a handle in a turned, scaled frame",
     rotatedScaled({1, 1, 0}, {1, 0, 0}),
     at({5, 1, 0}),
     0.5f,
     {2, 2, 0}},
};

// One row traced: the cubic has control points (0, 0), (1, 2), (3, 2) and (4, 0). At u = 0.25 the
// weights are 0.421875, 0.421875, 0.140625 and 0.015625, so x = 0.421875 + 0.421875 + 0.0625 =
// 0.90625 and y = 0.84375 + 0.28125 = 1.125.
TEST(BezierPath, SegmentPointTableOfCases) {
    for (const SegmentCase& c : kSegmentCases) {
        SCOPED_TRACE(c.name);
        const BezierPath path({c.a, c.b});
        EXPECT_VEC_NEAR(path.segmentPoint(0, c.u), c.expected, 1e-5f);
    }
}

TEST(BezierPath, SegmentLengthsArePolylinesThroughTheSamples) {
    // The end points differ in z as well, so a length measured only in the plane would come out
    // too short.
    const Anchor a = at({0, 0, 0}, {}, {0, 3, 0}), b = at({2, 0, 1}, {0, 3, 0});
    const RefSegment s{RefSegment::Cubic, ref(a.position), ref(a.worldHandle2()),
                       ref(b.worldHandle1()), ref(b.position)};
    for (int steps : {1, 2, 10, 30, 100}) {
        // The path's resolution is set to the same step count. With a single segment, its total
        // must then equal that segment's length.
        const BezierPath path({a, b}, false, steps);
        EXPECT_NEAR(path.segmentLength(0, steps), s.length(steps), 1e-4) << steps << " steps";
        EXPECT_NEAR(path.totalLength(), s.length(steps), 1e-4) << steps << " steps";
    }
    const BezierPath path({a, b});
    EXPECT_THROW(path.segmentLength(0, 0), std::invalid_argument);
}

TEST(BezierPath, TotalLengthAddsTheSegmentsAndTheClosingOne) {
    BezierPath square({at({0, 0, 0}), at({1, 0, 0}), at({1, 1, 0}), at({0, 1, 0})});
    EXPECT_NEAR(square.totalLength(), 3, 1e-5f);
    EXPECT_EQ(square.segmentCount(), 3u);
    square.setClosed(true);
    EXPECT_NEAR(square.totalLength(), 4, 1e-5f);
    EXPECT_EQ(square.segmentCount(), 4u);
    // Closing adds a segment with index 3 that leads from the last anchor back to the first. A
    // quarter of the way from (0, 1) to (0, 0) is (0, 0.75).
    EXPECT_VEC_NEAR(square.segmentPoint(3, 0.25f), (Vec3{0, 0.75f, 0}), 1e-6f);
    EXPECT_THROW(square.segmentPoint(4, 0), std::out_of_range);
}

// =============================================================================================
// Point at fraction t

struct PointCase {
    // Here t is a fraction of the whole path, in contrast to the segment-local u of SegmentCase.
    const char* name;
    BezierPath path;
    float t;
    Vec3 expected;
    float tolerance; // 0: exactly
};

// The first anchor's handle1 and the last anchor's handle2 matter only when the path is closed,
// where they shape the segment between those two anchors.
BezierPath threeAnchors(bool closed) {
    return BezierPath({at({1, 2, 3}, {0, -1, 0}, {1, 1, 0}), at({4, 6, 0}, {-1, 0, 0}, {1, 0, 0}),
                       at({-3, 5, 1}, {0, 2, 0}, {2, 2, 2})},
                      closed);
}

// Lengths 1, 2 and 3 (total 6): fractions 1/6, 2/6, 3/6.
BezierPath polyline() {
    return BezierPath({at({0, 0, 0}), at({1, 0, 0}), at({1, 2, 0}), at({4, 2, 0})});
}

// The sides have length 1, so the total is 3 when open and 4 when closed, and the same t lands in
// different places.
BezierPath square(bool closed) {
    return BezierPath({at({0, 0, 0}), at({1, 0, 0}), at({1, 1, 0}), at({0, 1, 0})}, closed);
}

// Sides 2, 1 and sqrt(5) (total T = 3 + sqrt(5)). Past the open segments (sum 3/T) the
// closing segment is entered with the last open segment's fraction 1/T, so u = (t - 3/T) T
// = tT - 3: at t = 0.8 that is 1.18885, beyond the first anchor.
BezierPath triangle() {
    return BezierPath({at({0, 0, 0}), at({2, 0, 0}), at({2, 1, 0})}, true);
}
// The closing side goes from (2, 1) to (0, 0), so its point at u is (2 - 2u, 1 - u). With this u
// that is about (-0.378, -0.189), past the first anchor, because a line is not clamped.
const double kTriangleU = 0.8 * (3 + std::sqrt(5.0)) - 3;

std::vector<PointCase> pointCases() {
    // The straight rows can be checked by distance. On the polyline t = 0.25 is 1.5 of 6 units, so
    // 0.5 units into the second segment. On the square t = 0.875 is 2.625 of 3 units when open but
    // 3.5 of 4 when closed. A closed path still ends at its last anchor for t = 1, so the result
    // jumps there instead of arriving at the start.
    return {
        {"t = 0 is the first anchor", threeAnchors(false), 0, {1, 2, 3}, 0},
        {"t < 0 is the first anchor", threeAnchors(false), -0.5f, {1, 2, 3}, 0},
        {"t = -inf is the first anchor", threeAnchors(false), -kInf, {1, 2, 3}, 0},
        {"t = 1 is the last anchor", threeAnchors(false), 1, {-3, 5, 1}, 0},
        {"t > 1 is the last anchor", threeAnchors(false), 7, {-3, 5, 1}, 0},
        {"t = 0 on a closed curve", threeAnchors(true), 0, {1, 2, 3}, 0},
        {"t = 1 on a closed curve is still the last anchor", threeAnchors(true), 1, {-3, 5, 1}, 0},
        {"two anchors without handles: 0.1",
         BezierPath({at({1, 2, 0}), at({5, -1, 3})}),
         0.1f,
         {1.4f, 1.7f, 0.3f},
         1e-5f},
        {"two anchors without handles: 0.5",
         BezierPath({at({1, 2, 0}), at({5, -1, 3})}),
         0.5f,
         {3, 0.5f, 1.5f},
         1e-5f},
        {"two anchors without handles: 0.9",
         BezierPath({at({1, 2, 0}), at({5, -1, 3})}),
         0.9f,
         {4.6f, -0.7f, 2.7f},
         1e-5f},
        {"polyline, first segment", polyline(), 0.1f, {0.6f, 0, 0}, 1e-5f},
        {"polyline, second segment", polyline(), 0.25f, {1, 0.5f, 0}, 1e-5f},
        {"polyline, third segment", polyline(), 0.75f, {2.5f, 2, 0}, 1e-5f},
        {"open square past its last corner's share", square(false), 0.875f, {0.375f, 1, 0}, 1e-5f},
        {"closed square uses the closing segment", square(true), 0.875f, {0, 0.5f, 0}, 1e-5f},
        {"closed square, first segment", square(true), 0.125f, {0.5f, 0, 0}, 1e-5f},
        {"closing segment longer than the last runs past the first anchor",
         triangle(),
         0.8f,
         {float(2 - 2 * kTriangleU), float(1 - kTriangleU), 0},
         1e-5f},
        // Last open segment has no length: the closing segment's own fraction (1/2) is used.
        {"closed, last open segment without length",
         BezierPath({at({0, 0, 0}), at({1, 0, 0}), at({1, 0, 0})}, true),
         0.75f,
         {0.5f, 0, 0},
         1e-5f},
        {"one anchor", BezierPath({at({3, 4, 5})}), 0.5f, {3, 4, 5}, 0},
        {"one anchor, closed, no handles", BezierPath({at({3, 4, 5})}, true), 0.5f, {3, 4, 5}, 0},
        {"every anchor at one place",
         BezierPath({at({2, 2, 0}), at({2, 2, 0})}, true),
         0.3f,
         {2, 2, 0},
         0},
    };
}

TEST(BezierPath, PointAtTableOfCases) {
    for (const PointCase& c : pointCases()) {
        SCOPED_TRACE(c.name);
        const Vec3 p = c.path.pointAt(c.t);
        // A tolerance of 0 demands exact equality, so end points and single places must come back
        // as the stored anchor, without rounding from an evaluation.
        if (c.tolerance == 0)
            EXPECT_EQ(p, c.expected) << p.x << ", " << p.y << ", " << p.z;
        else
            EXPECT_VEC_NEAR(p, c.expected, c.tolerance);
    }
}

// Curved segments: the segment is chosen and u computed from 10-step lengths over the total
// at the resolution.
TEST(BezierPath, PointAtOnCurvesUsesTenStepFractionsOverTheResolutionTotal) {
    // The kind is stated by hand in each row, so the reference does not depend on the path's own
    // decision about which handles are present.
    struct Case {
        const char* name;
        Anchor a, b;
        RefSegment::Kind kind;
    } cases[] = {
        {"cubic", at({0, 0, 0}, {}, {1, 3, 0}), at({4, 0, 0}, {-1, 3, 0}), RefSegment::Cubic},
        {"quadratic", at({0, 0, 0}, {}, {2, 4, 0}), at({4, 0, 0}), RefSegment::Quadratic},
        {"quadratic on the in handle", at({0, 0, 0}), at({4, 1, 0}, {0, 4, 0}),
         RefSegment::Quadratic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quadratic's control point is whichever handle is there.
        const Vec3 p1 = c.kind == RefSegment::Cubic || c.a.handle2 != Vec3{} ? c.a.worldHandle2()
                                                                             : c.b.worldHandle1();
        // The third control point is filled in for every row, but the reference reads it only for
        // a cubic.
        const RefSegment s{c.kind, ref(c.a.position), ref(p1), ref(c.b.worldHandle1()),
                           ref(c.b.position)};
        // The 10-step samples are a subset of the 30-step ones, so by the triangle inequality the
        // shorter measurement comes from 10 steps and the fraction cannot exceed 1. Dividing t by
        // it yields u: with a fraction of 0.99, t = 0.5 gives u of about 0.505.
        const double fraction = s.length(10) / s.length(30);
        ASSERT_LT(fraction, 0.999); // else this would not tell 10 steps from 30
        const BezierPath path({c.a, c.b});
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
            SCOPED_TRACE(t);
            EXPECT_VEC_NEAR(path.pointAt(t), toVec(s.at(t / fraction)), 1e-4f);
        }
    }
}

TEST(BezierPath, JustBelowOneOnAnOpenCurveIsTheLastAnchor) {
    // A cubic with crossed handles and a tight turn: its 10-step length falls short of its
    // 30-step length (by about 0.7 %), so the fraction leaves a gap below 1 that selects no
    // segment.
    const Anchor a = at({0, 0, 0}, {}, {10, 10, 0}), b = at({1, 0, 0}, {-10, 10, 0});
    const BezierPath path({a, b});
    // Repeats the path's own ratio: the 10-step length that selects the segment, over a total
    // measured at the default resolution of 30.
    const float fraction = path.segmentLength(0, 10) / path.totalLength();
    ASSERT_LT(fraction, 0.995f);
    // This t lies halfway into the gap. The result must be the last anchor exactly, not a point
    // extrapolated or taken from another segment.
    EXPECT_EQ(path.pointAt((fraction + 1) / 2), b.position);
    // The largest float below 1 is not caught by a check for t >= 1, so it has to reach the last
    // anchor through the gap as well.
    EXPECT_EQ(path.pointAt(std::nextafter(1.0f, 0.0f)), b.position);
    // Just before the gap the segment is still in use, with u equal to t divided by the fraction,
    // a little below 1.
    const Vec3 before = path.pointAt(fraction - 0.01f);
    EXPECT_NE(before, b.position);
    EXPECT_VEC_NEAR(before, path.segmentPoint(0, (fraction - 0.01f) / fraction), 1e-5f);

    // Measured with 10 steps as well, the fractions add up to 1 and there is no gap.
    const BezierPath even({a, b}, false, 10);
    EXPECT_NE(even.pointAt((fraction + 1) / 2), b.position);
}

TEST(BezierPath, ClosedSingleAnchorLoopsThroughItsHandles) {
    // The only segment starts and ends at this anchor. It leaves through handle2 and returns
    // through handle1, which is why the reference below lists the handles in that order.
    const Anchor a = at({0, 0, 0}, {-1, 1, 0}, {1, 1, 0});
    const BezierPath path({a}, true);
    const RefSegment s{RefSegment::Cubic, ref(a.position), ref(a.worldHandle2()),
                       ref(a.worldHandle1()), ref(a.position)};
    const double fraction = s.length(10) / s.length(30);
    EXPECT_VEC_NEAR(path.pointAt(0.5f), toVec(s.at(0.5 / fraction)), 1e-4f);
}

TEST(BezierPath, EvaluatingWithoutAnchorsThrows) {
    const BezierPath path;
    EXPECT_THROW(path.pointAt(0.5f), std::logic_error);
    // The ends are tried too, because a shortcut to the first or last anchor would read from an
    // empty list unless emptiness is checked first.
    EXPECT_THROW(path.pointAt(0), std::logic_error);
    EXPECT_THROW(path.pointAt(1), std::logic_error);
    EXPECT_THROW(path.totalLength(), std::logic_error);
    EXPECT_THROW(path.segmentPoint(0, 0), std::logic_error);
    // The exception type is settled above; this part looks at the wording only.
    try {
        path.pointAt(0.5f);
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no anchors"), std::string::npos) << e.what();
    }
}

TEST(BezierPath, RejectsBadInputAndKeepsWhatItHad) {
    BezierPath path = square(false);
    // The copy is the state that every refused call below must leave untouched.
    const BezierPath before = path;
    EXPECT_THROW(path.pointAt(kNaN), std::invalid_argument);
    EXPECT_THROW(path.setResolution(0), std::invalid_argument);
    EXPECT_THROW(path.setResolution(-3), std::invalid_argument);
    EXPECT_EQ(path.resolution(), BezierPath::kDefaultResolution);

    // One non-finite number per anchor, in the position, rotation, scale and each handle in turn,
    // so that a field left out of the check would show up.
    Anchor bad[5];
    bad[0].position.y = kNaN;
    bad[1].rotationZ = kInf;
    bad[2].scale = {1, kNaN};
    bad[3].handle1.z = -kInf;
    bad[4].handle2.x = kNaN;
    for (const Anchor& b : bad) {
        EXPECT_THROW(path.addAnchor(b), std::invalid_argument);
        EXPECT_THROW(path.setAnchor(1, b), std::invalid_argument);
        // The good anchor comes first, so storing anchors one by one while checking them would
        // lose the old list before the error is raised.
        EXPECT_THROW(path.setAnchors({at({0, 0, 0}), b}), std::invalid_argument);
    }
    EXPECT_EQ(path.anchors(), before.anchors());

    // With four anchors, index 4 is one past the last for setting, removing and reading. Insertion
    // is tried one further on, at 5.
    EXPECT_THROW(path.setAnchor(4, at({0, 0, 0})), std::out_of_range);
    EXPECT_THROW(path.removeAnchor(4), std::out_of_range);
    EXPECT_THROW(path.insertAnchor(5, at({0, 0, 0})), std::out_of_range);
    EXPECT_THROW(path.anchor(4), std::out_of_range);
    EXPECT_EQ(path.anchors(), before.anchors());
    EXPECT_EQ(path.pointAt(0.5f), before.pointAt(0.5f));
}

TEST(BezierPath, LengthsAreMeasuredOnlyAfterAChange) {
    BezierPath path = threeAnchors(false);
    // Building a path measures nothing; the first query that needs lengths does.
    EXPECT_EQ(path.lengthMeasurements(), 0u);
    const Vec3 first = path.pointAt(0.25f);
    path.pointAt(0.75f);
    path.totalLength();
    path.segmentPoint(1, 0.5f);
    // Four queries of three kinds share one measurement.
    EXPECT_EQ(path.lengthMeasurements(), 1u);

    // The changes run in order on the same path and build on each other, so moving a row alters
    // what the later ones act on. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct Step {
        const char* name;
        void (*change)(BezierPath&);
        bool remeasures;
    } steps[] = {
        {"same closed flag", [](BezierPath& p) { p.setClosed(false); }, false},
        {"same resolution", [](BezierPath& p) { p.setResolution(30); }, false},
        {"move an anchor",
         [](BezierPath& p) {
             p.setAnchor(2, at({-3, 9, 1}, {0, 2, 0}));
         },
         true},
        {"add an anchor",
         [](BezierPath& p) {
             p.addAnchor(at({9, 9, 0}, {1, 0, 0}));
         },
         true},
        {"insert an anchor",
         [](BezierPath& p) {
             p.insertAnchor(0, at({-1, 0, 0}, {}, {0, 1, 0}));
         },
         true},
        {"remove an anchor", [](BezierPath& p) { p.removeAnchor(2); }, true},
        {"close it", [](BezierPath& p) { p.setClosed(true); }, true},
        {"new resolution", [](BezierPath& p) { p.setResolution(5); }, true},
        {"replace the anchors",
         [](BezierPath& p) {
             p.setAnchors({at({0, 0, 0}, {}, {1, 1, 0}), at({1, 1, 1})});
         },
         true},
    };
    Vec3 previous = first;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const std::size_t count = path.lengthMeasurements();
        s.change(path);
        const Vec3 now = path.pointAt(0.25f);
        path.pointAt(0.6f);
        // Two queries follow each change but at most one measurement does. Setting a flag or
        // resolution to the value it already has must not discard the lengths.
        EXPECT_EQ(path.lengthMeasurements(), count + (s.remeasures ? 1 : 0));
        // The counter alone would not show stale results, so the point itself is compared. Each
        // change that remeasures is chosen to move the point at 0.25.
        if (s.remeasures)
            EXPECT_NE(now, previous);
        else
            EXPECT_EQ(now, previous);
        previous = now;
    }
}

// =============================================================================================
// The scene component

class BezierCurveTest : public ::testing::Test {
protected:
    // The object is declared before the component reference because the component is created on
    // it.
    Object root{"Curve"};
    BezierCurve& curve = root.addComponent<BezierCurve>();

    // Children are created in call order, which is also the order of the anchors along the path.
    // The new child owns the returned anchor.
    BezierAnchor& addAnchor(const char* name, Vec3 local, Vec3 handle1 = {}, Vec3 handle2 = {}) {
        Object& child = root.createChild(name);
        child.transform().localPosition = local;
        auto& a = child.addComponent<BezierAnchor>();
        a.handle1 = handle1;
        a.handle2 = handle2;
        return a;
    }
};

TEST_F(BezierCurveTest, AnchorsAreTheChildrenWithABezierAnchorInSiblingOrder) {
    addAnchor("A", {0, 0, 0});
    root.createChild("Decoration").transform().localPosition = {50, 50, 0};
    addAnchor("B", {4, 0, 0});
    // Deactivating the child does not take its anchor out of the path, so the shape does not
    // depend on what is switched on.
    addAnchor("C", {4, 2, 0}).object().setActive(false); // inactive anchors count too
    // An anchor two levels down is not part of the path; only direct children are looked at.
    root.child(0).createChild("Grandchild").addComponent<BezierAnchor>();

    const BezierPath& path = curve.path();
    ASSERT_EQ(path.anchorCount(), 3u);
    EXPECT_EQ(path.anchor(0).position, (Vec3{0, 0, 0}));
    EXPECT_EQ(path.anchor(1).position, (Vec3{4, 0, 0}));
    EXPECT_EQ(path.anchor(2).position, (Vec3{4, 2, 0}));
    EXPECT_EQ(curve.pointAt(1), (Vec3{4, 2, 0}));

    // The child with index 3 is C, because Decoration takes up index 1 although it is no anchor.
    // Moving C to the front changes the path at the next query, with no call to refresh it.
    root.child(3).setSiblingIndex(0);
    EXPECT_EQ(curve.pointAt(0), (Vec3{4, 2, 0}));
}

TEST_F(BezierCurveTest, AnchorFrameIsTheChildsWorldTransform) {
    root.transform().localPosition = {10, 5, 0};
    root.transform().localEulerAngles.z = 90;
    root.transform().localScale = {2, 2, 1};
    // A's local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by (10, 5) to (10, 7). The
    // scales multiply per axis: (2 * 1, 2 * 3) = (2, 6).
    BezierAnchor& a = addAnchor("A", {1, 0, 0}, {}, {1, 0, 0});
    a.object().transform().localScale = {1, 3, 1};
    addAnchor("B", {0, 3, 0});

    const BezierPath& path = curve.path();
    const Anchor& first = path.anchor(0);
    EXPECT_VEC_NEAR(first.position, (Vec3{10, 7, 0}), 1e-5f);
    EXPECT_FLOAT_EQ(first.rotationZ, 90);
    EXPECT_EQ(first.scale, (Vec2{2, 6}));
    // Out handle (1, 0) scaled by 2 and turned onto +y.
    EXPECT_VEC_NEAR(first.worldHandle2(), (Vec3{10, 9, 0}), 1e-5f);
    EXPECT_VEC_NEAR(path.anchor(1).position, (Vec3{4, 5, 0}), 1e-5f);

    // A path built from the same anchors runs the same arithmetic, so exact equality can be asked
    // for here.
    const BezierPath byHand(path.anchors());
    for (float t : {0.2f, 0.5f, 0.8f})
        EXPECT_EQ(curve.pointAt(t), byHand.pointAt(t));
}

TEST_F(BezierCurveTest, ClosedFlagAndResolutionReachThePath) {
    addAnchor("A", {0, 0, 0});
    addAnchor("B", {1, 0, 0});
    addAnchor("C", {1, 1, 0});
    addAnchor("D", {0, 1, 0});
    // The open square is read first, so the path has already been built and closing it below must
    // reach a path in use.
    EXPECT_VEC_NEAR(curve.pointAt(0.875f), (Vec3{0.375f, 1, 0}), 1e-5f);
    curve.setClosed(true);
    EXPECT_VEC_NEAR(curve.pointAt(0.875f), (Vec3{0, 0.5f, 0}), 1e-5f);
    EXPECT_NEAR(curve.totalLength(), 4, 1e-5f);

    curve.setResolution(7);
    EXPECT_EQ(curve.path().resolution(), 7);
    // A refused resolution leaves the former value in place in the component.
    EXPECT_THROW(curve.setResolution(0), std::invalid_argument);
    EXPECT_EQ(curve.resolution(), 7);
}

TEST_F(BezierCurveTest, KeepsItsLengthsWhileNothingMoves) {
    BezierAnchor& a = addAnchor("A", {0, 0, 0}, {}, {1, 2, 0});
    BezierAnchor& b = addAnchor("B", {4, 0, 0}, {-1, 2, 0});
    const Vec3 p0 = curve.pointAt(0.4f);
    curve.pointAt(0.6f);
    curve.totalLength();
    EXPECT_EQ(curve.path().lengthMeasurements(), 1u);
    // Asking again with nothing moved has to give the identical point without another measurement,
    // even though the anchors come from live transforms.
    EXPECT_EQ(curve.pointAt(0.4f), p0);
    EXPECT_EQ(curve.path().lengthMeasurements(), 1u);

    // These lambdas capture the fixture's objects, so they need std::function where the plain
    // path's test could use function pointers. As there, the changes add up from row to row.
    struct Step {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"move an anchor",
         [&] {
             // The test assigns the transform and leaves it at that. The curve has to find out for
             // itself at the next query that its anchors differ.
             b.object().transform().localPosition = {4, 1, 0};
         }},
        {"change a handle",
         [&] {
             a.handle2 = {1, 3, 0};
         }},
        {"turn an anchor", [&] { a.object().transform().localEulerAngles.z = 20; }},
        {"scale an anchor",
         [&] {
             b.object().transform().localScale = {2, 1, 1};
         }},
        {"move the curve",
         [&] {
             root.transform().localPosition = {0, 5, 0};
         }},
        {"close the curve", [&] { curve.setClosed(true); }},
        {"add an anchor",
         [&] {
             addAnchor("C", {8, 8, 0});
         }},
    };
    Vec3 previous = p0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The count is read before the change, so exactly one new measurement can be attributed to
        // it.
        const std::size_t count = curve.path().lengthMeasurements();
        s.change();
        const Vec3 now = curve.pointAt(0.4f);
        // Every row moves the point at 0.4, so a change that went unnoticed would fail here as
        // well as in the count.
        EXPECT_NE(now, previous);
        curve.pointAt(0.7f);
        EXPECT_EQ(curve.path().lengthMeasurements(), count + 1);
        previous = now;
    }
}

TEST_F(BezierCurveTest, NoAnchorsThrowsNamingTheObject) {
    root.createChild("NotAnAnchor");
    // Asking for the path is allowed without anchors and gives an empty one; only evaluating it or
    // taking its length raises an error.
    EXPECT_EQ(curve.path().anchorCount(), 0u);
    for (float t : {0.0f, 0.5f, 1.0f}) {
        try {
            curve.pointAt(t);
            ADD_FAILURE() << "no error at " << t;
        } catch (const std::logic_error& e) {
            // The component's message must carry the object's name in quotes, so that a scene
            // author can tell which curve is empty.
            const std::string message = e.what();
            EXPECT_NE(message.find("'Curve'"), std::string::npos) << message;
            EXPECT_NE(message.find("no anchors"), std::string::npos) << message;
        }
    }
    EXPECT_THROW(curve.totalLength(), std::logic_error);
}

TEST_F(BezierCurveTest, AuthoredFieldsRoundTripThroughJson) {
    curve.setClosed(true);
    curve.setResolution(12);
    BezierAnchor& a = addAnchor("A", {0, 0, 0}, {-1, 0.5f, 0}, {2, 0, 1});
    // The curve writes only its own two settings. Its anchors belong to the child objects and are
    // written separately.
    EXPECT_EQ(engine::writeJson(curve), R"({"closed":true,"resolution":12})");
    EXPECT_EQ(engine::writeJson(a), R"({"handle1":[-1,0.5,0],"handle2":[2,0,1]})");

    Object other("Other");
    BezierCurve& read = other.addComponent<BezierCurve>();
    engine::readJson(R"({"closed":true,"resolution":7})", read);
    EXPECT_TRUE(read.closed());
    EXPECT_EQ(read.resolution(), 7);
    // Values read from JSON pass the same lower limit as setResolution. The kind of exception is
    // left open here, but the resolution read before must survive.
    EXPECT_ANY_THROW(engine::readJson(R"({"resolution":0})", read));
    EXPECT_EQ(read.resolution(), 7);

    BezierAnchor& readAnchor = other.createChild("A").addComponent<BezierAnchor>();
    // A handle missing from the text stays zero and so counts as absent on the path.
    engine::readJson(R"({"handle2":[0,3,0]})", readAnchor);
    EXPECT_EQ(readAnchor.handle1, (Vec3{}));
    EXPECT_EQ(readAnchor.handle2, (Vec3{0, 3, 0}));
}

} // namespace
