/*
 * Checks keyframe curves against hand-computed Hermite values. A table pairs each curve with
 * sample times and expected results, and one test walks it within 1e-6. The other tests cover
 * exact values at keys, the order keys are kept in, refusal of bad numbers and the JSON form. Keys
 * are written positionally as time, value, in-tangent, out-tangent, so {1, 1, 2, -3} arrives with
 * slope 2 and leaves with slope -3.
 */
#include "engine/anim/animation_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Sample {
    float t;
    float expected;
};

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    std::vector<Sample> samples;
};

// Expected values worked out by hand from the Hermite basis
//   h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2
// with the tangents multiplied by the interval's length.
std::vector<CurveCase> curveCases() {
    // Two rows traced: smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. With in-tangent
    // 2 on the middle key, the left interval at its midpoint gives 0.5 * 1 - 0.125 * 2 = 0.25. An
    // infinite tangent cannot go through the basis, where 0 * inf is NaN, so such an interval is a
    // step.
    return {
        {"empty curve is zero", AnimationCurve{}, {{-5, 0}, {0, 0}, {3, 0}}},
        {"one key is its value everywhere",
         AnimationCurve{{5, 3, 1, 1}},
         {{-10, 3}, {5, 3}, {10, 3}}},
        {"constant", AnimationCurve::constant(7), {{-100, 7}, {0, 7}, {100, 7}}},
        {"linear: a straight line, held outside",
         AnimationCurve::linear(0, 0, 2, 4),
         {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {3, 4}, {-kInf, 0}, {kInf, 4}}},
        {"linear given backwards is the same line",
         AnimationCurve::linear(2, 4, 0, 0),
         {{0.5f, 1}, {1, 2}}},
        {"ease in-out: smoothstep on the unit square",
         AnimationCurve::easeInOut(0, 0, 1, 1),
         {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}}},
        {"ease in-out on a wider interval",
         AnimationCurve::easeInOut(1, 10, 3, 20),
         {{0, 10}, {1.5f, 11.5625f}, {2, 15}, {3, 20}, {4, 20}}},
        // dt = 2, so m0 = 1 * 2 and m1 = -1 * 2. Unscaled tangents would give 0.75 at t = 1.
        {"tangents are scaled by the interval",
         AnimationCurve{{0, 0, 0, 1}, {2, 1, -1, 0}},
         {{0, 0}, {0.5f, 0.53125f}, {1, 1}, {2, 1}}},
        // Left interval uses the middle key's in-tangent (2), right one its out-tangent (-3).
        {"left key's out-tangent and right key's in-tangent",
         AnimationCurve{{0, 0, 0, 0}, {1, 1, 2, -3}, {2, 0, 0, 0}},
         {{0.5f, 0.25f}, {1, 1}, {1.5f, 0.125f}}},
        {"linear with equal times jumps there",
         AnimationCurve::linear(1, 0, 1, 5),
         {{0.5f, 0}, {1, 5}, {2, 5}}},
        {"keys at one time: the later one holds from that time on",
         AnimationCurve{{0, 0, 0, 0}, {1, 2, 0, 0}, {1, 6, 0, 0}, {2, 6, 0, 0}},
         {{0.5f, 1}, {1, 6}, {1.5f, 6}}},
        {"infinite out-tangent holds the left value",
         AnimationCurve{{0, 1, 0, kInf}, {1, 3, 0, 0}, {2, 5, 0, 0}},
         {{0.5f, 1}, {0.999f, 1}, {1, 3}, {1.5f, 4}}},
        {"infinite in-tangent holds the left value",
         AnimationCurve{{0, 1, 0, 0}, {1, 3, -kInf, 0}},
         {{0.5f, 1}, {1, 3}}},
        {"NaN time counts as past the last key", AnimationCurve::linear(0, 2, 1, 9), {{kNaN, 9}}},
    };
}

TEST(AnimationCurve, EvaluatesTableOfCases) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        for (const Sample& s : c.samples) {
            SCOPED_TRACE("t = " + std::to_string(s.t));
            // The comparison also fails on a NaN result, so the rows with infinite or NaN input
            // prove that nothing leaks through the arithmetic.
            EXPECT_NEAR(c.curve.evaluate(s.t), s.expected, 1e-6f);
        }
    }
}

TEST(AnimationCurve, ValueAtAKeyIsExact) {
    // Steep tangents and values such as 0.1, which binary floats only approximate, would expose
    // any rounding left over at a key.
    const AnimationCurve curve{{0, 0.1f, 3, -7}, {0.3f, 0.7f, 11, 4}, {1.7f, -2.9f, 0.5f, 9}};
    for (const Keyframe& k : curve.keys())
        EXPECT_EQ(curve.evaluate(k.time), k.value) << "at " << k.time;
}

TEST(AnimationCurve, KeysAreSortedStably) {
    // Sorting by time must leave the two keys at time 1 in the order given, 1 before 9, because
    // the later one decides the value from that time on.
    AnimationCurve curve{{2, 4, 0, 0}, {0, 0, 0, 0}, {1, 1, 0, 0}, {1, 9, 0, 0}};
    const std::vector<float> values = {0, 1, 9, 4};
    ASSERT_EQ(curve.keyCount(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(curve.keys()[i].value, values[i]) << "key " << i;

    // A new key goes after the keys at its time.
    EXPECT_EQ(curve.addKey({1, 5, 0, 0}), 3u);
    // The list grows with each call: five keys before this one, six after it, so the last key
    // lands at index 6.
    EXPECT_EQ(curve.addKey({-1, -1, 0, 0}), 0u);
    EXPECT_EQ(curve.addKey({10, 10, 0, 0}), 6u);
    EXPECT_EQ(curve.evaluate(1), 5);
}

TEST(AnimationCurve, RejectsBadKeysAndKeepsWhatItHad) {
    const AnimationCurve original = AnimationCurve::linear(0, 0, 1, 1);
    // Each list ends with its bad key, which lets the loop below reuse keys.back() for addKey.
    // Infinite tangents are absent because they are legal and mean a step.
    const std::vector<Keyframe> bad[] = {
        {{0, 0, 0, 0}, {kNaN, 1, 0, 0}},
        {{kInf, 0, 0, 0}},
        {{0, kNaN, 0, 0}},
        {{0, -kInf, 0, 0}},
        {{0, 0, kNaN, 0}},
        {{0, 0, 0, kNaN}},
    };
    for (const auto& keys : bad) {
        AnimationCurve curve = original;
        // The whole list has to be checked before anything is stored; in the first list a good key
        // precedes the bad one.
        EXPECT_THROW(curve.setKeys(keys), std::invalid_argument);
        EXPECT_EQ(curve, original);
        EXPECT_THROW(curve.addKey(keys.back()), std::invalid_argument);
        EXPECT_EQ(curve, original);
    }
    EXPECT_THROW(AnimationCurve({{kNaN, 0, 0, 0}}), std::invalid_argument);
}

TEST(AnimationCurve, RoundTripsThroughJsonAndSortsWhatItReads) {
    AnimationCurve curve{{0, 0, 0, 1.5f}, {0.5f, 1.25f, -2, 3}};
    const std::string text = engine::writeJson(curve);
    EXPECT_EQ(text, R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1.5},)"
                    R"({"time":0.5,"value":1.25,"inTangent":-2,"outTangent":3}]})");

    AnimationCurve read;
    engine::readJson(text, read);
    EXPECT_EQ(read, curve);

    // Reading replaces the two keys already held. The tangents left out are equal, so they cancel
    // at the midpoint and the result is (2 + 4) / 2 = 3.
    engine::readJson(R"({"keys":[{"time":1,"value":4},{"time":0,"value":2}]})", read);
    ASSERT_EQ(read.keyCount(), 2u);
    EXPECT_EQ(read.keys()[0].value, 2);
    EXPECT_EQ(read.evaluate(0.5f), 3);
}

} // namespace
