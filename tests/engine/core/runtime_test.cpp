// The frame order, hooks, handles after destruction and the failure boundary.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scheduler.hpp"
#include "support/test_runtime.hpp"
#include "support/trace.hpp"

using namespace engine;
using namespace testing_support;

namespace {

// Adds a line to the trace for each phase it is run in. A phase other than Input and Animate is
// written as draw, so it should be registered for these three only.
struct PhaseSystem : FrameSystem {
    std::string name;
    void runPhase(FramePhase p) override {
        trace(name + (p == FramePhase::Input     ? ".input"
                      : p == FramePhase::Animate ? ".animate"
                                                 : ".draw"));
    }
};

// Traces before it waits, so starting it already writes one line.
Routine tracing(std::string tag) {
    for (;;) {
        trace(tag + ".routine");
        co_await NextFrame{};
    }
}
// Waits before it traces, so starting it writes nothing and its first line comes at the end of a
// frame.
Routine tracingEnd(std::string tag) {
    for (;;) {
        co_await EndOfFrame{};
        trace(tag + ".endOfFrame");
    }
}

using RuntimeTest = testing_support::TraceTest;

TEST_F(RuntimeTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    PhaseSystem sys;
    sys.name = "sys";
    for (auto phase : {FramePhase::Input, FramePhase::Animate, FramePhase::Draw})
        rt.runtime.addSystem(phase, &sys);
    Object& o = rt.scene().createObject("A");
    Recorder& a = make(o, "a");
    a.startRoutine(tracing("a"));
    a.startRoutine(tracingEnd("a"));
    // Drops what the setup wrote, including the line from the inline step of the first routine, so
    // the list below holds one frame only.
    log.clear();
    rt.step();
    const std::vector<std::string> expected = {
        "sys.input", "a.start", "a.update", "a.routine", "sys.animate", "sys.draw", "a.endOfFrame"};
    EXPECT_EQ(log, expected);
    // The runtime was given the address of a local, and it outlives the test body, so the system
    // is taken out before it goes.
    rt.runtime.removeSystem(&sys);
}

TEST_F(RuntimeTest, CreationHooksRunAllAwakesBeforeAnyOnEnableAndStartBeforeFirstUpdate) {
    // The scene is filled before the runtime gets it, so the hooks of both objects run together
    // inside setScene. Run object by object, root.onEnable would come before child.awake.
    auto scene = std::make_unique<Scene>("S");
    Object& root = scene->createObject("Root");
    make(root, "root");
    Object& child = scene->createObject("Child", &root);
    make(child, "child");
    rt.runtime.setScene(std::move(scene));
    EXPECT_EQ(log, (std::vector<std::string>{"root.awake", "child.awake", "root.onEnable",
                                             "child.onEnable"}));
    log.clear();
    // Two frames show that start comes once: the second adds only the updates.
    rt.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"root.start", "child.start", "root.update",
                                             "child.update", "root.update", "child.update"}));
}

struct Thrower : Component {
    int updates = 0;
    void update() override {
        // Counted before the throw, so the total tells how often the hook was called, not how
        // often it finished.
        ++updates;
        throw std::out_of_range("index 3 is past the end");
    }
};

TEST_F(RuntimeTest, WhatAHookThrowsIsLoggedWithTheObjectAndTheFrameGoesOn) {
    Object& bad = rt.scene().createObject("Bad");
    auto& t = bad.addComponent<Thrower>();
    // Created after the throwing object, so its updates come later in the same frame and would be
    // lost if the exception ended the pass.
    Object& good = rt.scene().createObject("Good");
    make(good, "g");
    rt.step(2);
    // A component that throws is not switched off: it is called again in the next frame and logged
    // again.
    EXPECT_EQ(t.updates, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "g.update"), 2) << "later components still run";
    EXPECT_EQ(rt.log.count(LogLevel::Error, "'Bad'"), 2);
    EXPECT_TRUE(rt.log.contains("index 3 is past the end"));
}

TEST_F(RuntimeTest, ApplicationEventsArriveBetweenFramesInOrder) {
    Object& o = rt.scene().createObject("App");
    make(o, "a");
    rt.step();
    log.clear();
    rt.runtime.postFocus(false);
    rt.runtime.postPause(true);
    EXPECT_TRUE(log.empty()) << "not delivered until the next frame";
    rt.step();
    // Stops the test here if events are missing, as the two reads below would go past the end.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "a.blur");
    EXPECT_EQ(log[1], "a.pause");
    // Unlike the posted events, this one is delivered inside the call, with no step needed.
    rt.runtime.notifyQuit();
    EXPECT_EQ(log.back(), "a.quit");
}

TEST_F(RuntimeTest, KeysGoDownForOneFrame) {
    rt.runtime.input().queueKeyDown(Key::Escape);
    rt.step();
    EXPECT_TRUE(rt.runtime.input().getKeyDown(Key::Escape));
    EXPECT_TRUE(rt.runtime.input().getKey(Key::Escape));
    // No key-up was queued, so the key still counts as held while its down flag, true for one
    // frame only, has gone.
    rt.step();
    EXPECT_FALSE(rt.runtime.input().getKeyDown(Key::Escape));
    EXPECT_TRUE(rt.runtime.input().getKey(Key::Escape));
}

TEST_F(RuntimeTest, EachRuntimeHasInputOfItsOwn) {
    Runtime other;
    rt.runtime.input().queueKeyDown(Key::Space);
    // The other runtime steps first. If the queue were shared, it would take the key before the
    // runtime it was meant for.
    other.step();
    rt.step();
    EXPECT_TRUE(rt.runtime.input().getKeyDown(Key::Space));
    EXPECT_FALSE(other.input().getKey(Key::Space)) << "a key fed to one runtime only";
}

TEST(RuntimeClockTest, RealTimeCountsFromTheRuntimesStartNotFromTheClocks) {
    // A clock that was running before the runtime (the window's clock, made at program start).
    auto clock = std::make_shared<ManualClock>(0.02);
    // Without the runtime's own starting point, real time would read 100 here and 100.06 after the
    // three steps of 0.02 s.
    clock->advance(100);
    Log::Capture log;
    Runtime runtime(clock);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
    runtime.steps(3);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.06, 1e-6);
    EXPECT_NEAR(Time::time(), 0.06, 1e-6);
}

// Scene changes asked for from hooks and routine steps: each is made at a safe point, never
// inside the teardown or wake-up of the scene the asking code runs in.
struct SceneAsker : Component {
    // Picks the one hook that asks. The default is Awake, so a test of the teardown has to set it
    // before the scene changes.
    enum class When { Awake, OnDestroy } when = When::Awake;
    std::string next;
    void ask() {
        // The name is taken out before setScene is called, so a component asks at most once, even
        // if its hook is reached again from within that call.
        if (!next.empty())
            Runtime::current().setScene(std::make_unique<Scene>(std::exchange(next, {})));
    }
    void awake() override {
        if (when == When::Awake)
            ask();
    }
    void onDestroy() override {
        if (when == When::OnDestroy)
            ask();
    }
};

// Asks in its first step, before the wait, so the request is made while startRoutine is still
// running.
Routine askingForScene(std::string name) {
    Runtime::current().setScene(std::make_unique<Scene>(name));
    co_await NextFrame{};
}

TEST_F(RuntimeTest, ASceneAskedForByTheNewScenesAwakeFollowsTheChange) {
    auto boot = std::make_unique<Scene>("Boot");
    Object& loader = boot->createObject("Loader");
    auto& asker = loader.addComponent<SceneAsker>();
    asker.next = "Game";
    make(loader, "loader");
    make(boot->createObject("Other"), "other");
    rt.runtime.setScene(std::move(boot));
    // No step is needed: the outer setScene returns only after the change asked for in awake is
    // made too. Boot is still woken and enabled in full before its teardown, so its hooks stay
    // paired.
    EXPECT_EQ(rt.scene().name(), "Game");
    // Every awake before any onEnable, across top-level objects; the teardown goes last first.
    EXPECT_EQ(log, (std::vector<std::string>{"loader.awake", "other.awake", "loader.onEnable",
                                             "other.onEnable", "other.onDisable", "other.onDestroy",
                                             "loader.onDisable", "loader.onDestroy"}));
}

TEST_F(RuntimeTest, ASceneAskedForByTheOldScenesOnDestroyIsTheOneThatComes) {
    Object& o = rt.scene().createObject("Leaving");
    auto& asker = o.addComponent<SceneAsker>();
    asker.when = SceneAsker::When::OnDestroy;
    asker.next = "Instead";
    // Sits below the asking object, so it is part of the teardown during which the new request
    // comes in.
    make(o.createChild("Child"), "child");
    rt.runtime.setScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(rt.scene().name(), "Instead") << "the last scene asked for wins";
    // Exactly one: the request made during the teardown neither cuts it short nor runs it a second
    // time.
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.onDestroy"), 1);
}

TEST_F(RuntimeTest, ASceneAskedForByARoutineStartedBetweenFramesComesAtTheNextFrame) {
    Object& o = rt.scene().createObject("Host");
    auto& r = make(o, "host");
    rt.step();
    // The same setScene call acts at once from the test body, but here it comes from a routine's
    // step, so it is put off although no frame is running.
    r.startRoutine(askingForScene("Later"));
    EXPECT_EQ(rt.scene().name(), "Empty") << "not under the running step";
    EXPECT_TRUE(o.lifetime()->alive);
    // The old scene and its objects go in this step, so o and r must not be used after it.
    rt.step();
    EXPECT_EQ(rt.scene().name(), "Later");
    EXPECT_EQ(rt.runtime.scheduler().count(), 0u);
}

} // namespace
