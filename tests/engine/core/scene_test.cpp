// The scene: destruction at the end of the frame, its link to the runtime, and tree changes
// made while the frame walks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "support/trace.hpp"

using namespace engine;
using namespace testing_support;

namespace {

using SceneTest = TraceTest;

// Makes a change to the object tree, often from inside an update hook, and compares the hook trace
// of that frame and the next with an expected list. The exact lists also prove absence: an update
// of a destroyed or freed component would appear as an extra line. A first step usually gets the
// start hooks out of the way, and the log is cleared before the frame under test. Handles are read
// before and after a destroy to show when their target counts as gone.
TEST_F(SceneTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    Object& o = rt.scene().createObject("Doomed");
    Recorder& r = make(o, "d");
    Ref<Object> objectRef(o);
    Ref<Recorder> componentRef(r);
    // Runs start and a first update now, so if the pending destroy failed to hold the object back,
    // the next frame would show d.update.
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

TEST_F(SceneTest, AScenesRuntimeIsTheOneRunningItOnlyWhileLive) {
    EXPECT_EQ(rt.scene().runtime(), &rt.runtime);
    auto next = std::make_unique<Scene>("Next");
    // Refers to the scene itself, not to the unique_ptr. Moving the pointer leaves the scene at
    // its address, so the reference stays good after setScene.
    Scene& waiting = *next;
    EXPECT_EQ(waiting.runtime(), nullptr);
    EXPECT_EQ(waiting.scheduler(), nullptr);
    rt.runtime.setScene(std::move(next));
    EXPECT_EQ(waiting.runtime(), &rt.runtime);
    EXPECT_EQ(waiting.scheduler(), &rt.runtime.scheduler());
}

// A hook that frees another object's component mid-walk, by moving that object into a dormant
// tree of its own and letting the tree go. The walk must skip the freed one without touching it.
struct Evictor : Component {
    Object* victim = nullptr;
    void update() override {
        if (!victim)
            return;
        // Owned by this call alone: when update returns, the pool is destroyed together with the
        // victim now parented to it, while the frame's walk is still going on.
        auto pool = std::make_unique<Object>("Pool");
        victim->setParent(pool.get());
        // The object is about to be freed, so the pointer is cleared; the next update then returns
        // early and does not use it again.
        victim = nullptr;
    }
};

TEST_F(SceneTest, AComponentFreedByAnEarlierHookIsSkippedByTheWalk) {
    auto& evictor = rt.scene().createObject("Evictor").addComponent<Evictor>();
    Object& victim = rt.scene().createObject("Victim");
    make(victim, "v");
    make(rt.scene().createObject("After"), "after");
    rt.step();
    evictor.victim = &victim;
    log.clear();
    rt.step();
    // Leaving the live tree gives v.onDisable. No v.update follows, and no v.onDestroy is expected
    // although the component is freed.
    EXPECT_EQ(log, (std::vector<std::string>{"v.onDisable", "after.update"}));
    rt.step();
    EXPECT_EQ(log.back(), "after.update");
}

// Tree changes an update hook makes to objects the walk has not reached yet: each waits for
// its safe point, and nothing the change frees is touched.
struct Changer : Component {
    std::function<void()> once;
    void update() override {
        // The exchange empties the member first, so the change is made in one frame only, and the
        // function being called lives on as a temporary until it returns.
        if (once)
            std::exchange(once, {})();
    }
};

struct TreeChangeCase {
    const char* name;
    // first carries the Changer and is in the middle of its update; later comes after it in the
    // walk and has not been reached.
    void (*change)(Object& first, Object& later);
    std::vector<std::string> thisFrame;
    std::vector<std::string> nextFrame;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const TreeChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class TreeChangeDuringWalkTest : public ::testing::TestWithParam<TreeChangeCase> {
protected:
    void SetUp() override { g_trace = &log; }
    // Members are destroyed in reverse order, log before rt. The pointer has to be cleared by
    // then, or hooks run by the runtime's teardown would write to a dead vector.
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
    // Captures locals by reference, which holds because the change runs in the very next step,
    // inside this test body.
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
    Scene, TreeChangeDuringWalkTest,
    ::testing::Values(
        TreeChangeCase{
            .name = "AddComponent",
            .change = [](Object&, Object& later) { later.addComponent<Tagged>("new"); },
            .thisFrame = {"new.awake", "new.onEnable", "l.update", "after.update"},
            .nextFrame = {"new.start", "l.update", "new.update", "after.update"}},
        TreeChangeCase{
            .name = "AddObject",
            .change = [](Object&, Object& later) {
                // The component wakes inside this call, so its awake and onEnable come before
                // l.update. It gets no update in this frame; start and the first update come in
                // the next, after those of the parent's own component.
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
                // The pool dies when the lambda returns and takes later with it, so the list has
                // l.onDisable but no l.update, and the walk must still reach After.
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

} // namespace
