// Frame routines: the inline first step, every wait kind to the frame, sub-routines, and each
// way of stopping.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scheduler.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

// A component with no behaviour of its own, so what the tests record comes from the routines they
// start on it.
struct Host : Component {};

/// Counts its steps in *steps and records the frame of each.
Routine counter(std::vector<std::int64_t>& frames, WaitKind kind, float seconds = 0) {
    // The loop has no exit, so a counter goes on until it is stopped or its owner goes. The frame
    // is noted before the wait, which puts the inline first step in the record too. The coroutine
    // holds a reference to the vector, so the vector must live as long as the routine can still be
    // stepped.
    for (;;) {
        frames.push_back(Time::frameCount());
        switch (kind) {
        case WaitKind::NextFrame:
            co_await NextFrame{};
            break;
        case WaitKind::EndOfFrame:
            co_await EndOfFrame{};
            break;
        case WaitKind::Seconds:
            co_await WaitForSeconds{seconds};
            break;
        // The cases in these tests reach this branch with SecondsRealtime. Another kind passed in
        // would also be run as a real-time wait.
        default:
            co_await WaitForSecondsRealtime{seconds};
            break;
        }
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // The host initialiser uses rt, which works because members are built in the order they are
    // declared: rt has to stay above host.
    RoutineTest() : host(rt.scene().createObject("Host").addComponent<Host>()) {
        rt.step(); // frame 1 done; routines started now begin in frame 1's aftermath
    }
    testing_support::TestRuntime rt;
    Host& host;
};

TEST_F(RoutineTest, TheFirstStepRunsInsideTheStartingCall) {
    // The vector is read straight after the start with no step in between, so an entry can only
    // come from a step made inside startRoutine. It says 1 because the fixture has finished frame
    // 1 and frame 2 has not begun. The three steps then add 2, 3 and 4.
    std::vector<std::int64_t> frames;
    host.startRoutine(counter(frames, WaitKind::NextFrame));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], 1);
    rt.step(3);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

// One wait kind at one time scale. The expected list begins with 1, the inline step, followed by
// the frames in which the wait let the routine go on.
struct WaitCase {
    const char* name;
    WaitKind kind;
    float seconds;
    float timeScale;
    std::vector<std::int64_t> expectedFrames; // over frames 2..13
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesInTheExpectedFrames) {
    const WaitCase& c = GetParam();
    // The scale is set before the routine starts, so its first wait already begins at the speed
    // under test.
    Time::setTimeScale(c.timeScale);
    std::vector<std::int64_t> frames;
    host.startRoutine(counter(frames, c.kind, c.seconds));
    rt.step(12);
    // The scale is set through a static call and not on rt, so it is put back here and does not
    // depend on the fixture going away.
    Time::setTimeScale(1);
    EXPECT_EQ(frames, c.expectedFrames);
}

// Twelve steps after frame 1 end at frame 13, which cuts the lists short: a five-frame wait
// resumes in 6 and 11, and its next turn would be 16. At half speed a frame adds 0.01 s of scaled
// time, so 0.1 s takes ten frames: 11, and then 21, out of range. The case names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(
        // 0.1 s at 0.02 s a frame is five frames.
        WaitCase{"Seconds", WaitKind::Seconds, 0.1f, 1.0f, {1, 6, 11}},
        WaitCase{"Realtime", WaitKind::SecondsRealtime, 0.1f, 1.0f, {1, 6, 11}},
        // Half speed: scaled waits take twice the frames, real-time waits do not care.
        WaitCase{"SecondsAtHalfSpeed", WaitKind::Seconds, 0.1f, 0.5f, {1, 11}},
        WaitCase{"RealtimeAtHalfSpeed", WaitKind::SecondsRealtime, 0.1f, 0.5f, {1, 6, 11}},
        WaitCase{"RealtimeWhilePaused", WaitKind::SecondsRealtime, 0.1f, 0.0f, {1, 6, 11}},
        WaitCase{"ZeroSecondsIsOneFrame",
                 WaitKind::Seconds,
                 0.0f,
                 1.0f,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        // Started after frame 1 ended: the first end of a frame it sees is frame 2's.
        WaitCase{"EndOfFrame",
                 WaitKind::EndOfFrame,
                 0,
                 1.0f,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}),
    [](const auto& info) { return std::string(info.param.name); });

// 0.5 s at 0.02 s a frame is 25 frames. As 0.02 has no exact binary form, checking after 24 steps
// and again after the 25th would show a rounding error that gained or cost a frame.
TEST_F(RoutineTest, HalfASecondOfRealTimeIsTwentyFiveFrames) {
    bool fired = false;
    // The flag is passed as a parameter, not captured. Parameters are kept in the coroutine frame,
    // while captures stay in the lambda object, which must then outlive each later step.
    auto delayed = [](bool& f) -> Routine {
        co_await WaitForSecondsRealtime{0.5f};
        f = true;
    };
    host.startRoutine(delayed(fired));
    rt.step(24);
    EXPECT_FALSE(fired);
    rt.step();
    EXPECT_TRUE(fired);
}

TEST_F(RoutineTest, StoppingByHandleEndsItWithoutFurtherStepsAndRunsDestructors) {
    std::vector<std::int64_t> frames;
    auto guard = std::make_shared<int>(0);
    // Once guard is moved into the routine, the coroutine frame is its only owner. The weak
    // pointer therefore expires exactly when that frame is destroyed.
    std::weak_ptr<int> watch = guard;
    auto holding = [](std::vector<std::int64_t>& f, std::shared_ptr<int> g) -> Routine {
        (void)g;
        for (;;) {
            f.push_back(Time::frameCount());
            co_await NextFrame{};
        }
    };
    RoutineHandle h = host.startRoutine(holding(frames, std::move(guard)));
    rt.step();
    EXPECT_TRUE(rt.runtime.scheduler().running(h));
    // Called between steps, while the routine is suspended, the stop acts at once: the two checks
    // below hold with no further frame.
    host.stopRoutine(h);
    EXPECT_FALSE(rt.runtime.scheduler().running(h));
    EXPECT_TRUE(watch.expired()) << "the coroutine frame and its locals are gone";
    rt.step(3);
    // Frame 1's inline step and frame 2's; the three frames after the stop add nothing.
    EXPECT_EQ(frames.size(), 2u);
    host.stopRoutine(h); // stale: ignored
}

TEST_F(RoutineTest, AStaleHandleDoesNotStopARoutineThatReusedItsSlot) {
    std::vector<std::int64_t> a, b;
    RoutineHandle first = host.startRoutine(counter(a, WaitKind::NextFrame));
    host.stopRoutine(first);
    RoutineHandle second = host.startRoutine(counter(b, WaitKind::NextFrame));
    // The test depends on this reuse. With two different slots, the stale stop below would miss
    // the second routine anyway and prove nothing. With the same slot, a handle has to carry more
    // than the slot number to be told apart.
    EXPECT_EQ(first.slot, second.slot);
    host.stopRoutine(first);
    EXPECT_TRUE(rt.runtime.scheduler().running(second));
}

// The ways to stop are plain function pointers, so the lambdas given for them cannot capture and
// must reach everything through the host.
struct StopCase {
    const char* name;
    void (*stop)(Host&);
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

// The two routines wait in different ways, so a stop that reached only one kind of wait would
// show. Left alone, both would step again in frame 2, since 0.02 s is one frame. The bystander
// records its inline step and three more, 4 in all.
TEST_P(RoutineStopTest, EndsEveryRoutineOfTheOwner) {
    std::vector<std::int64_t> a, b, other;
    host.startRoutine(counter(a, WaitKind::NextFrame));
    host.startRoutine(counter(b, WaitKind::Seconds, 0.02f));
    Host& bystander = rt.scene().createObject("Other").addComponent<Host>();
    bystander.startRoutine(counter(other, WaitKind::NextFrame));
    GetParam().stop(host);
    rt.step(3);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);
    EXPECT_EQ(other.size(), 4u) << "another component's routines go on";
}

// A destroyed object goes only at the end of the next frame, yet its routines must not step in
// that frame either: the Destroy case expects the same single step as the others.
INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStopTest,
    ::testing::Values(StopCase{"StopAll", [](Host& h) { h.stopAllRoutines(); }},
                      StopCase{"Deactivate", [](Host& h) { h.object().setActive(false); }},
                      StopCase{"DeactivateParent",
                               [](Host& h) {
                                   Object& p = h.object().scene()->createObject("P");
                                   // The host's own object is never switched off here. It turns
                                   // inactive only through its parent, and that has to end its
                                   // routines just the same.
                                   h.object().setParent(&p);
                                   p.setActive(false);
                               }},
                      StopCase{"Destroy", [](Host& h) { h.object().destroy(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, EndOfFrameWaitStartedInsideAFrameResumesInThatFrame) {
    std::vector<std::int64_t> frames;
    struct Starter : Component {
        // Must be set before the first step, as update follows it without a check.
        std::vector<std::int64_t>* out = nullptr;
        // Without this flag each update would start one more counter and the frames of several
        // would mix in the list.
        bool done = false;
        void update() override {
            if (!done) {
                done = true;
                startRoutine(counter(*out, WaitKind::EndOfFrame));
            }
        }
    };
    auto& s = rt.scene().createObject("Starter").addComponent<Starter>();
    s.out = &frames;
    rt.step(2);
    // The first 2 is the inline step within update and the second is the end of that same frame.
    // The wait begun there must not be met again by the end of the frame already running, so the
    // next entry is 3.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{2, 2, 3}));
}

// Only the component is switched off and its object stays active. The routine takes its inline
// step and both frames, unlike in the stop cases, where the object itself turns inactive.
TEST_F(RoutineTest, DisablingTheComponentDoesNotStopItsRoutines) {
    std::vector<std::int64_t> frames;
    host.startRoutine(counter(frames, WaitKind::NextFrame));
    host.setEnabled(false);
    rt.step(2);
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RoutineTest, ARoutineCanStopItselfMidStep) {
    int steps = 0;
    auto selfStopping = [](Host& h, int& n) -> Routine {
        for (;;) {
            ++n;
            // The first step is the inline one, so the stop comes in frame 2, from inside the
            // coroutine it is meant to end. A coroutine may be destroyed only while suspended, so
            // the scheduler has to let it reach the next wait first.
            if (n == 2)
                h.stopAllRoutines(); // the frame goes after this step
            co_await NextFrame{};
        }
    };
    host.startRoutine(selfStopping(host, steps));
    rt.step(4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(rt.runtime.scheduler().count(), 0u);
}

// The destroy is asked for in frame 2 and the routine then waits for the end of that very frame,
// the nearest point at which it could resume. If after stays 0 there, the owner's routines were
// cut off by the request itself.
TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerFinishesItsStepAndTakesNoOther) {
    int before = 0, after = 0;
    auto destroying = [](Host& h, int& b, int& a) -> Routine {
        co_await NextFrame{};
        h.object().destroy();
        ++b; // the rest of this step still runs
        co_await EndOfFrame{};
        ++a;
    };
    host.startRoutine(destroying(host, before, after));
    rt.step(3);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0) << "not even the end of the frame in which the destroy was asked for";
    EXPECT_EQ(rt.runtime.scheduler().count(), 0u);
}

TEST_F(RoutineTest, SubRoutinesRunToTheirEndInsideTheAwaitingRoutine) {
    std::vector<std::string> order;
    auto inner = [](std::vector<std::string>& o) -> Routine {
        o.push_back("inner " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        o.push_back("inner " + std::to_string(Time::frameCount()));
    };
    // The captured inner is read through the lambda object, a local of the test that outlives both
    // steps.
    auto outer = [inner](std::vector<std::string>& o) -> Routine {
        o.push_back("outer " + std::to_string(Time::frameCount()));
        co_await inner(o);
        o.push_back("outer " + std::to_string(Time::frameCount()));
    };
    host.startRoutine(outer(order));
    rt.step(2);
    // Awaiting costs no frame on either side: inner begins in the frame in which outer awaits it,
    // and outer goes on in the frame in which inner ends. The second step adds nothing, as both
    // are finished by then.
    EXPECT_EQ(order, (std::vector<std::string>{"outer 1", "inner 1", "inner 2", "outer 2"}));
}

TEST_F(RoutineTest, AThrowingStepIsLoggedWithTheOwnerAndEndsOnlyThatRoutine) {
    std::vector<std::int64_t> frames;
    auto failing = []() -> Routine {
        // The wait moves the throw out of startRoutine and into a frame, where the scheduler has
        // to deal with it.
        co_await NextFrame{};
        throw std::runtime_error("the scene is gone");
    };
    host.startRoutine(failing());
    host.startRoutine(counter(frames, WaitKind::NextFrame));
    rt.step(2);
    EXPECT_EQ(rt.log.count(LogLevel::Error, "'Host'"), 1);
    EXPECT_TRUE(rt.log.contains("the scene is gone"));
    // The counter, started after the failing routine, still gets frames 1, 2 and 3.
    EXPECT_EQ(frames.size(), 3u);
}

TEST_F(RoutineTest, AFailingNamedRoutineIsLoggedByItsName) {
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("no clip");
    };
    // Takes the inner routine by value and so owns it. What inner throws comes out of the co_await
    // and ends outer as well, which is why the failure is logged under the outer routine's name,
    // 'intro'.
    auto outer = [](Routine inner) -> Routine { co_await std::move(inner); };
    host.startRoutine(failing().named("fanfare"));
    host.startRoutine(outer(failing()).named("intro"));
    rt.step();
    EXPECT_EQ(rt.log.count(LogLevel::Error, "routine 'fanfare' on 'Host' failed: no clip"), 1);
    EXPECT_EQ(rt.log.count(LogLevel::Error, "routine 'intro' on 'Host' failed: no clip"), 1);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host.object().setActive(false);
    std::vector<std::int64_t> frames;
    EXPECT_THROW(host.startRoutine(counter(frames, WaitKind::NextFrame)), std::logic_error);
    // The counter call is evaluated before startRoutine can refuse, so an empty list also shows
    // that calling a routine function runs none of its body.
    EXPECT_TRUE(frames.empty());
}

TEST_F(RoutineTest, RoutinesStartedDuringAStepWaitForTheNextFrame) {
    std::vector<std::int64_t> spawned;
    auto spawner = [](Host& h, std::vector<std::int64_t>& out) -> Routine {
        co_await NextFrame{};
        h.startRoutine(counter(out, WaitKind::NextFrame));
    };
    host.startRoutine(spawner(host, spawned));
    rt.step(); // frame 2: the spawner starts the counter (its inline step is frame 2)
    // If the pass that resumed the spawner also took up the routine it had just added, 2 would be
    // here twice.
    EXPECT_EQ(spawned, (std::vector<std::int64_t>{2}));
    rt.step();
    EXPECT_EQ(spawned, (std::vector<std::int64_t>{2, 3}));
}

// A component that starts a routine from its onDisable: the object is still active while that
// hook runs, so the start is allowed, but the routine must end with its owner all the same.
struct RestartsInOnDisable : Component {
    // Both pointers must be set before the object leaves its scene, as onDisable follows them
    // without a check.
    std::vector<std::int64_t>* frames = nullptr;
    std::weak_ptr<int>* watch = nullptr;
    void onDisable() override {
        auto held = std::make_shared<int>(0);
        *watch = held;
        // The shared pointer has no name but is still stored in the coroutine frame, so it lives
        // exactly as long as that frame does.
        auto holding = [](std::vector<std::int64_t>& f, std::shared_ptr<int>) -> Routine {
            for (;;) {
                f.push_back(Time::frameCount());
                co_await NextFrame{};
            }
        };
        // If the start is refused it throws, and the routine is destroyed unrun along with the
        // pointer it holds. The watch therefore expires in that case too.
        startRoutine(holding(*frames, std::move(held)));
    }
};

struct LeaveCase {
    const char* name;
    // The pool belongs to the test, so a tree made by one of the cases stays alive until all
    // checks are done.
    void (*leave)(Object&, std::unique_ptr<Object>& pool);
    std::size_t inlineSteps; // deactivation refuses the start: the object is inactive already
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStartedWhileLeavingTest : public RoutineTest,
                                       public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RoutineStartedWhileLeavingTest, EndsWithItsOwnerWithoutFurtherSteps) {
    std::vector<std::int64_t> frames;
    std::weak_ptr<int> watch;
    Object& o = rt.scene().createObject("Leaving");
    auto& c = o.addComponent<RestartsInOnDisable>();
    c.frames = &frames;
    c.watch = &watch;
    std::unique_ptr<Object> pool;
    GetParam().leave(o, pool);
    rt.step(); // a destroy takes effect at the end of this frame
    ASSERT_EQ(frames.size(), GetParam().inlineSteps) << "at most the inline first step ran";
    // The frame count alone could not tell a routine that ended from one left waiting for good.
    // The scheduler's count and the expired watch show that nothing stays behind.
    EXPECT_EQ(rt.runtime.scheduler().count(), 0u);
    EXPECT_TRUE(watch.expired()) << "the coroutine frame went with its owner";
    rt.step(3);
    EXPECT_EQ(frames.size(), GetParam().inlineSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RoutineStartedWhileLeavingTest,
    ::testing::Values(LeaveCase{"Destroyed", [](Object& o, auto&) { o.destroy(); }, 1},
                      LeaveCase{"MovedIntoADormantTree",
                                [](Object& o, std::unique_ptr<Object>& pool) {
                                    // Built directly and not by a scene, so this tree is in no
                                    // running scene. Moving the object under it makes it leave
                                    // without being destroyed.
                                    pool = std::make_unique<Object>("Pool");
                                    o.setParent(pool.get());
                                },
                                1},
                      LeaveCase{"Deactivated", [](Object& o, auto&) { o.setActive(false); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
