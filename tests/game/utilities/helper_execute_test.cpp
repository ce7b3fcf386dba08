// The delayed action: real time, once, and never after its owner is gone.
#include <gtest/gtest.h>

#include "engine/core/object.hpp"
#include "game/utilities/helper_execute.hpp"
#include "support/test_runtime.hpp"

namespace {

// Drives delayed actions frame by frame on a manual clock of 0.02 s a frame. Each test puts an
// owner component in a fresh runtime, hands it an action through HelperExecute::Execute, steps the
// runtime and then reads a call counter or the captured log. The owner matters as much as the
// delay: it carries the pending action, can stop it by handle, and its object's name marks the
// error lines.
struct Owner : engine::Component {};

struct DelayCase {
    const char* name;
    float seconds;
    float timeScale;
    int framesBefore; // frames at which it must not have run yet
};

TEST(HelperExecuteTest, RunsOnceAfterTheDelayInRealTimeWhateverTheTimeScale) {
    const DelayCase cases[] = {
        {"half second", 0.5f, 1, 24}, {"paused game", 0.5f, 0, 24}, {"double speed", 0.2f, 2, 9}};
    for (const auto& c : cases) {
        testing_support::TestRuntime rt;
        auto& owner = rt.scene().createObject("Owner").addComponent<Owner>();
        engine::Time::setTimeScale(c.timeScale);
        int calls = 0;
        HelperExecute::Execute(
            owner, [&] { ++calls; }, c.seconds);
        // A delay of 0.5 s is 25 frames, so 24 leave it at 0.48 s. At double speed a scaled 0.2 s
        // would be over after 5 frames, so nine quiet ones show that the scale is ignored.
        rt.step(c.framesBefore);
        EXPECT_EQ(calls, 0) << c.name;
        rt.step();
        EXPECT_EQ(calls, 1) << c.name;
        rt.step(30);
        EXPECT_EQ(calls, 1) << c.name;
        engine::Time::setTimeScale(1);
    }
}

TEST(HelperExecuteTest, NeverRunsWhenStoppedOrWhenTheOwnerGoes) {
    for (int way = 0; way < 3; ++way) {
        testing_support::TestRuntime rt;
        auto& owner = rt.scene().createObject("Owner").addComponent<Owner>();
        int calls = 0;
        auto handle = HelperExecute::Execute(
            owner, [&] { ++calls; }, 0.1f);
        rt.step(2);
        if (way == 0)
            owner.stopRoutine(handle);
        else if (way == 1)
            owner.object().setActive(false);
        else
            owner.object().destroy();
        rt.step(20);
        EXPECT_EQ(calls, 0) << "way " << way;
    }
}

TEST(HelperExecuteTest, WhatTheActionThrowsIsLoggedWithTheOwner) {
    testing_support::TestRuntime rt;
    auto& owner = rt.scene().createObject("Visual Manager").addComponent<Owner>();
    HelperExecute::Execute(
        owner, [] { throw engine::MissingReferenceError("scene removed"); }, 0.02f);
    rt.step(2);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Visual Manager'"), 1);
}

TEST(HelperExecuteTest, AnEmptyActionRaisesWhenItIsReached) {
    testing_support::TestRuntime rt;
    auto& owner = rt.scene().createObject("Toast Owner").addComponent<Owner>();
    HelperExecute::Execute(owner, {}, 0.1f);
    // Four frames are 0.08 s of the 0.1 s wait; the two after them pass its end, which is when the
    // empty action is noticed.
    rt.step(4);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << "raised before the wait was over";
    rt.step(2);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "Execute: the action is empty"), 1)
        << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Toast Owner'"), 1);
}

} // namespace
