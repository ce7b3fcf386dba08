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
#include "engine/core/runtime.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
    if (g_trace)
        g_trace->push_back(s);
}

struct Recorder : Component {
    std::string tag;
    void awake() override { trace(tag + ".awake"); }
    void onEnable() override { trace(tag + ".onEnable"); }
    void start() override { trace(tag + ".start"); }
    void update() override { trace(tag + ".update"); }
    void onDisable() override { trace(tag + ".onDisable"); }
    void onDestroy() override { trace(tag + ".onDestroy"); }
    void onApplicationPause(bool p) override { trace(tag + (p ? ".pause" : ".resume")); }
    void onApplicationFocus(bool f) override { trace(tag + (f ? ".focus" : ".blur")); }
    void onApplicationQuit() override { trace(tag + ".quit"); }
};

struct PhaseSystem : FrameSystem {
    std::string name;
    void runPhase(FramePhase p) override {
        trace(name + (p == FramePhase::Input     ? ".input"
                      : p == FramePhase::Animate ? ".animate"
                                                 : ".draw"));
    }
};

Routine tracing(std::string tag) {
    for (;;) {
        trace(tag + ".routine");
        co_await NextFrame{};
    }
}
Routine tracingEnd(std::string tag) {
    for (;;) {
        co_await EndOfFrame{};
        trace(tag + ".endOfFrame");
    }
}

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &log; }
    void TearDown() override { g_trace = nullptr; }
    Recorder& make(Object& o, std::string tag) {
        auto& r = o.addComponent<Recorder>();
        r.tag = std::move(tag);
        return r;
    }
    testing_support::TestRuntime rt;
    std::vector<std::string> log;
};

TEST_F(RuntimeTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    PhaseSystem sys;
    sys.name = "sys";
    for (auto phase : {FramePhase::Input, FramePhase::Animate, FramePhase::Draw})
        rt.runtime.addSystem(phase, &sys);
    Object& o = rt.scene().createObject("A");
    Recorder& a = make(o, "a");
    a.startRoutine(tracing("a"));
    a.startRoutine(tracingEnd("a"));
    log.clear();
    rt.step();
    const std::vector<std::string> expected = {
        "sys.input", "a.start", "a.update", "a.routine", "sys.animate", "sys.draw", "a.endOfFrame"};
    EXPECT_EQ(log, expected);
    rt.runtime.removeSystem(&sys);
}

TEST_F(RuntimeTest, CreationHooksRunAllAwakesBeforeAnyOnEnableAndStartBeforeFirstUpdate) {
    auto scene = std::make_unique<Scene>("S");
    Object& root = scene->createObject("Root");
    make(root, "root");
    Object& child = scene->createObject("Child", &root);
    make(child, "child");
    rt.runtime.setScene(std::move(scene));
    EXPECT_EQ(log, (std::vector<std::string>{"root.awake", "child.awake", "root.onEnable",
                                             "child.onEnable"}));
    log.clear();
    rt.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"root.start", "child.start", "root.update",
                                             "child.update", "root.update", "child.update"}));
}

TEST_F(RuntimeTest, InactiveObjectsWakeOnFirstActivation) {
    Object& o = rt.scene().createObject("Sleeper");
    o.setActive(false);
    make(o, "s");
    rt.step();
    EXPECT_TRUE(log.empty());
    o.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"s.awake", "s.onEnable"}));
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(log.back(), "s.onEnable");
    EXPECT_EQ(std::count(log.begin(), log.end(), "s.awake"), 1);
}

TEST_F(RuntimeTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    Object& o = rt.scene().createObject("Doomed");
    Recorder& r = make(o, "d");
    Ref<Object> objectRef(o);
    Ref<Recorder> componentRef(r);
    rt.step();
    o.destroy();
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    EXPECT_TRUE(o.destroyPending());
    log.clear();
    rt.step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_THROW(componentRef->tag, MissingReferenceError);
    EXPECT_THROW(objectRef.get(), MissingReferenceError);
    EXPECT_EQ(log, (std::vector<std::string>{"d.onDisable", "d.onDestroy"}))
        << "no update after destroy was asked for";
    EXPECT_EQ(rt.scene().rootCount(), 0u);
}

TEST_F(RuntimeTest, ANeverSetHandleIsMissing) {
    Ref<Recorder> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.tryGet(), nullptr);
    try {
        none->tag = "x";
        FAIL() << "using a missing handle must throw";
    } catch (const MissingReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("never set"), std::string::npos);
    }
}

struct Thrower : Component {
    int updates = 0;
    void update() override {
        ++updates;
        throw std::out_of_range("index 3 is past the end");
    }
};

TEST_F(RuntimeTest, WhatAHookThrowsIsLoggedWithTheObjectAndTheFrameGoesOn) {
    Object& bad = rt.scene().createObject("Bad");
    auto& t = bad.addComponent<Thrower>();
    Object& good = rt.scene().createObject("Good");
    make(good, "g");
    rt.step(2);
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
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "a.blur");
    EXPECT_EQ(log[1], "a.pause");
    rt.runtime.notifyQuit();
    EXPECT_EQ(log.back(), "a.quit");
}

TEST_F(RuntimeTest, KeysGoDownForOneFrame) {
    Input::queueKeyDown(Key::Escape);
    rt.step();
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKey(Key::Escape));
    rt.step();
    EXPECT_FALSE(Input::getKeyDown(Key::Escape));
    EXPECT_TRUE(Input::getKey(Key::Escape));
}

TEST_F(RuntimeTest, LookupsFindComponentsOnChildrenAndParents) {
    Object& top = rt.scene().createObject("Top");
    Object& mid = top.createChild("Mid");
    Object& leaf = mid.createChild("Leaf");
    auto& rm = make(mid, "m");
    EXPECT_EQ(leaf.getComponentInParent<Recorder>(), &rm);
    EXPECT_EQ(top.getComponentInChildren<Recorder>(), &rm);
    mid.setActive(false);
    EXPECT_EQ(top.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(top.getComponentInChildren<Recorder>(true), &rm);
    EXPECT_EQ(&top.child(0), &mid);
    EXPECT_THROW(top.child(1), std::out_of_range);
    EXPECT_EQ(rt.scene().find("Top/Mid/Leaf"), &leaf);
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(leaf.activeSelf());
}

TEST_F(RuntimeTest, ReparentingKeepsWorldPositionUnlessTold) {
    Object& a = rt.scene().createObject("A");
    a.transform().localPosition = {10, 0, 0};
    a.transform().localEulerAngles = {0, 0, 90};
    Object& b = rt.scene().createObject("B");
    b.transform().localPosition = {1, 2, 0};
    b.setParent(&a);
    EXPECT_NEAR(b.transform().position().x, 1, 1e-4);
    EXPECT_NEAR(b.transform().position().y, 2, 1e-4);
    EXPECT_EQ(b.parent(), &a);
    b.setParent(nullptr, false);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_THROW(a.setParent(&a), std::invalid_argument);
}

TEST(RuntimeClockTest, RealTimeCountsFromTheRuntimesStartNotFromTheClocks) {
    // A clock that was running before the runtime (the window's clock, made at program start).
    auto clock = std::make_shared<ManualClock>(0.02);
    clock->advance(100);
    Log::Capture log;
    Runtime runtime(clock);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
    runtime.steps(3);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.06, 1e-6);
    EXPECT_NEAR(Time::time(), 0.06, 1e-6);
}

// A hook that frees another object's component mid-walk, by moving that object into a dormant
// tree of its own and letting the tree go. The walk must skip the freed one without touching it.
struct Evictor : Component {
    Object* victim = nullptr;
    void update() override {
        if (!victim)
            return;
        auto pool = std::make_unique<Object>("Pool");
        victim->setParent(pool.get());
        victim = nullptr;
    }
};

TEST_F(RuntimeTest, AComponentFreedByAnEarlierHookIsSkippedByTheWalk) {
    auto& evictor = rt.scene().createObject("Evictor").addComponent<Evictor>();
    Object& victim = rt.scene().createObject("Victim");
    make(victim, "v");
    make(rt.scene().createObject("After"), "after");
    rt.step();
    evictor.victim = &victim;
    log.clear();
    rt.step();
    EXPECT_EQ(log, (std::vector<std::string>{"v.onDisable", "after.update"}));
    rt.step();
    EXPECT_EQ(log.back(), "after.update");
}

// Tree changes an update hook makes to objects the walk has not reached yet: each waits for
// its safe point, and nothing the change frees is touched.
struct Tagged : Recorder {
    explicit Tagged(std::string t) { tag = std::move(t); }
};

struct Changer : Component {
    std::function<void()> once;
    void update() override {
        if (once)
            std::exchange(once, {})();
    }
};

struct TreeChangeCase {
    const char* name;
    void (*change)(Object& first, Object& later);
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
};

class TreeChangeDuringWalkTest : public ::testing::TestWithParam<TreeChangeCase> {
protected:
    void SetUp() override { g_trace = &log; }
    void TearDown() override { g_trace = nullptr; }
    testing_support::TestRuntime rt;
    std::vector<std::string> log;
};

TEST_P(TreeChangeDuringWalkTest, WaitsForItsSafePoint) {
    const TreeChangeCase& c = GetParam();
    Object& first = rt.scene().createObject("First");
    auto& changer = first.addComponent<Changer>();
    Object& later = rt.scene().createObject("Later");
    later.addComponent<Tagged>("l");
    rt.scene().createObject("After").addComponent<Tagged>("after");
    rt.step();
    changer.once = [&] { c.change(first, later); };
    log.clear();
    rt.step();
    EXPECT_EQ(log, c.thisFrame);
    log.clear();
    rt.step();
    EXPECT_EQ(log, c.nextFrame);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runtime, TreeChangeDuringWalkTest,
    ::testing::Values(
        TreeChangeCase{
            .name = "AddComponent",
            .change = [](Object&, Object& later) { later.addComponent<Tagged>("new"); },
            .thisFrame = {"new.awake", "new.onEnable", "l.update", "after.update"},
            .nextFrame = {"new.start", "l.update", "new.update", "after.update"}},
        TreeChangeCase{
            .name = "AddObject",
            .change = [](Object&, Object& later) {
                later.createChild("Child").addComponent<Tagged>("new"); },
            .thisFrame = {"new.awake", "new.onEnable", "l.update", "after.update"},
            .nextFrame = {"new.start", "l.update", "new.update", "after.update"}},
        TreeChangeCase{
            .name = "Destroy",
            .change = [](Object&, Object& later) { later.destroy(); },
            .thisFrame = {"after.update", "l.onDisable", "l.onDestroy"},
            .nextFrame = {"after.update"}},
        TreeChangeCase{
            .name = "Deactivate",
            .change = [](Object&, Object& later) { later.setActive(false); },
            .thisFrame = {"l.onDisable", "after.update"},
            .nextFrame = {"after.update"}},
        TreeChangeCase{
            .name = "MoveIntoADormantTreeThatGoes",
            .change = [](Object&, Object& later) {
                auto pool = std::make_unique<Object>("Pool");
                later.setParent(pool.get()); },
            .thisFrame = {"l.onDisable", "after.update"},
            .nextFrame = {"after.update"}},
        TreeChangeCase{
            .name = "ReparentInsideTheScene",
            .change = [](Object& first, Object& later) { later.setParent(&first); },
            .thisFrame = {"l.update", "after.update"},
            .nextFrame = {"l.update", "after.update"}}),
    [](const ::testing::TestParamInfo<TreeChangeCase>& info) { return info.param.name; });
// clang-format on

// Scene changes asked for from hooks and routine steps: each is made at a safe point, never
// inside the teardown or wake-up of the scene the asking code runs in.
struct SceneAsker : Component {
    enum class When { Awake, OnDestroy } when = When::Awake;
    std::string next;
    void ask() {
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

Routine askingForScene(std::string name) {
    Runtime::current().setScene(std::make_unique<Scene>(name));
    co_await NextFrame{};
}

TEST_F(RuntimeTest, AScenesRuntimeIsTheOneRunningItOnlyWhileLive) {
    EXPECT_EQ(rt.scene().runtime(), &rt.runtime);
    auto next = std::make_unique<Scene>("Next");
    Scene& waiting = *next;
    EXPECT_EQ(waiting.runtime(), nullptr);
    EXPECT_EQ(waiting.scheduler(), nullptr);
    rt.runtime.setScene(std::move(next));
    EXPECT_EQ(waiting.runtime(), &rt.runtime);
    EXPECT_EQ(waiting.scheduler(), &rt.runtime.scheduler());
}

TEST_F(RuntimeTest, ASceneAskedForByTheNewScenesAwakeFollowsTheChange) {
    auto boot = std::make_unique<Scene>("Boot");
    Object& loader = boot->createObject("Loader");
    auto& asker = loader.addComponent<SceneAsker>();
    asker.next = "Game";
    make(loader, "loader");
    make(boot->createObject("Other"), "other");
    rt.runtime.setScene(std::move(boot));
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
    make(o.createChild("Child"), "child");
    rt.runtime.setScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(rt.scene().name(), "Instead") << "the last scene asked for wins";
    EXPECT_EQ(std::count(log.begin(), log.end(), "child.onDestroy"), 1);
}

TEST_F(RuntimeTest, ASceneAskedForByARoutineStartedBetweenFramesComesAtTheNextFrame) {
    Object& o = rt.scene().createObject("Host");
    auto& r = make(o, "host");
    rt.step();
    r.startRoutine(askingForScene("Later"));
    EXPECT_EQ(rt.scene().name(), "Empty") << "not under the running step";
    EXPECT_TRUE(o.lifetime()->alive);
    rt.step();
    EXPECT_EQ(rt.scene().name(), "Later");
    EXPECT_EQ(rt.runtime.scheduler().count(), 0u);
}

} // namespace
