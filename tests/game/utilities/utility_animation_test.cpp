// Waiting for an animator's state to play through: the frame the callback comes in, the
// transition guard, waits that never end, and failures.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/utilities/utility.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::Animator;
using engine::AnimatorLayer;
using engine::AnimatorState;
using testing_support::TestRuntime;

struct Owner : engine::Component {};

Animator& MakeAnimator(engine::Scene& scene, std::vector<AnimatorState> states) {
    engine::Object& o = scene.createObject("Dancer");
    Animator& a = o.addComponent<Animator>();
    AnimatorLayer layer;
    layer.name = "Base";
    layer.states = std::move(states);
    a.layers = {layer};
    return a;
}

TEST(UtilityAnimationTest, TheCallbackComesOnceTheStateHasPlayedThrough) {
    // 0.02 s a frame. The animator and the routine start between frames; the routine checks
    // in each frame's routine phase, before that frame's Animate phase, so in frame k it sees
    // k - 1 steps.
    const struct {
        const char* name;
        std::function<void(Animator&)> setUp;
        std::optional<std::int64_t> frame; // none: never within 300 frames
    } cases[] = {
        {"0.11 s state", [](Animator& a) { a.play("Clip"); }, 7},
        {"looping 0.21 s state", [](Animator& a) { a.play("Loop"); }, 12},
        {"double speed",
         [](Animator& a) {
             a.speed = 2;
             a.play("Clip");
         },
         4},
        // The short Idle is past 1 while the fade runs; the fade guard holds the callback
        // until Clip is current (after 15 steps of the 0.3 s fade).
        {"through a cross-fade", [](Animator& a) { a.crossFade("Clip", 0.3f); }, 16},
        {"a paused animator",
         [](Animator& a) {
             a.speed = 0;
             a.play("Clip");
         },
         std::nullopt},
        {"a transition that never ends", [](Animator& a) { a.crossFade("Clip", 1e6f); },
         std::nullopt},
        {"a game paused by the time scale",
         [](Animator& a) {
             engine::Time::setTimeScale(0);
             a.play("Clip");
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        TestRuntime t;
        Animator& a = MakeAnimator(t.scene(),
                                   {{"Idle", 0.02f, true}, {"Clip", 0.11f}, {"Loop", 0.21f, true}});
        c.setUp(a);
        Owner& owner = t.scene().createObject("Owner").addComponent<Owner>();
        std::vector<std::int64_t> calls;
        owner.startRoutine(Utility::CheckForAnimationCompletion(
            [&] { calls.push_back(engine::Time::frameCount()); }, a, 0));
        t.step(300);
        if (c.frame)
            EXPECT_EQ(calls, (std::vector<std::int64_t>{*c.frame})) << c.name;
        else
            EXPECT_TRUE(calls.empty()) << c.name << " completed in frame " << calls.front();
        EXPECT_EQ(t.log.count(engine::LogLevel::Error), 0) << c.name << t.log.text();
    }
}

TEST(UtilityAnimationTest, TheRoutineIsReturnedWithoutStartingAndWaitsAFrameFirst) {
    TestRuntime t;
    Animator& a = MakeAnimator(t.scene(), {{"Clip", 0.1f}});
    t.step(20); // long played through
    Owner& owner = t.scene().createObject("Owner").addComponent<Owner>();
    int calls = 0;
    engine::Routine r = Utility::CheckForAnimationCompletion([&] { ++calls; }, a, 0);
    t.step(3);
    EXPECT_EQ(calls, 0) << "not started yet";
    owner.startRoutine(std::move(r));
    EXPECT_EQ(calls, 0) << "the first step only waits";
    t.step();
    EXPECT_EQ(calls, 1);
}

TEST(UtilityAnimationTest, FailuresRaiseAtTheirCheck) {
    const struct {
        const char* name;
        bool emptyCallback;
        bool noAnimator;
        bool destroyAnimator;
        int layer;
        const char* message;
        std::int64_t errorFrame;
    } cases[] = {
        // The layer was authored after the animator was enabled: its default state is
        // entered at the first check (frame 1) and advances from frame 2 on.
        {"empty callback", true, false, false, 0, "the callback is empty", 8},
        {"no animator", false, true, false, 0, "never set", 1},
        {"animator destroyed", false, false, true, 0, "destroyed", 3},
        {"no such layer", false, false, false, 3, "no layer 3", 1},
    };
    for (const auto& c : cases) {
        TestRuntime t;
        Animator& a = MakeAnimator(t.scene(), {{"Clip", 0.11f}});
        Owner& owner = t.scene().createObject("Owner").addComponent<Owner>();
        std::function<void()> callback;
        if (!c.emptyCallback)
            callback = [] { FAIL() << "called back"; };
        engine::Ref<Animator> target;
        if (!c.noAnimator)
            target = a;
        owner.startRoutine(Utility::CheckForAnimationCompletion(callback, target, c.layer));
        std::int64_t errorFrame = -1;
        for (int i = 0; i < 20 && errorFrame < 0; ++i) {
            if (c.destroyAnimator && engine::Time::frameCount() == 1)
                a.object().destroy();
            t.step();
            if (t.log.count(engine::LogLevel::Error) > 0)
                errorFrame = engine::Time::frameCount();
        }
        EXPECT_EQ(errorFrame, c.errorFrame) << c.name;
        EXPECT_EQ(t.log.count(engine::LogLevel::Error, c.message), 1) << c.name << t.log.text();
    }
}

TEST(UtilityAnimationTest, StoppingTheOwnerMeansNoCallback) {
    TestRuntime t;
    Animator& a = MakeAnimator(t.scene(), {{"Clip", 0.11f}});
    engine::Object& ownerObject = t.scene().createObject("Owner");
    Owner& owner = ownerObject.addComponent<Owner>();
    int calls = 0;
    owner.startRoutine(Utility::CheckForAnimationCompletion([&] { ++calls; }, a, 0));
    t.step(3);
    ownerObject.setActive(false);
    t.step(20);
    EXPECT_EQ(calls, 0);
}

} // namespace
