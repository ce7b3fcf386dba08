// The point walk: segments of `duration`, a standing step at each point, the wrap from the
// last point to the first, the left-over time of a stopped walk, and Record.
#include "engine/core/object.hpp"
#include "game/ui/traverse.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.hpp"
#include "support/test_runtime.hpp"

namespace {

using namespace Games::UI;

class TraverseTest : public ::testing::Test {
protected:
    Traverse& walker(std::vector<engine::Vec3> points, AnimationCycleType cycle) {
        engine::Object& o = rt.scene().createObject("Runner");
        o.setActive(false);
        rect = &o.addComponent<engine::RectTransform>();
        auto& t = o.addComponent<Traverse>();
        t.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        t.duration = 0.04f;
        t.cycleType = cycle;
        t.traversePoint = std::move(points);
        o.setActive(true);
        return t;
    }
    std::vector<engine::Vec2> positions(int frames) {
        std::vector<engine::Vec2> out;
        for (int i = 0; i < frames; ++i) {
            rt.step();
            out.push_back(rect->anchoredPosition());
        }
        return out;
    }

    testing_support::TestRuntime rt;
    engine::RectTransform* rect = nullptr;
};

TEST_F(TraverseTest, ALoopWalksEverySegmentAndStandsStillAtEachPoint) {
    // A (0, 0), B (100, 0), C (100, 100); 0.04 s a segment: two moving steps (time 0.02 and
    // 0.04 of the segment), one more at its end (time 0.06 > 0.04 is checked next step), then
    // a standing step that moves on to the next segment.
    auto& t = walker({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, AnimationCycleType::Continuous);
    t.StartAnimate();
    EXPECT_EQ(t.CurrentTargetIndex(), 1);
    const std::vector<engine::Vec2> expected = {
        {50, 0},   {100, 0},   {100, 0},               // A to B, then 0.06 > 0.04: next step stands
        {100, 0},                                      // standing: on to B -> C
        {100, 50}, {100, 100}, {100, 100}, {100, 100}, // B to C, standing
        {50, 50},  {0, 0},     {0, 0},     {0, 0},     // C back to A
        {50, 0},                                       // and round again
    };
    const auto got = positions(static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-3f) << "step " << i + 1;
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-3f) << "step " << i + 1;
    }
    EXPECT_TRUE(t.isAnimationRunning);
}

TEST_F(TraverseTest, OnceCoversAboutTheFirstSegmentAndTheEndLeavesThePositionBe) {
    auto& t = walker({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, AnimationCycleType::Once);
    t.StartAnimate();
    const auto got = positions(5);
    EXPECT_NEAR(got[2].x, 100, 1e-3f);
    EXPECT_FALSE(t.isAnimationRunning) << "ended after the run of duration";
    EXPECT_EQ(got.back(), got[got.size() - 2]) << "the end hook does not move it";
    EXPECT_EQ(t.CurrentTargetIndex(), 1);
    EXPECT_EQ(t.LastTargetIndex(), 0);
}

TEST_F(TraverseTest, AWalkStoppedMidSegmentResumesWithItsLeftOverTime) {
    auto& t = walker({{0, 0, 0}, {100, 0, 0}}, AnimationCycleType::Continuous);
    t.StartAnimate();
    positions(1); // time 0.02 of the first segment
    t.StopAnimate();
    t.StartAnimate();
    const auto got = positions(1);
    EXPECT_NEAR(got[0].x, 100, 1e-3f) << "time 0.04: the segment's end, not its middle";
}

TEST_F(TraverseTest, FewerThanTwoPointsFailsAtTheFirstRunningStep) {
    auto& t = walker({{5, 5, 0}}, AnimationCycleType::Once);
    t.StartAnimate();
    rt.step();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Runner'"), 1) << rt.log.text();
}

TEST_F(TraverseTest, RecordAppendsTheCurrentPositionWithZeroDepth) {
    auto& t = walker({{1, 2, 3}}, AnimationCycleType::Once);
    rect->setAnchoredPosition({40, -60});
    t.Record();
    ASSERT_EQ(t.traversePoint.size(), 2u);
    EXPECT_EQ(t.traversePoint[0], (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(t.traversePoint[1], (engine::Vec3{40, -60, 0}));
}

} // namespace
