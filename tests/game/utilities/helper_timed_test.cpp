// Scaled-time delays, schedules, shakes, tweens and the counting text of Helper, on the
// manual clock (0.02 s a frame unless a test sets another step).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "game/utilities/helper.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::Vec3;
using testing_support::TestRuntime;

// Has no behaviour of its own. It is there to start routines, so that a test can end them by
// deactivating or destroying its object.
struct Owner : engine::Component {};

/// Records the object's world position in every frame's update, i.e. between the shake's
/// end-of-frame steps, while the offset is on.
struct PositionProbe : engine::Component {
    std::vector<Vec3> seen;
    void update() override { seen.push_back(object().transform().position()); }
};

/// Moves its object one unit along x in every update.
struct Walker : engine::Component {
    // Adds to the current position instead of setting a fixed one. A shake that wrote back a
    // remembered start position would wipe out these steps, and the final x would show it.
    void update() override { object().transform().localPosition.x += 1; }
};

// Gives each test a runtime and one object to start routines from. The members initialise in order
// of declaration, and the object and its component are both made from the runtime, so it has to
// stay first.
class HelperTimedTest : public testing::Test {
protected:
    bool Running(const engine::RoutineHandle& h) { return rt.runtime.scheduler().running(h); }

    TestRuntime rt;
    engine::Object& ownerObject = rt.scene().createObject("Owner");
    Owner& owner = ownerObject.addComponent<Owner>();
};

// -- Delays

TEST_F(HelperTimedTest, InvokeInSecondsWaitsScaledTime) {
    // Stores frame numbers and not just a count, so the test checks both when the action ran and
    // that it ran once. Half a second at 0.02 s is 25 frames; the 50 extra frames would reveal a
    // repeat.
    std::vector<std::int64_t> calls;
    owner.startRoutine(
        Helper::InvokeInSeconds(0.5f, [&] { calls.push_back(engine::Time::frameCount()); }));
    rt.step(24);
    EXPECT_TRUE(calls.empty());
    rt.step();
    EXPECT_EQ(calls, (std::vector<std::int64_t>{25}));
    rt.step(50);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(HelperTimedTest, InvokeInSecondsHoldsWhileTheGameIsPaused) {
    int calls = 0;
    // Paused before the routine starts. The 200 frames at scale 0 add nothing to the 2 s delay,
    // which then needs its full 100 frames: nothing at 99, the call at the next one.
    engine::Time::setTimeScale(0);
    owner.startRoutine(Helper::InvokeInSeconds(2, [&] { ++calls; }));
    rt.step(200);
    EXPECT_EQ(calls, 0);
    engine::Time::setTimeScale(1);
    rt.step(99);
    EXPECT_EQ(calls, 0);
    rt.step();
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTimedTest, ScheduleMeasuresEachDelayFromThePreviousAction) {
    std::vector<std::string> calls;
    auto record = [&](const char* name) {
        // The returned action outlives this call, so the name is captured by value. The list is
        // captured by reference and belongs to the test body, which outlasts the routine's steps.
        return [&calls, name] {
            calls.push_back(name + std::string("@") + std::to_string(engine::Time::frameCount()));
        };
    };
    // A waits 1 s, which is 50 frames, and B a further 2 s, which is 100 more, so B runs at frame
    // 150. Measured from the start of the schedule it would have run at frame 100.
    owner.startRoutine(Helper::Schedule({record("A"), record("B")}, {1, 2}));
    rt.step(200);
    EXPECT_EQ(calls, (std::vector<std::string>{"A@50", "B@150"})) << "1 s and 3 s at 0.02 s";
}

TEST_F(HelperTimedTest, ScheduleStopsAtAMissingDelayOrAnEmptyAction) {
    const struct {
        const char* name;
        // Function pointers that build the list on demand, so each case can bind its actions to a
        // counter created inside the loop. Lambdas without captures convert to this type.
        std::vector<Helper::Action> (*actions)(int&);
        std::vector<float> delays;
        int callsExpected;
        const char* error;
    } cases[] = {
        {"too few delays",
         [](int& n) {
             return std::vector<Helper::Action>{[&n] { ++n; }, [&n] { ++n; }};
         },
         {0.1f},
         1,
         "action 1 has no delay"},
        {"an empty action",
         [](int& n) {
             return std::vector<Helper::Action>{[&n] { ++n; }, {}, [&n] { ++n; }};
         },
         {0.1f, 0.1f, 0.1f},
         1,
         "action 1 is empty"},
    };
    for (const auto& c : cases) {
        // A runtime for each case keeps the logs apart, so one case's error cannot be counted in
        // the next.
        TestRuntime local;
        auto& o = local.scene().createObject("Scheduler").addComponent<Owner>();
        int calls = 0;
        o.startRoutine(Helper::Schedule(c.actions(calls), c.delays));
        local.step(50);
        // Actions are numbered from 0. In both cases action 0 runs and action 1 stops the schedule
        // with an error; in the second case the valid action after the empty one is not reached
        // either.
        EXPECT_EQ(calls, c.callsExpected) << c.name;
        EXPECT_EQ(local.log.count(engine::LogLevel::Error, c.error), 1) << c.name;
    }
}

// Both delays end at frame 10. The owner is switched off after 5 frames, and 20 more pass, so an
// action that was merely late would still be caught.
TEST_F(HelperTimedTest, ActionsNeverRunOnceTheOwnerIsDeactivated) {
    int calls = 0;
    owner.startRoutine(Helper::Schedule({[&] { ++calls; }}, {0.2f}));
    owner.startRoutine(Helper::InvokeInSeconds(0.2f, [&] { ++calls; }));
    rt.step(5);
    ownerObject.setActive(false);
    rt.step(20);
    EXPECT_EQ(calls, 0);
}

// -- Shake

TEST_F(HelperTimedTest, ShakeMovesOnlyTheNamedAxesAndEndsWhereItStarted) {
    // Values 0 to 2 pick one axis, 3 to 5 a pair and 6 all three. The last two rows name no axis:
    // nothing moves, but the routine must still run for its full time.
    const struct {
        int axis;
        bool x, y, z;
    } cases[] = {{0, true, false, false}, {1, false, true, false},  {2, false, false, true},
                 {3, true, true, false},  {4, true, false, true},   {5, false, true, true},
                 {6, true, true, true},   {7, false, false, false}, {-1, false, false, false}};
    for (const auto& c : cases) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        // These numbers have no exact binary form, so adding an offset and taking it away could
        // leave a rounding error. The exact comparison at the end of the loop therefore demands
        // more than a plain subtraction would promise.
        const Vec3 start{1.3f, -2.7f, 0.1f};
        target.transform().localPosition = start;
        auto& probe = target.addComponent<PositionProbe>();
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();

        const auto handle =
            o.startRoutine(Helper::Shake(target, 0.2f, 0.5f, static_cast<Helper::Axis>(c.axis)));
        // The shake lasts 10 frames. It is checked once in the middle, after 5, and once after 15,
        // when it must be over.
        local.step(5);
        EXPECT_TRUE(local.runtime.scheduler().running(handle)) << "axis " << c.axis;
        local.step(10);
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << "axis " << c.axis;

        // An offset is random and may be near zero in one frame, so movement is gathered over all
        // recorded frames. The strength limits each axis on its own; the small margin allows for
        // rounding.
        bool movedX = false, movedY = false, movedZ = false;
        for (const Vec3& p : probe.seen) {
            movedX |= p.x != start.x;
            movedY |= p.y != start.y;
            movedZ |= p.z != start.z;
            EXPECT_LE(std::fabs(p.x - start.x), 0.5f + 1e-6f);
            EXPECT_LE(std::fabs(p.y - start.y), 0.5f + 1e-6f);
            EXPECT_LE(std::fabs(p.z - start.z), 0.5f + 1e-6f);
        }
        EXPECT_EQ(movedX, c.x) << "axis " << c.axis;
        EXPECT_EQ(movedY, c.y) << "axis " << c.axis;
        EXPECT_EQ(movedZ, c.z) << "axis " << c.axis;
        EXPECT_EQ(target.transform().position(), start) << "axis " << c.axis;
    }
}

TEST_F(HelperTimedTest, ShakeKeepsOtherMovesAndWaitsOutAPause) {
    engine::Object& target = rt.scene().createObject("Target");
    target.addComponent<Walker>();
    auto& probe = target.addComponent<PositionProbe>();
    engine::Time::setTimeScale(0);
    // The walker moves along x and the shake along x and y, so y shows the shake alone. Any value
    // other than 0 there must come from an offset.
    const auto handle = owner.startRoutine(Helper::Shake(target, 0.1f, 2, Helper::Axis::XY));
    rt.step(20);
    EXPECT_TRUE(Running(handle)) << "paused time does not count";
    for (const Vec3& p : probe.seen)
        EXPECT_EQ(p.y, 0) << "the shake moved the object while paused";

    engine::Time::setTimeScale(1);
    // 10 frames are 0.2 s, twice the shake's length, so it ends even though the 20 paused frames
    // did not count.
    rt.step(10);
    EXPECT_FALSE(Running(handle));
    // The walker moved it 30 times; every shake offset came off again.
    EXPECT_NEAR(target.transform().position().x, 30, 1e-4);
    EXPECT_EQ(target.transform().position().y, 0);
}

TEST_F(HelperTimedTest, ShakeWithoutPauseRunsOnRealTime) {
    engine::Object& target = rt.scene().createObject("Target");
    auto& probe = target.addComponent<PositionProbe>();
    engine::Time::setTimeScale(0);
    // The last argument turns off waiting for the pause. With the scale at 0 the 0.1 s pass in
    // real time: still running after 3 frames (0.06 s), finished after 7 (0.14 s).
    const auto handle = owner.startRoutine(Helper::Shake(target, 0.1f, 1, Helper::Axis::Z, false));
    rt.step(3);
    EXPECT_TRUE(Running(handle));
    rt.step(4);
    EXPECT_FALSE(Running(handle));
    bool moved = false;
    for (const Vec3& p : probe.seen)
        moved |= p.z != 0;
    EXPECT_TRUE(moved);
    EXPECT_EQ(target.transform().position(), Vec3{});
}

TEST_F(HelperTimedTest, AShakeStoppedEarlyLeavesTheObjectWhereItWas) {
    // Between frames the offset for the coming frame is already on; stopping the shake there,
    // by its handle or with its owner, must take it off.
    for (int way = 0; way < 3; ++way) {
        // The shake lasts 1 s and is stopped after three frames, so in none of the three ways can
        // it have ended by itself.
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        const Vec3 start{4, -2, 1};
        target.transform().localPosition = start;
        engine::Object& ownerObject = local.scene().createObject("Owner");
        auto& o = ownerObject.addComponent<Owner>();
        const auto handle = o.startRoutine(Helper::Shake(target, 1, 0.5f, Helper::Axis::ALL));
        local.step(3);
        // Makes sure an offset is on at this moment. If the object stood at its start already, the
        // comparison after the stop would pass without proving anything.
        ASSERT_NE(target.transform().position(), start) << "way " << way << ": not shaking";
        if (way == 0)
            o.stopRoutine(handle);
        else if (way == 1)
            ownerObject.setActive(false);
        else
            ownerObject.destroy();
        // The frame lets a destroyed owner really go away. It also shows that no further shake
        // step follows the stop.
        local.step();
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << "way " << way;
        EXPECT_EQ(target.transform().position(), start) << "way " << way;
    }

    // The shaken object running the shake itself: deactivating it puts it back; destroying
    // it takes the routine down with it, quietly.
    for (const bool destroy : {false, true}) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        const Vec3 start{4, -2, 1};
        target.transform().localPosition = start;
        // The plain reference to the target must not be used once the object is destroyed. This
        // handle can still be asked whether it exists, which is also why the position is read only
        // in the other case.
        engine::Ref<engine::Object> ref(target);
        auto& o = target.addComponent<Owner>();
        o.startRoutine(Helper::Shake(target, 1, 0.5f, Helper::Axis::ALL));
        local.step(3);
        if (destroy)
            target.destroy();
        else
            target.setActive(false);
        local.step();
        if (!destroy) {
            EXPECT_EQ(target.transform().position(), start);
        }
        EXPECT_EQ(ref.exists(), !destroy);
        EXPECT_EQ(local.log.count(engine::LogLevel::Error), 0) << local.log.text();
    }
}

TEST_F(HelperTimedTest, ShakeDrawsFromTheEngineGenerator) {
    // Runs one short shake from a given seed and returns a copy of the recorded positions, since
    // the probe dies with the local runtime. The generator is seeded after the runtime is made and
    // before the shake draws its first number.
    auto run = [](std::uint32_t seed) {
        TestRuntime local;
        engine::Random::seed(seed);
        engine::Object& target = local.scene().createObject("Target");
        auto& probe = target.addComponent<PositionProbe>();
        local.scene().createObject("Owner").addComponent<Owner>().startRoutine(
            Helper::Shake(target, 0.1f, 1, Helper::Axis::ALL));
        local.step(6);
        return probe.seen;
    };
    // Equal seeds must give equal positions in each frame, which holds only if the offsets come
    // from the engine's generator. The second check rules out a sequence that ignores the seed.
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

// -- Tweens

struct TweenKind {
    const char* name;
    // SmoothMove and SmoothScale are overloaded for objects and rect transforms. The exact
    // parameter list of this pointer selects the object version when the table takes their
    // addresses.
    engine::Routine (*start)(engine::Ref<engine::Object>, Vec3, Vec3, float,
                             std::vector<Helper::Action>);
    Vec3 (*read)(engine::Object&);
};

const TweenKind kTweens[] = {
    {"SmoothMove", &Helper::SmoothMove, [](engine::Object& o) { return o.transform().position(); }},
    {"SmoothScale", &Helper::SmoothScale,
     [](engine::Object& o) { return o.transform().localScale; }},
};

TEST_F(HelperTimedTest, TweensAdvanceOnScaledTimeEndExactlyAndThenCallBack) {
    for (const auto& kind : kTweens) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        // Far from the tween's first value, so for the move the check right after the start proves
        // that the routine wrote `from` itself.
        target.transform().localPosition = {100, 100, 100};
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::string> calls;
        const Vec3 from{0, 1, 2};
        const Vec3 to{1.7f, -3.3f, 5.1f};
        // Start between frames, as game code does from a hook, so the first step counts the
        // frame's time step.
        local.step();
        const auto handle = o.startRoutine(kind.start(
            target, from, to, 0.5f,
            {[&] { calls.push_back("first@" + std::to_string(engine::Time::frameCount())); },
             [&] { calls.push_back("second"); }}));
        // No frame has passed since the start: a routine runs up to its first wait inside
        // startRoutine, so the first value is visible at once.
        EXPECT_EQ(kind.read(target), from) << kind.name;

        float last = kind.read(target).x;
        // These 10 frames cover 0.2 s of the 0.5 s, so x must grow each frame and stay short of
        // the end. Only the direction is checked, not the shape of the curve.
        for (int i = 0; i < 10; ++i) {
            local.step();
            const float x = kind.read(target).x;
            EXPECT_GT(x, last) << kind.name << " frame " << i;
            EXPECT_LT(x, to.x) << kind.name << " frame " << i;
            last = x;
        }
        engine::Time::setTimeScale(0);
        local.step(); // writes the step counted before the pause
        last = kind.read(target).x;
        local.step(10);
        EXPECT_EQ(kind.read(target).x, last) << kind.name << " moved while paused";
        engine::Time::setTimeScale(1);
        // 30 frames give 0.6 s, more than the time left. The result is compared exactly, so the
        // last write must be `to` itself and not an interpolated value close to it.
        local.step(30);
        EXPECT_EQ(kind.read(target), to) << kind.name;
        // An assert, because the next line reads the second entry and must not do so on a shorter
        // list.
        ASSERT_EQ(calls.size(), 2u) << kind.name;
        EXPECT_EQ(calls[1], "second") << kind.name;
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << kind.name;
    }
}

// With no duration the end value is written and the callbacks run inside startRoutine, before any
// frame. The routine then still waits one frame, so the handle counts as running until the next
// step.
TEST_F(HelperTimedTest, AZeroDurationTweenFinishesInItsFirstStepAndEndsAFrameLater) {
    for (const auto& kind : kTweens) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        int calls = 0;
        const auto handle =
            o.startRoutine(kind.start(target, {0, 0, 0}, {4, 5, 6}, 0, {[&] { ++calls; }}));
        EXPECT_EQ(kind.read(target), (Vec3{4, 5, 6})) << kind.name;
        EXPECT_EQ(calls, 1) << kind.name;
        EXPECT_TRUE(local.runtime.scheduler().running(handle)) << kind.name;
        local.step();
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << kind.name;
        EXPECT_EQ(calls, 1) << kind.name;
    }
}

TEST_F(HelperTimedTest, ATweenWhoseTargetIsDestroyedFailsWithoutCallingBack) {
    for (const auto& kind : kTweens) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        int calls = 0;
        o.startRoutine(kind.start(target, {0, 0, 0}, {1, 1, 1}, 1, {[&] { ++calls; }}));
        // 5 frames are 0.1 s of a 1 s tween, so the target goes away in the middle. The next
        // access raises an error that ends the routine, is logged once and leaves the callbacks
        // uncalled.
        local.step(5);
        target.destroy();
        local.step(5);
        EXPECT_EQ(calls, 0) << kind.name;
        EXPECT_EQ(local.log.count(engine::LogLevel::Error, "destroyed"), 1) << kind.name;
    }
}

TEST_F(HelperTimedTest, AnEmptyCallbackEndsTheTweenAfterTheEarlierOnes) {
    engine::Object& target = rt.scene().createObject("Target");
    int calls = 0;
    // A duration of 0 brings the callbacks forward into this call. Callback 0 runs, number 1 is
    // empty and ends the routine with an error, and number 2 is not reached, hence one call in
    // total.
    owner.startRoutine(Helper::SmoothMove(target, {0, 0, 0}, {1, 0, 0}, 0,
                                          {[&] { ++calls; }, {}, [&] { ++calls; }}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SmoothMove: callback 1 is empty"), 1);
}

TEST_F(HelperTimedTest, SmoothMoveWritesTheWorldPosition) {
    engine::Object& parent = rt.scene().createObject("Parent");
    // The parent is moved so that world and local positions differ. To stand at world (1, 2) under
    // a parent at (10, 20) the child needs the local position (-9, -18); writing the value as
    // local would put it at (11, 22).
    parent.transform().localPosition = {10, 20, 0};
    engine::Object& child = parent.createChild("Child");
    owner.startRoutine(Helper::SmoothMove(child, {0, 0, 0}, {1, 2, 0}, 0));
    EXPECT_EQ(child.transform().position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(child.transform().localPosition, (Vec3{-9, -18, 0}));
}

// -- Tweens of a rect transform

struct RectTweenKind {
    const char* name;
    // Same shape as the object version but with a reference to a rect transform, which selects the
    // other overload.
    engine::Routine (*start)(engine::Ref<engine::RectTransform>, Vec3, Vec3, float,
                             std::vector<Helper::Action>);
    Vec3 (*read)(engine::RectTransform&);
    // Needed because an anchored position has two parts. Written (0, 10, 1), the move reads back
    // as (0, 10, 0), while the scale keeps all three.
    Vec3 (*expect)(Vec3 written); // what the property holds after `written`
};

const RectTweenKind kRectTweens[] = {
    {"SmoothMove (rect)", &Helper::SmoothMove,
     [](engine::RectTransform& r) { return Vec3(r.anchoredPosition()); },
     [](Vec3 v) {
         return Vec3{v.x, v.y, 0};
     }},
    {"SmoothScale (rect)", &Helper::SmoothScale,
     [](engine::RectTransform& r) { return r.object().transform().localScale; },
     [](Vec3 v) { return v; }},
};

TEST_F(HelperTimedTest, RectTweensWriteTheirPropertyFrameByFrame) {
    for (const auto& kind : kRectTweens) {
        TestRuntime local;
        local.clock->setStep(0.25); // steps that add up exactly in floats
        engine::Object& element = local.scene().createObject("Element");
        auto& rect = element.addComponent<engine::RectTransform>();
        // A marker value: a rect move must change the anchored position and leave the transform's
        // own position at exactly this.
        element.transform().localPosition = {7, 8, 9};
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::int64_t> calls;
        const Vec3 from{0, 10, 1};
        const Vec3 to{100, -10, 3};
        // Frame 1 passes before the start. The tween then needs four frames of 0.25 s for its 1 s,
        // which puts the callback in frame 5.
        local.step();
        const auto handle = o.startRoutine(
            kind.start(rect, from, to, 1, {[&] { calls.push_back(engine::Time::frameCount()); }}));
        EXPECT_EQ(kind.read(rect), kind.expect(from)) << kind.name;
        // The write made at the start may have set the flag too. Clearing it here means the check
        // at half way can see only what the later frames wrote.
        rect.clearLayoutDirty();
        local.step(2); // half way
        // Half way from (0, 10, 1) to (100, -10, 3) is (50, 0, 2). The steps and the factor are
        // exact in floats, so no tolerance is needed.
        EXPECT_EQ(kind.read(rect), kind.expect(from + (to - from) * 0.5f)) << kind.name;
        if (std::string(kind.name) == "SmoothMove (rect)") {
            EXPECT_TRUE(rect.layoutDirty()) << kind.name << ": written through the setter";
        }
        local.step(2);
        EXPECT_EQ(kind.read(rect), kind.expect(to)) << kind.name;
        EXPECT_EQ(calls, (std::vector<std::int64_t>{5})) << kind.name;
        EXPECT_EQ(element.transform().localPosition, (Vec3{7, 8, 9}))
            << kind.name << ": the transform's own position is not the element's";
        // The last value and the callback belong to frame 5, but the routine ends one frame later,
        // as the tweens of plain objects do.
        EXPECT_TRUE(local.runtime.scheduler().running(handle)) << kind.name;
        local.step();
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << kind.name;
    }
}

// The tween holds on to the component and not to the object, so this checks that destroying the
// element is noticed through the component as well.
TEST_F(HelperTimedTest, ARectTweenWhoseElementIsDestroyedFailsWithoutCallingBack) {
    for (const auto& kind : kRectTweens) {
        TestRuntime local;
        engine::Object& element = local.scene().createObject("Element");
        auto& rect = element.addComponent<engine::RectTransform>();
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        int calls = 0;
        o.startRoutine(kind.start(rect, {0, 0, 0}, {1, 1, 1}, 1, {[&] { ++calls; }}));
        local.step(5);
        element.destroy();
        local.step(5);
        EXPECT_EQ(calls, 0) << kind.name;
        EXPECT_EQ(local.log.count(engine::LogLevel::Error, "destroyed"), 1) << kind.name;
    }
}

// -- Colour fade

struct FadeKind {
    const char* name;
    /// Adds the colour target to the object and returns its colour field.
    engine::Color& (*add)(engine::Object&);
};

// The lambdas name their return type because a deduced one would drop the reference and hand back
// a copy of the colour.
const FadeKind kFades[] = {
    {"image",
     [](engine::Object& o) -> engine::Color& { return o.addComponent<engine::Image>().color; }},
    {"sprite renderer",
     [](engine::Object& o) -> engine::Color& {
         return o.addComponent<engine::SpriteRenderer>().color;
     }},
    {"text mesh",
     [](engine::Object& o) -> engine::Color& { return o.addComponent<engine::TextMesh>().color; }},
};

TEST_F(HelperTimedTest, SmoothFadeChangesEachKindOfColourTarget) {
    for (const auto& kind : kFades) {
        TestRuntime local;
        local.clock->setStep(0.25); // steps that add up exactly in floats
        engine::Object& target = local.scene().createObject("Target");
        engine::Color& color = kind.add(target);
        // The third channel starts and ends at 0.5 and must hold still while the others move, two
        // downwards and one upwards.
        color = {1, 0, 0.5f, 1};
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::string> calls;
        local.step();
        const auto handle = o.startRoutine(
            Helper::SmoothFade(target, {0, 1, 0.5f, 0}, 1,
                               {[&] { calls.push_back("a"); }, [&] { calls.push_back("b"); }}));
        EXPECT_EQ(color, (engine::Color{1, 0, 0.5f, 1})) << kind.name;
        local.step();
        // A quarter of the way: red and alpha drop from 1 to 0.75, green rises from 0 to 0.25.
        // Alpha fades along with the colour and is not handled apart.
        EXPECT_EQ(color, (engine::Color{0.75f, 0.25f, 0.5f, 0.75f})) << kind.name;
        local.step(2);
        EXPECT_EQ(color, (engine::Color{0.25f, 0.75f, 0.5f, 0.25f})) << kind.name;
        EXPECT_TRUE(calls.empty()) << kind.name;
        local.step();
        EXPECT_EQ(color, (engine::Color{0, 1, 0.5f, 0})) << kind.name;
        EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << kind.name;
        EXPECT_TRUE(local.runtime.scheduler().running(handle)) << kind.name;
        local.step();
        EXPECT_FALSE(local.runtime.scheduler().running(handle)) << kind.name;
        // The message for an object without a colour target must not appear once one has been
        // found.
        EXPECT_EQ(local.log.count(engine::LogLevel::Info, Helper::kNoFadeTargetMessage), 0);
    }
}

TEST_F(HelperTimedTest, SmoothFadeTakesTheImageFirstThenTheSpriteRenderer) {
    engine::Object& target = rt.scene().createObject("Target");
    // The text mesh is added before the sprite renderer, yet the sprite fades. This shows that the
    // choice follows a fixed order of kinds and not the order of the components on the object.
    auto& mesh = target.addComponent<engine::TextMesh>();
    auto& sprite = target.addComponent<engine::SpriteRenderer>();
    owner.startRoutine(Helper::SmoothFade(target, {0, 0, 0, 1}, 0));
    EXPECT_EQ(sprite.color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(mesh.color, engine::Color{}) << "only the first target fades";

    // Added last, but it now comes first. The sprite keeps the black from the earlier fade, so a
    // second fade touches one target only.
    auto& image = target.addComponent<engine::Image>();
    owner.startRoutine(Helper::SmoothFade(target, {0, 0, 1, 1}, 0));
    EXPECT_EQ(image.color, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(sprite.color, (engine::Color{0, 0, 0, 1}));
}

// A missing colour target is no error: the message is logged as information and the callbacks run
// at once, without waiting for the 1 s duration.
TEST_F(HelperTimedTest, SmoothFadeWithoutATargetOnlyLogsAndCallsBack) {
    engine::Object& plain = rt.scene().createObject("Plain");
    int calls = 0;
    const auto handle =
        owner.startRoutine(Helper::SmoothFade(plain, {0, 0, 0, 0}, 1, {[&] { ++calls; }}));
    EXPECT_EQ(
        rt.log.count(engine::LogLevel::Info, "Image/Sprite Rendere not found! Fade won't work."),
        1);
    EXPECT_EQ(calls, 1);
    rt.step();
    EXPECT_FALSE(rt.runtime.scheduler().running(handle));

    // A null object is a different matter. It raises an error before any callback, so the count
    // stays at 1.
    owner.startRoutine(Helper::SmoothFade(nullptr, {0, 0, 0, 0}, 1, {[&] { ++calls; }}));
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "never set"), 1) << rt.log.text();
    EXPECT_EQ(calls, 1);
}

TEST_F(HelperTimedTest, AFadeWhoseObjectIsDestroyedFailsWithoutCallingBack) {
    for (const auto& kind : kFades) {
        TestRuntime local;
        engine::Object& target = local.scene().createObject("Target");
        // The returned colour reference is ignored on purpose: the component dies with the target,
        // and reading it afterwards would not be valid.
        kind.add(target);
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        int calls = 0;
        o.startRoutine(Helper::SmoothFade(target, {0, 0, 0, 0}, 1, {[&] { ++calls; }}));
        local.step(5);
        target.destroy();
        local.step(5);
        EXPECT_EQ(calls, 0) << kind.name;
        EXPECT_EQ(local.log.count(engine::LogLevel::Error, "destroyed"), 1) << kind.name;
    }
}

// -- Counting text

struct CountCase {
    std::int32_t from, to;
    // The expected texts in the order of writing, the one made at the start included, and without
    // a prefix or suffix.
    std::vector<std::string> shown;
};

TEST_F(HelperTimedTest, CountToTruncatesTowardZero) {
    // Quarter steps from 0 to 10 give 2.5 and 7.5, shown as 2 and 7; counting down gives the same
    // two values and the same texts. The last row shows that an unchanged number is still written
    // each frame.
    const CountCase cases[] = {
        {0, 10, {"0", "2", "5", "7", "10"}},
        {10, 0, {"10", "7", "5", "2", "0"}},
        {-10, 10, {"-10", "-5", "0", "5", "10"}},
        {3, 3, {"3", "3", "3", "3", "3"}},
    };
    for (const auto& c : cases) {
        TestRuntime local;
        local.clock->setStep(0.25);
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::string> shown;
        const auto handle = o.startRoutine(
            Helper::CountTo([&](const std::string& s) { shown.push_back(s); }, c.from, c.to, 1));
        // Four frames give five texts, because the first one is written inside startRoutine.
        local.step(4);
        EXPECT_EQ(shown, c.shown) << c.from << " -> " << c.to;
        EXPECT_TRUE(local.runtime.scheduler().running(handle));
        // One more frame ends the routine. The size check after it shows that this frame waits
        // only and writes nothing.
        local.step();
        EXPECT_FALSE(local.runtime.scheduler().running(handle));
        EXPECT_EQ(shown.size(), c.shown.size()) << "wrote after the end";
    }
}

TEST_F(HelperTimedTest, CountToFramesTheNumberAndHandlesTheExtremes) {
    std::vector<std::string> shown;
    auto sink = [&](const std::string& s) { shown.push_back(s); };
    // Without a duration the start value never appears: the single write is the end value, framed
    // by the prefix and the suffix.
    owner.startRoutine(Helper::CountTo(sink, 1, 9, 0, "Score: ", " pts"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Score: 9 pts"}));

    shown.clear();
    // The distance between these limits is 4294967295, which does not fit a 32-bit integer, so the
    // difference must be taken in a wider type. The first and last texts have to be exact; the
    // ones between are not checked.
    owner.startRoutine(Helper::CountTo(sink, INT32_MIN, INT32_MAX, 0.1f));
    rt.step(10);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), std::to_string(INT32_MIN));
    EXPECT_EQ(shown.back(), std::to_string(INT32_MAX));

    // An empty function is refused when the routine starts, so the error is in the log before any
    // frame has passed.
    owner.startRoutine(Helper::CountTo({}, 0, 1, 1));
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "CountTo: there is no text"), 1);
}

TEST_F(HelperTimedTest, CountToWritesATextLabel) {
    const CountCase cases[] = {
        {0, 10, {"0", "2", "5", "7", "10"}},
        {10, 0, {"10", "7", "5", "2", "0"}},
    };
    for (const auto& c : cases) {
        TestRuntime local;
        local.clock->setStep(0.25);
        auto& label = local.scene().createObject("Score").addComponent<engine::Text>();
        auto& o = local.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::string> shown;
        local.step();
        // The same counting as above, but into a text component. The label's text is replaced as a
        // whole on each write, with prefix and suffix included.
        o.startRoutine(Helper::CountTo(label, c.from, c.to, 1, "x", " pts"));
        shown.push_back(label.text);
        // One more frame than the count needs. The fifth reading must repeat the fourth, which is
        // why the last expected text is added twice.
        for (int i = 0; i < 5; ++i) {
            local.step();
            shown.push_back(label.text);
        }
        std::vector<std::string> expected;
        for (const auto& n : c.shown)
            expected.push_back("x" + n + " pts");
        expected.push_back(expected.back()); // nothing more after the last write
        EXPECT_EQ(shown, expected) << c.from << " -> " << c.to;
    }
}

TEST_F(HelperTimedTest, CountToStopsWithAnErrorWhenItsLabelIsDestroyed) {
    auto& label = rt.scene().createObject("Score").addComponent<engine::Text>();
    owner.startRoutine(Helper::CountTo(label, 0, 100, 1));
    // 0.1 s into a count of 1 s, so writes are still due when the label is destroyed. The first of
    // them fails and ends the routine, which gives exactly one error over the five frames that
    // follow.
    rt.step(5);
    label.object().destroy();
    rt.step(5);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "destroyed"), 1) << rt.log.text();
}

} // namespace
