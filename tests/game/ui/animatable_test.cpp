// Element tweens: the routine's timing on the fixed step, the delay on scaled time, events on
// every step, StopAnimate, deactivation, and registration with the nearest animator above.
#include "game/ui/animatable.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/anim/animation_curve.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/ui_animator.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using Games::UI::Animatable;
using Games::UI::AnimationCycleType;
using Games::UI::UIAnimationType;
using Games::UI::UIAnimator;
using ui_rig::Journal;

/// A tween that writes its hooks to a journal, tagged with the frame they ran in.
struct RecordingTween : Animatable {
    // Not owned. It must be set before any hook runs, because note() uses it without a check.
    Journal* journal = nullptr;
    void note(const std::string& what) {
        std::ostringstream s;
        s << engine::Time::frameCount() << " " << what;
        journal->add(s.str());
    }
    // Each override calls the base hook first. The base invokes the animation events, so their
    // journal entries come before the line for the hook itself.
    void OnAnimationStarted() override {
        Animatable::OnAnimationStarted();
        note("started");
    }
    // The default stream format drops trailing zeros, so half way through in frame 2 reads "2 run
    // 0.5" and the far end of the curve reads "run 1".
    void OnAnimationRunning(float v) override {
        Animatable::OnAnimationRunning(v);
        std::ostringstream s;
        s << "run " << v;
        note(s.str());
    }
    void OnAnimationEnded() override {
        Animatable::OnAnimationEnded();
        note("ended");
    }
};

class AnimatableTest : public ::testing::Test {
protected:
    /// A tween on a plain element (no animator above) with a linear curve.
    RecordingTween& tween(float duration, float delay = 0,
                          AnimationCycleType cycle = AnimationCycleType::Once,
                          engine::Object* parent = nullptr) {
        engine::Object& o = rt.scene().createObject("Element", parent);
        // The element stays inactive until its fields are set. Activation runs the creation hook,
        // which prepares the delay and joins an animator, so a delay assigned later would not be
        // picked up.
        o.setActive(false);
        o.addComponent<engine::RectTransform>();
        auto& t = o.addComponent<RecordingTween>();
        t.journal = &journal;
        t.duration = duration;
        t.delay = delay;
        t.cycleType = cycle;
        t.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        o.setActive(true);
        return t;
    }
    // Counts running steps of all routines together since the journal was last cleared, so tests
    // clear it or compare against an earlier count.
    int runs() const {
        int n = 0;
        for (const auto& l : journal.lines)
            n += l.find(" run ") != std::string::npos ? 1 : 0;
        return n;
    }

    testing_support::TestRuntime rt;
    Journal journal;
};

TEST_F(AnimatableTest, DefaultsAreSetAtConstruction) {
    // Has no object and no journal, so only its fields may be read here.
    RecordingTween t;
    EXPECT_TRUE(t.shouldAnimateWhenScreenIsShowed);
    EXPECT_EQ(t.duration, 0.4f);
    EXPECT_EQ(t.delay, 0.0f);
    EXPECT_EQ(t.animationType, UIAnimationType::Show);
    EXPECT_EQ(t.cycleType, AnimationCycleType::Once);
    EXPECT_FALSE(t.isAnimationRunning);
}

// A zero delay still waits for the next frame: the first run is in frame 1, not 0. With a 0.1 s
// delay it is in frame 5, and elapsed times 0, 0.02 up to 0.1 give six runs in frames 5 to 10,
// then the end in frame 11.
TEST_F(AnimatableTest, TheRoutineRunsOnTheFixedStepAfterItsDelay) {
    struct Case {
        const char* what;
        float duration, delay;
        AnimationCycleType cycle;
        const char* first;  // the first two journal lines
        int runs;           // running steps
        std::int64_t endAt; // frame of the end hook
    };
    // The start hook runs in frame 0 (outside any frame, as a button handler would).
    const Case cases[] = {
        {"0.4 s: while elapsed <= 0.4 (20 steps: 0.4 sums to just above)", 0.4f, 0,
         AnimationCycleType::Once, "0 started, 1 run 0", 20, 21},
        {"0.1 s after a 0.1 s delay: six steps", 0.1f, 0.1f, AnimationCycleType::Once,
         "0 started, 5 run 0", 6, 11},
        {"no duration: straight to the end", 0, 0, AnimationCycleType::Once, "0 started, 1 ended",
         0, 1},
        {"no duration, looping: ends as well", 0, 0.04f, AnimationCycleType::Continuous,
         "0 started, 2 ended", 0, 2},
    };
    for (const auto& c : cases) {
        // A new runtime for each case starts the frame count at 0 again, which the expected frame
        // numbers rely on.
        testing_support::TestRuntime local;
        Journal j;
        engine::Object& o = local.scene().createObject("Element");
        auto& t = o.addComponent<RecordingTween>();
        t.journal = &j;
        t.duration = c.duration;
        t.delay = c.delay;
        // The component was added to an active object, so its creation hook has already prepared
        // the default delay. Validate() takes the one just assigned and has to come before
        // StartAnimate().
        t.Validate();
        t.cycleType = c.cycle;
        t.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        t.StartAnimate();
        EXPECT_TRUE(t.isAnimationRunning) << c.what;
        // Well past the latest end, frame 21, so the check on the last line also shows that
        // nothing runs after the end hook.
        local.step(40);
        ASSERT_GE(j.lines.size(), 2u) << c.what;
        EXPECT_EQ(j.lines[0] + ", " + j.lines[1], c.first) << c.what;
        int runs = 0;
        for (const auto& l : j.lines)
            runs += l.find(" run ") != std::string::npos ? 1 : 0;
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_EQ(j.lines.back(), std::to_string(c.endAt) + " ended") << c.what;
        EXPECT_FALSE(t.isAnimationRunning) << c.what;
    }
}

TEST_F(AnimatableTest, TheDelayIsScaledGameTimeAndOnlyValidateTakesANewOne) {
    auto& t = tween(0.1f, 0.1f);
    t.delay = 1.0f; // after creation: not prepared yet
    EXPECT_EQ(t.PreparedDelay(), 0.1f);
    engine::Time::setTimeScale(0.5f);
    t.StartAnimate();
    rt.step(9);
    EXPECT_EQ(runs(), 0) << "0.1 s of game time takes 10 frames at half speed";
    rt.step();
    EXPECT_EQ(runs(), 1);
    // Back to full speed, or the 1 s delay below would take 100 frames instead of 50.
    engine::Time::setTimeScale(1);

    // Ends the first routine, whose remaining steps would otherwise be counted with those of the
    // second start.
    t.StopAnimate();
    t.Validate();
    EXPECT_EQ(t.PreparedDelay(), 1.0f);
    journal.lines.clear();
    t.StartAnimate();
    rt.step(49);
    EXPECT_EQ(runs(), 0);
    rt.step();
    EXPECT_EQ(runs(), 1);
}

TEST_F(AnimatableTest, ALoopStartsOverPastItsDurationAndNeverEnds) {
    // At 0.02 s a step the elapsed times are 0, 0.02 and 0.04, giving 0, 0.5 and 1. The next,
    // 0.06, is past the duration, so the loop starts over at 0 and repeats every three frames.
    auto& t = tween(0.04f, 0, AnimationCycleType::Continuous);
    t.StartAnimate();
    rt.step(7);
    // Skips the "0 started" line; a loop does not run the start hook again when it starts over.
    std::vector<std::string> after(journal.lines.begin() + 1, journal.lines.end());
    const std::vector<std::string> expected = {"1 run 0",   "2 run 0.5", "3 run 1", "4 run 0",
                                               "5 run 0.5", "6 run 1",   "7 run 0"};
    EXPECT_EQ(after, expected);
    rt.step(100);
    EXPECT_EQ(journal.count("ended"), 0);
    EXPECT_TRUE(t.isAnimationRunning);
    t.StopAnimate();
    EXPECT_FALSE(t.isAnimationRunning);
}

TEST_F(AnimatableTest, StopAnimateEndsAtOnceAndRepeatsTheEndEveryTime) {
    auto& t = tween(0.4f);
    // No routine handle exists yet, so there is nothing to stop and no end hook to run.
    t.StopAnimate();
    EXPECT_TRUE(journal.lines.empty()) << "a tween never started ignores it";

    t.StartAnimate();
    rt.step(3);
    t.StopAnimate();
    EXPECT_EQ(journal.lines.back(), "3 ended");
    EXPECT_FALSE(t.isAnimationRunning);
    const int runsAtStop = runs();
    rt.step(5);
    EXPECT_EQ(runs(), runsAtStop) << "the routine is stopped";
    // Five more steps after the stop in frame 3 make this frame 8. A second stop is not a no-op:
    // code attached to the end hook must cope with running more than once.
    t.StopAnimate();
    EXPECT_EQ(journal.count("8 ended"), 1) << "the handle is kept: the end hook runs again";

    journal.lines.clear();
    // Started in frame 8, the tween runs its 20 steps in frames 9 to 28 and ends in frame 29. The
    // 30 steps lead to frame 38, where the next stop is journalled.
    t.StartAnimate();
    rt.step(30);
    EXPECT_EQ(journal.lines.back(), "29 ended") << "finished by itself";
    t.StopAnimate();
    EXPECT_EQ(journal.count("38 ended"), 1) << "and still ends again on request";
}

TEST_F(AnimatableTest, TwoStartsRunTwoRoutinesAndOnlyTheSecondIsHeld) {
    auto& t = tween(0.4f);
    t.StartAnimate();
    rt.step(2);
    // A second start neither stops nor restarts the first routine; it only replaces the kept
    // handle. In frame 3 the first routine is at 0.04 of 0.4 s, hence 0.1, while the second is at
    // 0. A caller that wants a single routine has to stop the old one first.
    t.StartAnimate();
    rt.step();
    EXPECT_EQ(journal.count("3 run 0.1"), 1);
    EXPECT_EQ(journal.count("3 run 0"), 1) << "the second routine's first step";
    t.StopAnimate();
    const int before = runs();
    rt.step();
    EXPECT_EQ(runs(), before + 1) << "the first routine goes on";
}

TEST_F(AnimatableTest, EveryEventIsInvokedOnEveryStepWhateverItsTime) {
    auto& t = tween(0.04f);
    // One time lies far beyond the 0.04 s duration and the other at its start, yet both events
    // fire at each hook, in list order: once for the start, three times for the runs and once for
    // the end.
    t.animationEvents.push_back(ui_rig::journalEvent(5.0f, journal, "E0"));
    t.animationEvents.push_back(ui_rig::journalEvent(0.0f, journal, "E1"));
    t.StartAnimate();
    rt.step(5);
    EXPECT_EQ(journal.since(0), "E0, E1, 0 started, E0, E1, 1 run 0, E0, E1, 2 run 0.5, "
                                "E0, E1, 3 run 1, E0, E1, 4 ended");
}

TEST_F(AnimatableTest, AnInactiveElementDoesNotStartAndADeactivatedOneStopsWithoutItsEnd) {
    engine::Object& parent = rt.scene().createObject("Panel");
    auto& t = tween(0.4f, 0, AnimationCycleType::Once, &parent);
    // Switching off the parent is enough: the element's own flag is still on, but it is inactive
    // through the hierarchy.
    parent.setActive(false);
    // Set by hand to show that a refused start leaves the flag alone rather than clearing it.
    t.isAnimationRunning = true;
    t.StartAnimate();
    EXPECT_TRUE(journal.lines.empty()) << "no hook runs";
    EXPECT_TRUE(t.isAnimationRunning) << "and the flag keeps its value";
    EXPECT_FALSE(t.HasStarted());

    t.isAnimationRunning = false;
    parent.setActive(true);
    t.StartAnimate();
    rt.step(2);
    // Deactivation drops the routine and reactivation does not resume it. The 30 frames that
    // follow would have been enough for a live one to end, so isAnimationRunning being true does
    // not prove that a routine is still running.
    parent.setActive(false);
    parent.setActive(true);
    rt.step(30);
    EXPECT_EQ(journal.count("ended"), 0);
    EXPECT_TRUE(t.isAnimationRunning) << "deactivation skips the end hook";
    t.StopAnimate();
    EXPECT_FALSE(t.isAnimationRunning);
}

TEST_F(AnimatableTest, ACurveThatWasNeverAuthoredStopsTheRoutineWithAnError) {
    auto& t = tween(0.4f);
    // The curve is first needed at a running step, so the start hook still runs and sets the flag.
    // One error over three frames shows that the routine stops at the first failure instead of
    // retrying.
    t.curve = {};
    t.StartAnimate();
    rt.step(3);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "curve"), 1) << rt.log.text();
    EXPECT_EQ(runs(), 0);
    EXPECT_TRUE(t.isAnimationRunning) << "no end hook ran";
}

TEST_F(AnimatableTest, TweensRegisterWithTheNearestAnimatorAboveTheirObject) {
    // Outer view > Content > Inner view (its own animator) > Content > Item.
    UIAnimator* outer = nullptr;
    UIAnimator* inner = nullptr;
    // The callback adds the animator while the view is being built, and the inner view goes under
    // the outer one's content, so two animators lie above Item and the nearer must win.
    auto& outerView = ui_rig::makeView<Games::UI::Screen>(
        rt.scene(), "Outer", [&](engine::Object& o) { outer = &o.addComponent<UIAnimator>(); });
    ui_rig::makeView<Games::UI::Screen>(
        rt.scene(), "Inner", [&](engine::Object& o) { inner = &o.addComponent<UIAnimator>(); },
        &ui_rig::content(outerView));
    engine::Object& innerRoot = *rt.scene().find("Outer/Content/Inner");
    engine::Object& item = innerRoot.child(0).createChild("Item");

    struct Case {
        const char* what;
        engine::Object* on;
        bool joins;
        UIAnimationType type;
        float delay, duration;
        UIAnimator* expected; // nullptr: none
    };
    const Case cases[] = {
        {"an item inside the inner view", &item, true, UIAnimationType::Show, 0, 0.4f, inner},
        {"the inner view's own object: the search starts above it", &innerRoot, true,
         UIAnimationType::Show, 0, 0.4f, outer},
        {"a hide tween", &item, true, UIAnimationType::Hide, 0.25f, 0.5f, inner},
        {"a shorter hide tween", &item, true, UIAnimationType::Hide, 0, 0.3f, inner},
        {"one that does not join", &item, false, UIAnimationType::Show, 0, 0.4f, nullptr},
    };
    for (const auto& c : cases) {
        // Both lists of both animators are counted, so a tween that joins the wrong animator or
        // joins twice shows up. Tweens from earlier cases stay on the same objects, and a
        // difference of 1 also shows that reactivation does not register them again.
        const std::size_t before[] = {inner->ShowTweens().size() + inner->HideTweens().size(),
                                      outer->ShowTweens().size() + outer->HideTweens().size()};
        c.on->setActive(false);
        auto& t = c.on->addComponent<RecordingTween>();
        t.journal = &journal;
        t.shouldAnimateWhenScreenIsShowed = c.joins;
        t.animationType = c.type;
        t.delay = c.delay;
        t.duration = c.duration;
        c.on->setActive(true);
        const std::size_t after[] = {inner->ShowTweens().size() + inner->HideTweens().size(),
                                     outer->ShowTweens().size() + outer->HideTweens().size()};
        EXPECT_EQ(after[0] - before[0], c.expected == inner ? 1u : 0u) << c.what;
        EXPECT_EQ(after[1] - before[1], c.expected == outer ? 1u : 0u) << c.what;
        if (c.expected) {
            const auto& list = c.type == UIAnimationType::Hide ? c.expected->HideTweens()
                                                               : c.expected->ShowTweens();
            EXPECT_EQ(list.back().tryGet(), &t) << c.what << ": joins the list of its type";
        }
    }
    // The two hide tweens need 0.25 + 0.5 = 0.75 s and 0 + 0.3 = 0.3 s, so the larger sum counts.
    // The outer animator has no hide tweens and therefore waits 0 s.
    EXPECT_FLOAT_EQ(inner->MaxHideWaitTime(), 0.75f) << "the longest delay + duration";
    EXPECT_FLOAT_EQ(outer->MaxHideWaitTime(), 0.0f);
    // Like registration, the search skips the object it is given, so the outermost view finds
    // nothing above it.
    EXPECT_EQ(Animatable::FindBaseUI(innerRoot), &outerView.object());
    EXPECT_EQ(Animatable::FindBaseUI(outerView.object()), nullptr);
}

} // namespace
