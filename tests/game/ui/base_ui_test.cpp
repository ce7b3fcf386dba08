// Views: the show/hide state table, input refused while hidden, the hand-over to an animator,
// and what a view without its canvas, canvas group or children does.
#include "game/ui/base_ui.hpp"

#include <gtest/gtest.h>

#include "engine/widgets/button.hpp"
#include "engine/widgets/event_system.hpp"
#include "engine/widgets/image.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/ui_animator.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using Games::UI::Screen;
using Games::UI::UIAnimator;

// Counts the redraws that Show() asks for, without calling the base version.
struct CountingScreen : Screen {
    int redraws = 0;
    void Redraw() override { ++redraws; }
};

enum class Op { Show, Hide, Enable, Disable };

struct StateStep {
    const char* what;
    Op op;
    bool canvasOn;
    bool interactable;
    bool isActive;
    // Running total since the view was created, not the number for this step.
    int redraws;
};

void apply(CountingScreen& view, Op op) {
    switch (op) {
    case Op::Show:
        return view.Show();
    case Op::Hide:
        return view.Hide();
    case Op::Enable:
        return view.Enable();
    case Op::Disable:
        return view.Disable();
    }
}

TEST(BaseUITest, CreationCachesTheViewsParts) {
    testing_support::TestRuntime rt;
    // The canvas sits on the view's own object and the canvas group on its first child. The view
    // keeps handles to them from creation on, so its later calls depend on those handles staying
    // alive.
    auto& view = ui_rig::makeView<CountingScreen>(
        rt.scene(), "Menu", [](engine::Object& o) { o.addComponent<UIAnimator>(); });
    EXPECT_EQ(view.content.tryGet(), &ui_rig::content(view));
    EXPECT_EQ(view.canvas.tryGet(), &ui_rig::canvas(view));
    EXPECT_EQ(view.canvasGroup.tryGet(), &ui_rig::group(view));
    EXPECT_EQ(view.uiAnimator.tryGet(), view.object().getComponent<UIAnimator>());
    EXPECT_FALSE(view.uiAnimation) << "no whole-view animation on the object";
    EXPECT_FALSE(view.isActive);
}

TEST(BaseUITest, WithoutAnAnimatorShowAndHideSwitchAtOnceAndRepeatsAreIgnored) {
    // Starts as the scene left it: canvas on, content interactable, inactive.
    const StateStep steps[] = {
        {"hide a view never shown", Op::Hide, true, true, false, 0},
        {"show", Op::Show, true, true, true, 1},
        {"show again: no redraw", Op::Show, true, true, true, 1},
        {"hide", Op::Hide, false, false, false, 1},
        {"hide again", Op::Hide, false, false, false, 1},
        {"enable: canvas on, input unchanged", Op::Enable, true, false, true, 1},
        {"enable again", Op::Enable, true, false, true, 1},
        {"show while enabled is ignored", Op::Show, true, false, true, 1},
        {"disable", Op::Disable, false, false, false, 1},
        {"disable again", Op::Disable, false, false, false, 1},
        {"show again", Op::Show, true, true, true, 2},
    };
    testing_support::TestRuntime rt;
    auto& view = ui_rig::makeView<CountingScreen>(rt.scene(), "Menu");
    for (const auto& s : steps) {
        apply(view, s.op);
        EXPECT_EQ(ui_rig::canvas(view).enabled(), s.canvasOn) << s.what;
        EXPECT_EQ(ui_rig::group(view).interactable, s.interactable) << s.what;
        EXPECT_EQ(view.isActive, s.isActive) << s.what;
        EXPECT_EQ(view.redraws, s.redraws) << s.what;
        // The checks come before the step, which proves the switch is immediate; work left over
        // for a later frame would surface in the next row.
        rt.step();
    }
}

TEST(BaseUITest, AHiddenViewRefusesTapsAndAShownOneTakesThem) {
    testing_support::TestRuntime rt;
    engine::EventSystem events(rt.runtime);
    engine::Button* button = nullptr;
    auto& view = ui_rig::makeView<CountingScreen>(rt.scene(), "Menu", [&](engine::Object& o) {
        // The button goes under the content, the child that carries the canvas group, so the
        // group's interactable flag governs it.
        engine::Object& b = o.child(0).createChild("Play");
        b.addComponent<engine::RectTransform>().setSizeDelta({200, 100});
        b.addComponent<engine::Image>();
        button = &b.addComponent<engine::Button>();
    });
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    auto& rect = *button->object().getComponent<engine::RectTransform>();

    view.Show();
    EXPECT_EQ(events.tap(rect), engine::TapResult::Clicked);
    view.Hide();
    EXPECT_EQ(events.tap(rect), engine::TapResult::Unreachable) << "its canvas is off";
    view.Enable();
    EXPECT_EQ(events.tap(rect), engine::TapResult::NotInteractable)
        << "drawn again but the content still refuses input";
    // Needed before Show(): Enable() left the view active, and Show() would return without giving
    // the input back.
    view.Disable();
    view.Show();
    EXPECT_EQ(events.tap(rect), engine::TapResult::Clicked);
    // Of the four taps only the first and last reach the listener.
    EXPECT_EQ(clicks, 2);
}

TEST(BaseUITest, WithAnAnimatorTheCanvasStaysOnUntilTheHideEnds) {
    testing_support::TestRuntime rt;
    auto& view = ui_rig::makeView<CountingScreen>(
        rt.scene(), "Menu", [](engine::Object& o) { o.addComponent<UIAnimator>(); });
    // The rig leaves the canvas on, so it is switched off here to make the enabling by Show()
    // visible.
    ui_rig::canvas(view).setEnabled(false);
    view.Show();
    EXPECT_TRUE(ui_rig::canvas(view).enabled()) << "the animator's StartShow enables";
    EXPECT_TRUE(view.isActive);
    EXPECT_EQ(view.redraws, 1);

    // State and input change at once while the picture stays for the hide animation, so isActive
    // can be false on a view that is still drawn. Even a wait of 0 s needs a frame to pass.
    view.Hide();
    EXPECT_TRUE(ui_rig::canvas(view).enabled()) << "still on right after Hide";
    EXPECT_FALSE(view.isActive);
    EXPECT_FALSE(ui_rig::group(view).interactable);
    rt.step();
    EXPECT_FALSE(ui_rig::canvas(view).enabled()) << "the delayed disable (0 s) ran";
}

TEST(BaseUITest, AMissingCanvasGroupOrCanvasEndsTheCallBeforeTheStateChanges) {
    testing_support::TestRuntime rt;
    auto& noGroup = ui_rig::makeView<CountingScreen>(rt.scene(), "NoGroup", [](engine::Object& o) {
        o.child(0).getComponent<engine::CanvasGroup>()->destroy();
    });
    // The group is destroyed at the end of the frame; the cached handle then goes missing.
    rt.step();
    // Show() reaches the group before it sets isActive or redraws, so the exception leaves the
    // view in its hidden state with no redraw counted.
    EXPECT_THROW(noGroup.Show(), engine::MissingReferenceError);
    EXPECT_FALSE(noGroup.isActive);
    EXPECT_EQ(noGroup.redraws, 0);

    auto& noCanvas = ui_rig::makeView<CountingScreen>(rt.scene(), "NoCanvas");
    noCanvas.object().getComponent<engine::Canvas>()->destroy();
    rt.step();
    EXPECT_THROW(noCanvas.Enable(), engine::MissingReferenceError);
    EXPECT_FALSE(noCanvas.isActive);
    // The failed Enable() left isActive false, so this Show() is not dismissed as a repeat but
    // gets as far as the missing canvas and throws too.
    EXPECT_THROW(noCanvas.Show(), engine::MissingReferenceError);
    EXPECT_FALSE(noCanvas.isActive);
}

TEST(BaseUITest, AViewWithoutChildrenLogsItsCreationFailureAndKeepsNothing) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Bare");
    // Held inactive so that the creation hook runs only once the canvas and the view are both in
    // place.
    o.setActive(false);
    o.addComponent<engine::Canvas>();
    auto& view = o.addComponent<CountingScreen>();
    o.setActive(true);
    // The failure in the creation hook is logged with the object's name and does not leave
    // setActive(). The canvas does exist here, but the child is looked up first, so its handle is
    // never filled and the trouble reaches a caller only at Show().
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Bare'"), 1);
    EXPECT_FALSE(view.content);
    EXPECT_FALSE(view.canvas) << "the hook ended at the child lookup";
    EXPECT_THROW(view.Show(), engine::MissingReferenceError);
}

} // namespace
