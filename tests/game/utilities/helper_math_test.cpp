// Ranges, intervals, points, angles and view fitting of Helper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/utilities/helper.hpp"
#include "game/utilities/view_fit_hooks.hpp"
#include "support/quiet_log.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// Checks the numeric side of Helper with tables of inputs and worked results: range mapping,
// damping, rotation, interval tests, evenly spaced points and angles, with edge rows for equal
// bounds, reversed ranges and zero counts. The pure functions are called directly, and those that
// log run under a QuietLog. View fitting is tested twice: a fixture installs ViewFitHooks that
// answer from its own fields, and a last test goes through the real camera and sprite renderer.
// The hooks are shared static state, so the fixture has to restore the render layer's set after
// each test.
struct MapCase {
    const char* name;
    float current1, current2, target1, target2, val;
    float map, umap;
};

TEST(HelperMathTest, MapClampsToTheTargetRangeWhileUMapExtrapolates) {
    // NaN only marks the row here: UMap divides 7 - 3 by a source length of zero, so the check
    // below accepts any result that is not finite, infinity included.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In the reversed source, 2.5 on the way from 10 to 0 is 0.75 of the range, which gives 175.
    // The value 20 on 0..10 is twice the range, so Map stops at 200 and UMap goes on to 300.
    const MapCase cases[] = {
        {"midway", 0, 10, 100, 200, 5, 150, 150},
        {"past the end", 0, 10, 100, 200, 20, 200, 300},
        {"before the start", 0, 10, 100, 200, -10, 100, 0},
        {"falling target", 0, 10, 200, 100, 2.5f, 175, 175},
        {"reversed source", 10, 0, 100, 200, 2.5f, 175, 175},
        {"empty source range", 3, 3, 100, 200, 7, 100, nan},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Helper::Map(c.current1, c.current2, c.target1, c.target2, c.val), c.map)
            << c.name;
        const float u = Helper::UMap(c.current1, c.current2, c.target1, c.target2, c.val);
        if (std::isnan(c.umap))
            EXPECT_FALSE(std::isfinite(u)) << c.name;
        else
            EXPECT_FLOAT_EQ(u, c.umap) << c.name;
    }
}

TEST(HelperMathTest, MapEvaluateReadsTheCurveAtTheClampedFraction) {
    const auto curve = engine::AnimationCurve::linear(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(Helper::MapEvaluate(curve, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Helper::MapEvaluate(curve, 5, 0, 20), 2.5f);
    EXPECT_FLOAT_EQ(Helper::MapEvaluate(curve, 30, 0, 20), 10);
    EXPECT_FLOAT_EQ(Helper::MapEvaluate(curve, -3, 0, 20), 0);
    EXPECT_FLOAT_EQ(Helper::MapEvaluate(curve, 7, 4, 4), 0) << "equal bounds read t = 0";
}

TEST(HelperMathTest, DampLeavesTheSmoothingFractionAfterOneSecond) {
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0.5f, 1), 5);
    // The share left after t seconds is 0.5 to the power t: two seconds leave 0.25 of the 10, so
    // 7.5 is covered, and half a second leaves about 0.707 of it.
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0.5f, 2), 7.5f);
    // Two half steps land where one whole step does: frame-rate independent.
    EXPECT_NEAR(Helper::Damp(Helper::Damp(0, 10, 0.5f, 0.5f), 10, 0.5f, 0.5f), 5, 1e-5);
    EXPECT_FLOAT_EQ(Helper::Damp(0, 10, 0, 0.1f), 10) << "no smoothing jumps to the target";
    EXPECT_FLOAT_EQ(Helper::Damp(4, 10, 0.5f, 0), 4) << "no time, no move";
}

TEST(HelperMathTest, DirToPointTurnsCounterClockwise) {
    const struct {
        Vec2 v;
        float degrees;
        Vec2 expected;
    } cases[] = {{{1, 0}, 90, {0, 1}},
                 {{1, 0}, -90, {0, -1}},
                 {{0, 2}, 90, {-2, 0}},
                 {{1, 1}, 180, {-1, -1}},
                 {{3, 4}, 360, {3, 4}}};
    for (const auto& c : cases) {
        const Vec2 r = Helper::DirToPoint(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5) << c.degrees;
    }
}

TEST(HelperMathTest, IsBetweenExcludesTheLowBoundAndIncludesTheHighOne) {
    // The bounds may come in either order, and the smaller one counts as low: 5 is inside for both
    // 0, 5 and 5, 0, while 0 is outside for both. Equal bounds hold nothing, so 3 in 3..3 is
    // false.
    const struct {
        float x, x1, x2;
        bool expected;
    } cases[] = {{5, 0, 5, true},    {5, 5, 0, true},   {0, 0, 5, false},  {0, 5, 0, false},
                 {2.5f, 5, 0, true}, {6, 0, 5, false},  {-1, 0, 5, false}, {3, 3, 3, false},
                 {-2, -3, -1, true}, {-1, -3, -1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Helper::IsBetween(c.x, c.x1, c.x2), c.expected)
            << c.x << " in " << c.x1 << ".." << c.x2;
}

TEST(HelperMathTest, XIncludesTheHighBoundButZExcludesIt) {
    const Vec3 low{0, 0, 0};
    const Vec3 high{5, 9, 5};
    EXPECT_TRUE(Helper::IsXBetween({5, 100, 100}, low, high));
    EXPECT_FALSE(Helper::IsXBetween({0, 1, 1}, low, high));
    EXPECT_FALSE(Helper::IsZBetween({100, 100, 5}, low, high));
    EXPECT_FALSE(Helper::IsZBetween({1, 1, 0}, high, low));
    EXPECT_TRUE(Helper::IsZBetween({1, 1, 4.9f}, high, low));

    // The transform forms use world positions.
    engine::Object parent("Parent");
    engine::Object& a = parent.createChild("A");
    engine::Object& b = parent.createChild("B");
    // This puts A at world x 10 and B at 15, while their local x stays 0 and 5. A check on local
    // positions would give the opposite answer for both 15 and 5.
    parent.transform().localPosition = {10, 0, 10};
    b.transform().localPosition = {5, 0, 5};
    EXPECT_TRUE(Helper::IsXBetween({15, 0, 0}, a.transform(), b.transform()));
    EXPECT_FALSE(Helper::IsXBetween({5, 0, 0}, a.transform(), b.transform()));
    EXPECT_TRUE(Helper::IsZBetween({0, 0, 12}, a.transform(), b.transform()));
    EXPECT_FALSE(Helper::IsZBetween({0, 0, 15}, a.transform(), b.transform()));
}

TEST(HelperMathTest, PointsBetweenAreTheCentresOfEqualPieces) {
    QuietLog log;
    // Point i lies at (i + 0.5) / chunks of the way, so 4 chunks over 10 start at 1.25 and move on
    // by 2.5. A negative count gives a list that is present but empty, unlike a count of 0.
    const struct {
        std::int32_t chunks;
        std::vector<float> xs;
    } cases[] = {{4, {1.25f, 3.75f, 6.25f, 8.75f}},
                 {2, {2.5f, 7.5f}},
                 {1, {5, 5}}, // the midpoint, added twice
                 {-3, {}}};
    for (const auto& c : cases) {
        const auto points = Helper::GeneratePointsBetween({0, 0, 0}, {10, 0, 0}, c.chunks);
        ASSERT_TRUE(points.has_value()) << c.chunks;
        ASSERT_EQ(points->size(), c.xs.size()) << c.chunks;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR((*points)[i].x, c.xs[i], 1e-5) << c.chunks << " #" << i;
            EXPECT_EQ((*points)[i].y, 0);
        }
    }
    EXPECT_TRUE(log.lines().empty()) << "only a count of 0 is reported";

    const auto slanted = Helper::GeneratePointsBetween({0, 2, -4}, {8, 6, 4}, 4);
    ASSERT_TRUE(slanted.has_value());
    EXPECT_NEAR((*slanted)[3].x, 7, 1e-5);
    EXPECT_NEAR((*slanted)[3].y, 5.5f, 1e-5);
    EXPECT_NEAR((*slanted)[3].z, 3, 1e-5);
}

TEST(HelperMathTest, ZeroChunksLogAnErrorAndGiveNoList) {
    QuietLog log;
    EXPECT_FALSE(Helper::GeneratePointsBetween({0, 0, 0}, {10, 0, 0}, 0).has_value());
    EXPECT_EQ(Helper::GetDefenderSeparationDistance({0, 0, 0}, {10, 0, 0}, 0), 0);
    ASSERT_EQ(log.lines().size(), 2u);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_EQ(line.text, "chunkAmount Distance must be > 0 instead of 0");
    }
}

TEST(HelperMathTest, SeparationIsTheSpacingAlongX) {
    EXPECT_NEAR(Helper::GetDefenderSeparationDistance({0, 0, 0}, {10, 0, 0}, 4), 2.5f, 1e-5);
    EXPECT_NEAR(Helper::GetDefenderSeparationDistance({10, 0, 0}, {0, 3, 0}, 5), 2, 1e-5);
    EXPECT_EQ(Helper::GetDefenderSeparationDistance({0, 0, 0}, {10, 0, 0}, 1), 0);
    EXPECT_THROW(Helper::GetDefenderSeparationDistance({0, 0, 0}, {10, 0, 0}, -1),
                 std::out_of_range);
}

TEST(HelperMathTest, VectorConversions) {
    EXPECT_EQ(Helper::ToVec3(Vec2{1, 2}, 3), (Vec3{1, 2, 3}));
    EXPECT_EQ(Helper::ToVec3(Vec3{1, 2, 9}, 3), (Vec3{1, 2, 3}));
    EXPECT_EQ(Helper::ToVec2(Vec3{1, 2, 9}), (Vec2{1, 2}));
    EXPECT_EQ(Helper::WithY(Vec3{1, 2, 3}, 7), (Vec3{1, 7, 3}));
}

TEST(HelperMathTest, AngleWithXAxisIsInZeroTo360) {
    // z takes no part: from (1, 1, 5) to (2, 2, -5) is 45 degrees. The row with -1e-9 guards the
    // wrap, because adding 360 to such a tiny negative angle rounds to 360 itself in a float.
    const struct {
        Vec3 t1, t2;
        float expected;
    } cases[] = {
        {{0, 0, 0}, {0, -1, 0}, 270},   {{0, 0, 0}, {1, 0, 0}, 0},   {{0, 0, 0}, {-1, 0, 0}, 180},
        {{0, 0, 0}, {0, 1, 0}, 90},     {{1, 1, 5}, {2, 2, -5}, 45}, {{0, 0, 0}, {1, -1, 0}, 315},
        {{0, 0, 0}, {1, -1e-9f, 0}, 0}, // a hair below the axis is 0, never 360
        {{0, 0, 0}, {1, -0.0f, 0}, 0},
    };
    for (const auto& c : cases) {
        const float angle = Helper::GetAngleWithXAxis(c.t1, c.t2);
        EXPECT_NEAR(angle, c.expected, 1e-4) << c.t2.x << "," << c.t2.y;
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
        // -0 passes the check for >= 0, so its sign needs a check of its own.
        EXPECT_FALSE(std::signbit(angle));
    }
}

TEST(HelperMathTest, GetAngleIsTheUnsignedAngleAtTheMiddlePoint) {
    // The order of the outer points does not change the sign, and an arm of zero length gives 0
    // where a plain division by its length would give NaN.
    const struct {
        Vec2 p1, pMid, p2;
        float expected;
    } cases[] = {
        {{1, 0}, {0, 0}, {0, 1}, 90},   {{0, 1}, {0, 0}, {1, 0}, 90},
        {{1, 0}, {0, 0}, {-1, 0}, 180}, {{2, 0}, {0, 0}, {5, 0}, 0},
        {{1, 0}, {0, 0}, {1, 1}, 45},   {{3, 3}, {3, 3}, {1, 0}, 0}, // pMid on p1
        {{1, 0}, {0, 0}, {0, 0}, 0},                                 // pMid on p2
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Helper::GetAngle(c.p1, c.pMid, c.p2), c.expected, 1e-3)
            << c.p1.x << "," << c.p1.y << " / " << c.p2.x << "," << c.p2.y;
}

TEST(HelperMathTest, LerpAngleUnclampedTakesTheShorterWayAndExtrapolates) {
    // The turn is folded to at most 180 degrees either way before t is applied: 350 to 10 is +20,
    // so t = 2 gives 390. The result itself is not wrapped, and an exact half turn keeps its
    // positive sign.
    const struct {
        float a, b, t, expected;
    } cases[] = {
        {350, 10, 0.5f, 360}, {350, 10, 2, 390},  {10, 350, 0.5f, 0},
        {0, 90, 0.5f, 45},    {0, 180, 1, 180},   {0, 181, 1, -179},
        {0, 720, 1, 0},       {-30, 30, -1, -90}, {90, 90, 5, 90},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Helper::LerpAngleUnclamped(c.a, c.b, c.t), c.expected, 1e-3)
            << c.a << " -> " << c.b << " at " << c.t;
}

// -- View fitting, against hooks standing in for the render layer

class HelperViewFitTest : public testing::Test {
protected:
    // The hooks capture this and read the fields at call time, so a test can change camera, sprite
    // or mesh after SetUp has run.
    void SetUp() override {
        ViewFitHooks hooks;
        hooks.mainCamera = [this] { return camera; };
        hooks.spriteExtents = [this](const engine::Object& o) {
            return &o == &object ? sprite : std::nullopt;
        };
        hooks.meshExtents = [this](const engine::Object& o) {
            return &o == &object ? mesh : std::nullopt;
        };
        ViewFitHooks::Install(std::move(hooks));
        object.transform().localScale = {2, 3, 4};
    }
    // Without this, the static hooks would keep a pointer to a fixture that is gone.
    void TearDown() override { ViewFitHooks::Install(ViewFitHooks::RenderLayer()); }

    // Half height 5 makes a view 10 high, and 1080 by 1920 pixels make it 10 * 1080 / 1920 = 5.625
    // wide.
    std::optional<MainCameraView> camera = MainCameraView{5, 1080, 1920};
    std::optional<Vec2> sprite;
    std::optional<Vec2> mesh;
    engine::Object object{"Field"};
};

TEST_F(HelperViewFitTest, ASpriteSpansTheViewWidthOrHeight) {
    sprite = Vec2{0.5f, 0.25f};
    // 5.625 / (2 * 0.5) * 1 = 5.625: the extents are half sizes, so they are doubled. z is set to
    // 1 while y is left alone.
    Helper::Width(object, 1);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 5.625f);
    EXPECT_EQ(object.transform().localScale.y, 3);
    EXPECT_EQ(object.transform().localScale.z, 1);

    Helper::Height(object, 0.5f);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 5.625f);
    EXPECT_FLOAT_EQ(object.transform().localScale.y, 10); // 10 / (2 * 0.25) * 0.5
}

TEST_F(HelperViewFitTest, TheMeshRendererResultIsTheOneThatStays) {
    sprite = Vec2{0.5f, 0.5f};
    mesh = Vec2{2, 2};
    Helper::Width(object, 2);
    EXPECT_FLOAT_EQ(object.transform().localScale.x, 2.8125f); // 5.625 / 4 * 2
}

TEST_F(HelperViewFitTest, WithoutARendererNothingChanges) {
    Helper::Width(object, 1);
    Helper::Height(object, 1);
    EXPECT_EQ(object.transform().localScale, (Vec3{2, 3, 4}));
}

TEST_F(HelperViewFitTest, BadViewsRaiseAndChangeNothing) {
    sprite = Vec2{0.5f, 0.5f};
    // The sprite here is usable, so this also shows that a bad mesh stops the call before the
    // sprite's result is written: the scale is still 2, 3, 4 at the end.
    mesh = Vec2{0, 0};
    EXPECT_THROW(Helper::Width(object, 1), std::invalid_argument) << "a mesh without a size";
    mesh.reset();
    camera = MainCameraView{5, 1080, 0};
    EXPECT_THROW(Helper::Width(object, 1), std::invalid_argument) << "an empty screen";
    camera.reset();
    EXPECT_THROW(Helper::Height(object, 1), std::runtime_error) << "no main camera";
    ViewFitHooks::Install({});
    EXPECT_THROW(Helper::Width(object, 1), std::runtime_error) << "no hooks at all";
    EXPECT_EQ(object.transform().localScale, (Vec3{2, 3, 4}));
}

// -- View fitting through the engine's render layer

TEST(HelperViewFitRenderLayerTest, TheMainCameraAndTheSpriteSizeDecide) {
    testing_support::TestRuntime rt;
    engine::Screen::setSize(1080, 1920);
    engine::Object& field = rt.scene().createObject("Field");
    auto& sprite = field.addComponent<engine::SpriteRenderer>();
    // A full size of 1 by 4 means extents of 0.5 and 2, so the width factor divides by 1 and the
    // height factor by 4.
    sprite.size = {1, 4};
    field.transform().localScale = {3, 3, 3};

    EXPECT_THROW(Helper::Width(field, 1), std::runtime_error) << "no camera yet";
    auto& camera = rt.scene().createObject("Main Camera").addComponent<engine::Camera>();
    camera.orthographicSize = 5;

    Helper::Width(field, 1);
    EXPECT_FLOAT_EQ(field.transform().localScale.x, 5.625f) << "the scale it had does not count";
    EXPECT_EQ(field.transform().localScale.y, 3);
    EXPECT_EQ(field.transform().localScale.z, 1);
    Helper::Height(field, 2);
    EXPECT_FLOAT_EQ(field.transform().localScale.y, 5); // 10 / (2 * 2) * 2

    engine::Object& bare = rt.scene().createObject("Bare");
    Helper::Width(bare, 1);
    EXPECT_EQ(bare.transform().localScale, (Vec3{1, 1, 1}));
}

} // namespace
