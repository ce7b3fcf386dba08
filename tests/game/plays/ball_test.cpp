// The ball's flight along a Bezier curve, frame by frame: where it is placed, when it shows
// and hides, and what a new flight, a shorter move time or a deactivation do to a flight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/playable_director.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/plays/ball.hpp"
#include "game/quiz/quiz_test_support.hpp"
#include "support/test_runtime.hpp"

using Games::Pennantia::Ball;

namespace {

// A straight curve from (0, 0) to (4, 0): the point at fraction t is (4t, 0).
const char* kScene = R"({ "objects": [ { "name": "Play", "children": [
    { "name": "Ball", "position": [9, 9, 0], "components": [
        { "type": "SpriteRenderer", "enabled": false },
        { "type": "Ball", "meshRenderer": "Play/Ball" } ] },
    { "name": "Curve", "components": [ { "type": "BezierCurve" } ], "children": [
        { "name": "A", "position": [0, 0, 0], "components": [ { "type": "BezierAnchor" } ] },
        { "name": "B", "position": [4, 0, 0], "components": [ { "type": "BezierAnchor" } ] } ] },
    { "name": "NoAnchors", "components": [ { "type": "BezierCurve" } ] },
    { "name": "Intro", "components": [ { "type": "PlayableDirector" } ] } ] } ] })";

// Each test gets its own instance of the scene and drives it by hand: a flight starts inside the
// test body, and time moves on only through rt.step(). The ball begins hidden at x 9, a place off
// the 0 to 4 curve, so an untouched ball can't be mistaken for one that has flown.
class BallFlight : public ::testing::Test {
protected:
    // The types are registered before the scene text that names them is loaded. A failed ASSERT
    // here keeps the test body from running, so the tests use the three pointers unchecked.
    void SetUp() override {
        quiz_test::RegisterTypes();
        tmpl = engine::loadTemplateFromText(kScene, "ball scene");
        root = &engine::instantiate(*tmpl, engine::Vec3{});
        ball = root->find("Ball")->getComponent<Ball>();
        renderer = root->find("Ball")->getComponent<engine::SpriteRenderer>();
        curve = root->find("Curve")->getComponent<engine::BezierCurve>();
        ASSERT_TRUE(ball && renderer && curve);
        rt.clock->setStep(0.25);
        // Without this frame the step length would not yet be in effect when MoveBall runs, and
        // MoveBall already advances the flight by the last frame's step.
        rt.step(); // the last frame's step is now 0.25 s
    }
    float x() const { return ball->transform().position().x; }
    // Reads only the renderer's own flag, so it can be true while the ball's object is inactive.
    bool shown() const { return renderer->enabled(); }

    /// Steps frame by frame, recording (shown, x) after each.
    std::vector<std::pair<bool, float>> fly(int frames) {
        std::vector<std::pair<bool, float>> out;
        for (int i = 0; i < frames; ++i) {
            // Stepping comes before recording, so the state MoveBall itself leaves is not in the
            // track; tests check that one separately.
            rt.step();
            out.emplace_back(shown(), x());
        }
        return out;
    }

    // Declared first and so destroyed last, after the template is released. The raw pointers below
    // own nothing and point into the instantiated scene.
    testing_support::TestRuntime rt;
    std::shared_ptr<engine::Template> tmpl;
    engine::Object* root = nullptr;
    Ball* ball = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::BezierCurve* curve = nullptr;
};

using Track = std::vector<std::pair<bool, float>>;

/// Frame by frame: shown or not exactly, the position to a few float steps.
::testing::AssertionResult SameTrack(const Track& actual, const Track& expected) {
    // The sizes must match before the loop, which indexes both tracks by the same i. Only the
    // first differing frame is reported, counted from 1.
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " frames, not " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i].first != expected[i].first ||
            std::abs(actual[i].second - expected[i].second) > 1e-5f)
            return ::testing::AssertionFailure()
                   << "frame " << i + 1 << ": shown " << actual[i].first << " at x "
                   << actual[i].second << ", expected shown " << expected[i].first << " at x "
                   << expected[i].second;
    return ::testing::AssertionSuccess();
}

TEST_F(BallFlight, OneSecondAtAQuarterSecondStep) {
    ball->SetMoveTime(1);
    ball->MoveBall(curve);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(x(), 1) << "already at fraction 0.25 in the frame of MoveBall";
    // Fractions 0.5, 0.75 and 1 give x 2, 3 and 4. The ball is still shown in the frame that
    // reaches the end and is hidden one frame later, staying at 4.
    EXPECT_TRUE(SameTrack(fly(5), Track{{true, 2}, {true, 3}, {true, 4}, {false, 4}, {false, 4}}));
    EXPECT_EQ(ball->transform().position(), curve->pointAt(1)) << "exactly the last anchor";
}

TEST_F(BallFlight, ThroughTimelineEvents) {
    auto t = std::make_shared<engine::TimelineAsset>();
    t->duration = 1.5f;
    engine::TimelineEvent setTime;
    setTime.target = "../Ball";
    setTime.component = "Ball";
    setTime.operation = "SetMoveTime";
    setTime.arguments = {{engine::TimelineArgumentKind::Number, false, 0, 0.75f, "", ""}};
    engine::TimelineEvent move = setTime;
    move.operation = "MoveBall";
    move.arguments = {{engine::TimelineArgumentKind::Object, false, 0, 0, "", "../Curve"}};
    // The order matters: the move time starts at 0, and a flight begun with that would not show
    // the ball.
    t->events = {setTime, move};
    auto* director = root->find("Intro")->getComponent<engine::PlayableDirector>();
    director->timeline = engine::AssetRef<engine::TimelineAsset>(t, "test");
    // Both events take effect within play(), with no frame stepped: 0.25 of 0.75 s is a third of
    // the way, so x is 4/3.
    director->play();
    EXPECT_FLOAT_EQ(ball->TimeToMove(), 0.75f);
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(x(), 4.0f / 3.0f);
    EXPECT_TRUE(SameTrack(fly(3), Track{{true, 4.0f * 0.5f / 0.75f}, {true, 4}, {false, 4}}));
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(BallFlight, NoMoveTimeNeverShowsTheBall) {
    ball->SetMoveTime(0);
    ball->MoveBall(curve);
    EXPECT_FALSE(shown());
    // Still the position from the scene: with a zero move time the ball is neither shown nor
    // placed on the curve.
    EXPECT_FLOAT_EQ(x(), 9);
    EXPECT_TRUE(SameTrack(fly(3), Track{{false, 9}, {false, 9}, {false, 9}}));
}

TEST_F(BallFlight, ANewFlightStartsOverFromTheBeginning) {
    ball->SetMoveTime(1);
    ball->MoveBall(curve);
    fly(1);
    // The first flight is halfway here. Were it still running, it would be past its end by the
    // third frame below, where the ball must still be shown at 4.
    ball->MoveBall(curve);
    EXPECT_FLOAT_EQ(x(), 1);
    EXPECT_TRUE(SameTrack(fly(4), Track{{true, 2}, {true, 3}, {true, 4}, {false, 4}}));
}

TEST_F(BallFlight, AShorterMoveTimeEndsTheFlightAtTheLastAnchor) {
    ball->SetMoveTime(1);
    ball->MoveBall(curve);
    fly(1); // 0.5
    // The new time applies to the flight under way: the next frame has 0.75 s elapsed of 0.6 s, a
    // fraction of 1.25, which is held at 1 and so gives x 4 rather than 5.
    ball->SetMoveTime(0.6f);
    EXPECT_TRUE(SameTrack(fly(2), Track{{true, 4}, {false, 4}}));
}

TEST_F(BallFlight, DeactivatingTheBallLeavesItShownWhereItWas) {
    ball->SetMoveTime(1);
    ball->MoveBall(curve);
    fly(1);
    // Deactivation ends the flight for good, and activating again does not resume it. The step
    // that hides the ball is never reached, so it stays shown at x 2, halfway.
    ball->object().setActive(false);
    rt.step();
    ball->object().setActive(true);
    EXPECT_TRUE(SameTrack(fly(3), Track{{true, 2}, {true, 2}, {true, 2}}));
}

TEST_F(BallFlight, ACurveWithoutAnchorsEndsTheFlightWithTheBallShown) {
    ball->SetMoveTime(1);
    ball->MoveBall(root->find("NoAnchors")->getComponent<engine::BezierCurve>());
    EXPECT_TRUE(shown());
    // The failure comes in the flight's first run, inside MoveBall, yet it is logged rather than
    // thrown to the caller. The ball was already shown by then but not yet moved, hence x 9 in the
    // track.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "routine on 'Play/Ball' failed"), 1)
        << rt.log.text();
    EXPECT_TRUE(SameTrack(fly(2), Track{{true, 9}, {true, 9}}));
}

TEST_F(BallFlight, ABallWithoutARendererCannotFly) {
    Ball& bare = root->createChild("Bare").addComponent<Ball>();
    bare.SetMoveTime(1);
    // Unlike a curve without anchors, a missing renderer throws straight out of MoveBall to the
    // caller.
    EXPECT_THROW(bare.MoveBall(curve), engine::MissingReferenceError);
}

TEST_F(BallFlight, OnlyTheRendererAndTheBatTimeAreSaved) {
    // A value other than the default, so that a move time carried into the copy would show up as 3
    // instead of 0.
    ball->SetMoveTime(3);
    engine::Object& copy = engine::instantiate(*root);
    Ball* copied = copy.find("Ball")->getComponent<Ball>();
    EXPECT_FLOAT_EQ(copied->TimeToMove(), 0) << "the move time is not part of the template";
    copied->SetMoveTime(1);
    copied->MoveBall(copy.find("Curve")->getComponent<engine::BezierCurve>());
    EXPECT_TRUE(copy.find("Ball")->getComponent<engine::SpriteRenderer>()->enabled())
        << "the copy's renderer, not the original's";
    // The original never flew, so its renderer must still be off; a copy whose reference still led
    // to the original would have turned this one on.
    EXPECT_FALSE(shown());
}

} // namespace
