// The view animator: the order of a pass, the frame count of a sequence on the fixed step,
// events against their thresholds, cut passes, the reset without show animations and the
// delayed disable without hide animations.
#include "game/ui/ui_animator.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/tweens.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using Games::UI::Screen;
using Games::UI::UIAnimationType;
using Games::UI::UIAnimator;
using ui_rig::Journal;
using ui_rig::RecordingAnimation;

/// A screen that writes its Enable and Disable calls to a journal.
struct SwitchJournalScreen : Screen {
    Journal* journal = nullptr;
    void Enable() override {
        // The pointer stays null until build assigns it, after makeView has returned, so a call
        // made while the tree is being created goes unrecorded.
        if (journal)
            journal->add("enable");
        Screen::Enable();
    }
    void Disable() override {
        if (journal)
            journal->add("disable");
        Screen::Disable();
    }
};

// Tests fill this by position: {0.1f, 2, 1, {}} is 0.1 s, two show animations, one hide animation
// and no events. The two counts have the same type, so swapping the members would still compile
// and would turn show animations into hide ones.
struct ViewSetup {
    float animationTime = 0.1f;
    int showAnimations = 0;
    int hideAnimations = 0;
    std::vector<float> eventTimes;
};

// build puts one view into the scene of rt and leaves its animator in the member below; animation
// hooks and events all write to the one journal. A test that is interested in a single call takes
// the journal's length as a mark and compares only the lines added after it.
class UIAnimatorTest : public ::testing::Test {
protected:
    /// A screen with an animator, its recording animations (show ones labelled S0, S1...,
    /// hide ones H0, H1...) and events E0, E1... at the given times.
    template <class V = Screen> V& build(const ViewSetup& s) {
        V& view = ui_rig::makeView<V>(rt.scene(), "View", [&](engine::Object& o) {
            animator = &o.addComponent<UIAnimator>();
            animator->SetAnimationTime(s.animationTime);
            for (int i = 0; i < s.showAnimations + s.hideAnimations; ++i) {
                auto& a = o.addComponent<RecordingAnimation>();
                // The first showAnimations components are show ones and the rest hide ones, each
                // group numbered from zero. With 2 show and 1 hide, i = 0, 1, 2 gives S0, S1, H0.
                const bool show = i < s.showAnimations;
                a.uIAnimationType = show ? UIAnimationType::Show : UIAnimationType::Hide;
                a.label = (show ? "S" : "H") + std::to_string(show ? i : i - s.showAnimations);
                a.journal = &journal;
                // With this curve the value equals the progress, so the number in a "run" line is
                // the progress of that pass.
                a.animationCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
            }
            for (std::size_t i = 0; i < s.eventTimes.size(); ++i)
                animator->animationEvents.push_back(
                    ui_rig::journalEvent(s.eventTimes[i], journal, "E" + std::to_string(i)));
        });
        // Screen has no journal member, so the assignment has to be discarded at compile time for
        // other view types; a plain if would not compile.
        if constexpr (std::is_same_v<V, SwitchJournalScreen>)
            view.journal = &journal;
        return view;
    }

    testing_support::TestRuntime rt;
    Journal journal;
    UIAnimator* animator = nullptr;
};

// The label S1 at index 1 shows that the show list keeps the order in which the animations were
// added. The passes walk the list by index, so their order rests on this.
TEST_F(UIAnimatorTest, CreationSortsTheAnimationsByType) {
    build({0.1f, 2, 1, {}});
    ASSERT_EQ(animator->ShowAnimations().size(), 2u);
    ASSERT_EQ(animator->HideAnimations().size(), 1u);
    EXPECT_EQ(static_cast<RecordingAnimation&>(animator->ShowAnimations()[1].get()).label, "S1");
    EXPECT_EQ(static_cast<RecordingAnimation&>(animator->HideAnimations()[0].get()).label, "H0");
}

// Animations and events share one index, which runs from the end of the longer list down to 0; at
// each index the animation comes before the event. Here index 2 has only E2, index 1 gives S1 then
// E1, and index 0 gives S0 then E0. Show makes two such passes at once, the start and the first
// run, and events at time 0 fire in both.
TEST_F(UIAnimatorTest, APassWalksAnimationsAndEventsTogetherFromTheLastPosition) {
    auto& view = build({0.02f, 2, 0, {0, 0, 0}});
    view.Show();
    EXPECT_EQ(journal.since(0), "E2, S1 started, E1, S0 started, E0, "
                                "E2, S1 run 0, E1, S0 run 0, E0");
}

// The time limit is inclusive: 0.02 runs at 0 and 0.02, which is two passes, and 0.05 runs at 0,
// 0.02 and 0.04, which is three. Exact sums would give 0.4 twenty-one passes; the rounded sum of
// twenty steps lies above 0.4, so one pass drops out.
TEST_F(UIAnimatorTest, ASequenceIsCountedInFramesOfTheFixedStep) {
    struct Case {
        float animationTime;
        int runningPasses; // the first inside Show, one per frame after it
    };
    // 0.02 summed five times in single precision lands just below 0.1, so 0.1 takes six.
    const Case cases[] = {{0.1f, 6}, {0.02f, 2}, {0.05f, 3}, {0.4f, 20}};
    for (const auto& c : cases) {
        testing_support::TestRuntime local;
        Journal j;
        RecordingAnimation* a = nullptr;
        auto& view = ui_rig::makeView<Screen>(local.scene(), "View", [&](engine::Object& o) {
            o.addComponent<UIAnimator>().SetAnimationTime(c.animationTime);
            a = &o.addComponent<RecordingAnimation>();
            a->label = "A";
            a->journal = &j;
            a->animationCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
        });
        view.Show();
        // Counting starts at 1 because Show itself does the first frame's work, the start pass and
        // the run at 0.
        int frames = 1;
        // The cap ends the loop if "A ended" never comes; the longest case needs 21 frames.
        while (j.count("A ended") == 0 && frames < 100) {
            local.step();
            ++frames;
        }
        int running = 0;
        // rfind at position 0 tests for a prefix, so "A run 0.2" counts and "A started" does not.
        // Journal::count compares whole lines and could not match a changing number.
        for (const auto& l : j.lines)
            running += l.rfind("A run", 0) == 0 ? 1 : 0;
        EXPECT_EQ(running, c.runningPasses) << c.animationTime;
        EXPECT_EQ(frames, c.runningPasses + 1) << c.animationTime << ": the end pass follows";
        EXPECT_EQ(j.lines.back(), "A ended");
        EXPECT_FALSE(a->IsAnimationRunning());
    }
}

TEST_F(UIAnimatorTest, TheRunningHookGetsEachAnimationsOwnCurveAtTheProgress) {
    auto& view = build({0.04f, 2, 0, {}});
    auto& s1 = static_cast<RecordingAnimation&>(animator->ShowAnimations()[1].get());
    // At progress 0, 0.5 and 1 this curve gives 1, 2 and 3, while S0 keeps 0, 0.5 and 1. Had both
    // used one curve, their numbers would agree.
    s1.animationCurve = engine::AnimationCurve::linear(0, 1, 1, 3);
    view.Show();
    rt.step(3);
    EXPECT_EQ(journal.since(0), "S1 started, S0 started, S1 run 1, S0 run 0, S1 run 2, S0 run 0.5, "
                                "S1 run 3, S0 run 1, S1 ended, S0 ended");
}

// An event is not used up by firing: it fires in each pass whose time has reached its own. E0 at 0
// fires in all five passes, E1 at 0.03 only in those at 0.04 and 0.06.
TEST_F(UIAnimatorTest, EventsFireOnEveryPassThatReachesTheirTime) {
    // animationTime 0.04: passes at start (0), running 0, 0.02, 0.04, end (0.06).
    auto& view = build({0.04f, 1, 0, {0, 0.03f, 0.5f}});
    view.Show();
    EXPECT_EQ(journal.count("E0"), 2) << "start pass and first running pass, in the first frame";
    rt.step(3);
    EXPECT_EQ(journal.count("E0"), 5) << "once more in each later frame and in the end pass";
    EXPECT_EQ(journal.count("E1"), 2) << "the running pass at 0.04 and the end pass";
    EXPECT_EQ(journal.count("E2"), 0) << "later than the whole sequence";
    rt.step(5);
    EXPECT_EQ(journal.count("E0"), 5) << "the routine has ended";

    const std::size_t mark = journal.lines.size();
    view.Hide(); // the finished show still counts: its cut pass runs with threshold 1.0
    // E2 fires here for the first time: its 0.5 lies within the cut's 1.0, though the sequence
    // itself ended at 0.06. Indices 2 and 1 hold only events, so S0 comes after them. No H lines
    // follow because the view has no hide animations.
    EXPECT_EQ(journal.since(mark), "E2, E1, S0 ended, E0");
}

TEST_F(UIAnimatorTest, ACutPassFiresOnlyEventsUpToOneSecond) {
    auto& view = build({1.0f, 1, 1, {0.5f, 1.5f}});
    view.Show();
    // The show is now 0.04 s into its 1 s, so neither event has come due by itself and the E0
    // after the mark can only stem from the cut.
    rt.step(2);
    const std::size_t mark = journal.lines.size();
    view.Hide();
    EXPECT_EQ(journal.since(mark), "S0 ended, E0, H0 started, H0 run 0")
        << "the show's cut pass (threshold 1.0), then the hide's first step (threshold 0)";
    EXPECT_FALSE(animator->ShowHandle());
}

TEST_F(UIAnimatorTest, ShowDuringAHideCutsItShortInTheSameCall) {
    auto& view = build<SwitchJournalScreen>({0.1f, 1, 1, {0.5f, 2.0f}});
    view.Show();
    // Ten steps carry the 0.1 s show past its end pass, so the Hide below does not interrupt a
    // show in mid-run.
    rt.step(10);
    view.Hide();
    rt.step(2);
    EXPECT_TRUE(ui_rig::canvas(view).enabled()) << "the hide routine is still running";
    const std::size_t mark = journal.lines.size();
    view.Show();
    EXPECT_EQ(journal.since(mark), "H0 ended, E0, disable, enable, S0 started, S0 run 0")
        << "hide's end state and events up to 1.0 s, the view off and on, the show's first step";
    EXPECT_TRUE(ui_rig::canvas(view).enabled()) << "disabled by the cut, enabled by the show";
    EXPECT_TRUE(view.isActive);
    EXPECT_FALSE(animator->HideHandle());
    // Twenty steps are more than the seven frames a 0.1 s hide takes. A routine that had survived
    // the cut would by now have added a second "H0 ended" and switched the canvas off.
    rt.step(20);
    EXPECT_EQ(journal.count("H0 ended"), 1) << "the stopped hide never ran its own end";
    EXPECT_TRUE(ui_rig::canvas(view).enabled());
}

// The expected lines are the same as for a hide cut in mid-run, because the held handle decides
// and not whether the routine still runs. Events of a hide and the view's Disable can therefore
// run a second time at the next Show.
TEST_F(UIAnimatorTest, AHideThatFinishedByItselfIsCutAgainAtTheNextShow) {
    auto& view = build<SwitchJournalScreen>({0.04f, 1, 1, {0.5f, 2.0f}});
    view.Show();
    view.Hide();
    rt.step(10);
    EXPECT_FALSE(ui_rig::canvas(view).enabled()) << "the hide ran to its end";
    const std::size_t mark = journal.lines.size();
    view.Show();
    EXPECT_EQ(journal.since(mark), "H0 ended, E0, disable, enable, S0 started, S0 run 0")
        << "the hide's handle is still held: its end state, events up to 1.0 s and the "
           "disable come again before the show";
}

TEST_F(UIAnimatorTest, TheHideDisablesTheViewAtItsEndWhateverItsTweensStillDo) {
    auto& view = build({0.04f, 0, 1, {}});
    engine::Object& item = ui_rig::content(view).createChild("Item");
    // The view is already active, so Item is switched off while it is put together. Its activation
    // then finds the tween's type, duration and curve set, and the 2 s appear in MaxHideWaitTime.
    item.setActive(false);
    item.addComponent<engine::RectTransform>();
    auto& slow = item.addComponent<Games::UI::Translate>();
    slow.animationType = UIAnimationType::Hide;
    slow.duration = 2;
    slow.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
    item.setActive(true);
    EXPECT_FLOAT_EQ(animator->MaxHideWaitTime(), 2.0f);

    view.Show();
    view.Hide();
    // Hide did the run at 0; these two steps do the runs at 0.02 and 0.04, and the next is the end
    // pass.
    rt.step(2);
    EXPECT_TRUE(ui_rig::canvas(view).enabled());
    rt.step();
    EXPECT_FALSE(ui_rig::canvas(view).enabled()) << "at the end pass, in the fourth frame";
    EXPECT_TRUE(slow.isAnimationRunning) << "the tween goes on";
}

// The wait is the largest sum of delay and duration: 0.2 + 0.4 is 0.6 s, or 30 frames of 0.02 s.
// Of 0.0 + 0.2 and 0.1 + 0.3 the second wins with 0.4 s, or 20 frames.
TEST_F(UIAnimatorTest, WithoutHideAnimationsTheViewGoesOffAfterTheLongestHideTween) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> tweens; // delay, duration of hide tweens
        int frames;                                  // real-time frames until the canvas is off
    };
    const Case cases[] = {
        {"no hide tweens: a wait of 0 s", {}, 1},
        {"delay 0.2 + duration 0.4", {{0.2f, 0.4f}}, 30},
        {"the longest of two", {{0.0f, 0.2f}, {0.1f, 0.3f}}, 20},
    };
    for (const auto& c : cases) {
        testing_support::TestRuntime local;
        auto& view = ui_rig::makeView<Screen>(local.scene(), "View", [&](engine::Object& o) {
            o.addComponent<UIAnimator>();
            for (const auto& [delay, duration] : c.tweens) {
                engine::Object& item = o.child(0).createChild("Item");
                item.addComponent<engine::RectTransform>();
                auto& t = item.addComponent<Games::UI::Scale>();
                t.animationType = UIAnimationType::Hide;
                t.delay = delay;
                t.duration = duration;
                t.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
            }
        });
        view.Show();
        // Measured in scaled time, the 0.6 s would be over after 10 frames, and the check one
        // frame before the due time would fail.
        engine::Time::setTimeScale(3); // the disable waits in real time
        view.Hide();
        // With a wait of 0 this is step(0): the canvas is still on when Hide returns and goes off
        // one frame later.
        local.step(c.frames - 1);
        EXPECT_TRUE(ui_rig::canvas(view).enabled()) << c.what;
        local.step();
        EXPECT_FALSE(ui_rig::canvas(view).enabled()) << c.what;
        engine::Time::setTimeScale(1);

        // A show before the delayed disable is due cancels it.
        view.Show();
        view.Hide();
        view.Show();
        // Forty frames are 0.8 s, past the longest wait of 0.6 s, so a disable that was still
        // pending would have come.
        local.step(40);
        EXPECT_TRUE(ui_rig::canvas(view).enabled()) << c.what;
    }
}

TEST_F(UIAnimatorTest, WithoutShowAnimationsShowResetsTheContentAndStartsTheShowTweens) {
    auto& view = build({0.1f, 0, 0, {}});
    engine::Object& item = ui_rig::content(view).createChild("Item");
    item.setActive(false);
    auto& itemRect = item.addComponent<engine::RectTransform>();
    auto& grow = item.addComponent<Games::UI::Scale>();
    grow.fromScale = {0, 0, 0};
    grow.toScale = {1, 1, 1};
    grow.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
    item.setActive(true);
    ASSERT_EQ(animator->ShowTweens().size(), 1u);

    engine::Object& content = ui_rig::content(view);
    auto& contentRect = *content.getComponent<engine::RectTransform>();
    // The values set from here on all differ from what the reset writes, so each check below can
    // only pass through the reset. The anchored position is set as well, to show that it is kept.
    content.transform().localScale = {0.3f, 0.3f, 0.3f};
    content.transform().localEulerAngles = {0, 0, 45};
    contentRect.setAnchoredPosition({12, 34});
    ui_rig::group(view).alpha = 0.2f;
    ui_rig::group(view).interactable = false;
    ui_rig::canvas(view).setEnabled(false);

    // The call goes to the animator and not through view.Show, so the canvas coming on is the
    // animator's own doing.
    animator->StartShow();
    EXPECT_TRUE(ui_rig::canvas(view).enabled());
    EXPECT_EQ(content.transform().localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(content.transform().localEulerAngles, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(contentRect.anchoredPosition(), (engine::Vec2{12, 34})) << "position untouched";
    EXPECT_EQ(ui_rig::group(view).alpha, 1.0f);
    EXPECT_TRUE(ui_rig::group(view).interactable);
    EXPECT_TRUE(grow.isAnimationRunning);
    EXPECT_EQ(itemRect.localScale(), (engine::Vec2{0, 0})) << "the tween's start hook ran";
}

TEST_F(UIAnimatorTest, ShowAndHideStopTheOppositeTweensAndPutThemAtTheirEnd) {
    auto& view = build({0.1f, 0, 0, {}});
    auto addTween = [&](UIAnimationType type, engine::Vec3 final) -> Games::UI::Scale& {
        engine::Object& item = ui_rig::content(view).createChild("Item");
        item.setActive(false);
        item.addComponent<engine::RectTransform>();
        auto& t = item.addComponent<Games::UI::Scale>();
        t.animationType = type;
        t.duration = 1;
        t.finalScale = final;
        t.curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        item.setActive(true);
        return t;
    };
    auto& showTween = addTween(UIAnimationType::Show, {2, 2, 2});
    auto& hideTween = addTween(UIAnimationType::Hide, {3, 3, 3});
    view.Show();
    // This is 0.1 s into a tween of 1 s, so the scale of 2 found after Hide comes from the jump to
    // finalScale and not from the tween running out.
    rt.step(5);
    EXPECT_TRUE(showTween.isAnimationRunning);
    view.Hide();
    EXPECT_FALSE(showTween.isAnimationRunning);
    EXPECT_EQ(showTween.transform().localScale, (engine::Vec3{2, 2, 2}));
    EXPECT_TRUE(hideTween.isAnimationRunning);
    view.Show();
    EXPECT_FALSE(hideTween.isAnimationRunning);
    EXPECT_EQ(hideTween.transform().localScale, (engine::Vec3{3, 3, 3}));
}

TEST_F(UIAnimatorTest, ATweenWhoseObjectIsDestroyedIsDroppedFromItsList) {
    auto& view = build({0.1f, 0, 0, {}});
    Games::UI::Scale* tweens[2];
    for (auto*& t : tweens) {
        engine::Object& item = ui_rig::content(view).createChild("Item");
        item.setActive(false);
        item.addComponent<engine::RectTransform>();
        t = &item.addComponent<Games::UI::Scale>();
        t->curve = engine::AnimationCurve::linear(0, 0, 1, 1);
        item.setActive(true);
    }
    // From here on only tweens[1] may be used, since the component behind tweens[0] goes with its
    // object.
    tweens[0]->object().destroy();
    rt.step();
    view.Show();
    EXPECT_TRUE(tweens[1]->isAnimationRunning) << "the live tween after the dead one starts";
    EXPECT_EQ(animator->ShowTweens().size(), 1u);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(UIAnimatorTest, ZeroAnimationTimeGoesStraightToTheEndValues) {
    auto& view = build({0.0f, 1, 1, {}});
    view.Show();
    EXPECT_EQ(journal.since(0), "S0 started, S0 ended") << "no running pass, no 0 / 0";
    const std::size_t mark = journal.lines.size();
    // The finished show is still cut first, which gives the second "S0 ended"; the hide then
    // starts and ends within this call.
    view.Hide();
    EXPECT_EQ(journal.since(mark), "S0 ended, H0 started, H0 ended");
    EXPECT_FALSE(ui_rig::canvas(view).enabled()) << "the hide's first step disables";
}

// The start pass needs no curve, so both "started" lines appear. In the running pass S1 comes
// first and S0, at index 0, raises the error, which is logged while Show returns normally.
TEST_F(UIAnimatorTest, AnAnimationWithoutACurveStopsTheRoutineThere) {
    auto& view = build({0.1f, 2, 0, {}});
    static_cast<RecordingAnimation&>(animator->ShowAnimations()[0].get()).animationCurve = {};
    view.Show();
    EXPECT_EQ(journal.since(0), "S1 started, S0 started, S1 run 0");
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "animationCurve"), 1) << rt.log.text();
    rt.step(10);
    EXPECT_EQ(journal.count("S1 ended"), 0) << "the routine stopped at the failing step";
}

TEST_F(UIAnimatorTest, WithoutAViewStartShowFailsAfterStoppingItsRoutines) {
    testing_support::TestRuntime local;
    engine::Object& o = local.scene().createObject("Loose");
    auto& a = o.addComponent<UIAnimator>();
    // Here the error reaches the caller, whereas one raised inside a routine, as for a missing
    // curve, ends up in the log.
    EXPECT_THROW(a.StartShow(), engine::MissingReferenceError);
}

} // namespace
