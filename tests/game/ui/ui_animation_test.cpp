// Whole-view animations: what each view kind animates, and the four kinds' values while a
// show runs and at its end.
#include "game/ui/ui_animation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/animation_curve.hpp"
#include "game/ui/module.hpp"
#include "game/ui/nav_bar.hpp"
#include "game/ui/popup.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/ui_animation_kinds.hpp"
#include "game/ui/ui_animator.hpp"
#include "support/test_runtime.hpp"
#include "ui_rig.hpp"

namespace {

using namespace Games::UI;

// Checks which child of a view an animation works on and what the scale, fade, slide and rotate
// kinds write to it. An animation sits on the view's root beside a UIAnimator; Show or Hide on the
// view starts the run and each step carries it on. ShowRun builds that arrangement and samples one
// value per frame, so the tests can compare the start, the blend and the end pass. The remaining
// tests cover a hide, a loose object and content without a canvas group.
const engine::AnimationCurve kLinear = engine::AnimationCurve::linear(0, 0, 1, 1);

TEST(UIAnimationTest, EachKindOfViewGivesItsOwnContent) {
    struct Case {
        const char* what;
        // Takes the scene and a set-up callback and returns nothing, which hides the view's type;
        // the loop gets at the view through the animation the callback adds.
        std::function<void(engine::Scene&, const std::function<void(engine::Object&)>&)> make;
        int contentChild; // -1: none
        int overlayChild; // -1: none
    };
    // For a popup the animation's Content is child 1, whereas the popup's own content field refers
    // to child 0, which here is the Overlay. The two must not be mixed up.
    const Case cases[] = {
        {"popup: the second child, over the first",
         [](engine::Scene& s, const auto& f) { ui_rig::makeView<Popup>(s, "Quit", f); }, 1, 0},
        {"screen: the first child",
         [](engine::Scene& s, const auto& f) { ui_rig::makeView<Screen>(s, "Menu", f); }, 0, -1},
        {"navigation bar: the first child",
         [](engine::Scene& s, const auto& f) { ui_rig::makeView<NavBar>(s, "Bar", f); }, 0, -1},
        {"module: none",
         [](engine::Scene& s, const auto& f) { ui_rig::makeView<Module>(s, "Part", f); }, -1, -1},
    };
    for (const auto& c : cases) {
        testing_support::TestRuntime rt;
        UIAnimation* animation = nullptr;
        c.make(rt.scene(), [&](engine::Object& o) { animation = &o.addComponent<UIAnimation>(); });
        engine::Object& root = animation->object();
        EXPECT_EQ(animation->Content().tryGet(),
                  c.contentChild < 0 ? nullptr : &root.child(c.contentChild))
            << c.what;
        EXPECT_EQ(animation->Overlay().tryGet(),
                  c.overlayChild < 0 ? nullptr : &root.child(c.overlayChild))
            << c.what;
        // The message must appear for the module and must be absent for the others, so a view that
        // is found does not log it.
        EXPECT_EQ(rt.log.contains("No Base UI on : "), c.contentChild < 0) << c.what;
    }
}

TEST(UIAnimationTest, OffAViewTheLogNamesTheObjectAndAKindCannotFindItsTarget) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Loose Panel");
    o.setActive(false);
    // With a child present, an unset content can be blamed on the missing view and not on an empty
    // object.
    o.createChild("Child");
    o.addComponent<UIScale>();
    o.setActive(true);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Info, "No Base UI on : Loose Panel"), 1)
        << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Loose Panel'"), 1)
        << "the kind's creation hook fails on the unset content";
}

/// A screen (or popup) with one show animation of kind K over 0.1 s, and the values of
/// sample() after each frame of the show until its end pass.
template <class K, class V = Screen> struct ShowRun {
    testing_support::TestRuntime rt;
    V* view = nullptr;
    K* animation = nullptr;

    explicit ShowRun(const std::function<void(K&)>& setUp) {
        view = &ui_rig::makeView<V>(rt.scene(), "View", [&](engine::Object& o) {
            o.addComponent<UIAnimator>().SetAnimationTime(0.1f);
            animation = &o.addComponent<K>();
            // The type is left at its default, which takes part in a show; the hide test has to
            // set uIAnimationType itself. setUp comes last so that it can replace the curve, as
            // the overshooting slide does.
            animation->animationCurve = kLinear;
            setUp(*animation);
        });
    }
    /// Runs the show; returns the samples taken after the first step and after each frame
    /// until the end pass (the last sample).
    template <class F> auto run(F sample) {
        std::vector<decltype(sample())> values;
        view->Show();
        values.push_back(sample());
        // With 0.02 s steps, sample 0 is time 0, written by Show itself; samples 1 to 5 are 0.02
        // to 0.1 s, and sample 6 is the end pass.
        for (int i = 0; i < 6; ++i) {
            rt.step();
            values.push_back(sample());
        }
        return values;
    }
};

TEST(UIAnimationTest, ScaleGrowsFromNothingWithZeroDepthAndEndsAtTheFinalScale) {
    ShowRun<UIScale> r([](UIScale& a) {
        a.initScale = {0, 0, 0};
        a.finalScale = {1, 1, 1};
    });
    const auto scales = r.run([&] { return ui_rig::content(*r.view).transform().localScale; });
    ASSERT_EQ(scales.size(), 7u);
    EXPECT_EQ(scales.front(), (engine::Vec3{0, 0, 0}));
    // The last sample is left out because the end pass writes finalScale whole, z = 1 included,
    // while the running passes hold z at 0.
    for (std::size_t i = 0; i + 1 < scales.size(); ++i) {
        EXPECT_EQ(scales[i].z, 0.0f) << i;
        if (i > 0) {
            EXPECT_GT(scales[i].x, scales[i - 1].x) << i;
        }
    }
    EXPECT_NEAR(scales[5].x, 1.0f, 1e-5f);
    EXPECT_EQ(scales.back(), (engine::Vec3{1, 1, 1}));
}

TEST(UIAnimationTest, FadeEndsAtFullOpacityWhateverItsTarget) {
    ShowRun<UIFade> r([](UIFade& a) {
        a.initialAlpha = 0;
        a.targetAlpha = 0.5f;
    });
    const auto alphas = r.run([&] { return ui_rig::group(*r.view).alpha; });
    EXPECT_EQ(alphas.front(), 0.0f);
    EXPECT_NEAR(alphas[5], 0.5f, 1e-5f) << "the last running pass reaches the target";
    // The end pass writes 1 and not targetAlpha, so a show that stops at half opacity still jumps
    // to full.
    EXPECT_EQ(alphas.back(), 1.0f);
}

TEST(UIAnimationTest, SlideFollowsAnOvershootingCurve) {
    ShowRun<UISlide> r([](UISlide& a) {
        a.initPos = {-500, 0, 0};
        a.finalPos = {0, 100, 7};
        // The middle key falls on sample 3 (0.06 of 0.1 s), where 1.2 puts y near 100 * 1.2 = 120.
        // Clamping the blend to 1 would hold it at 100.
        a.animationCurve = engine::AnimationCurve({{0, 0}, {0.6f, 1.2f}, {1, 1}});
    });
    auto& rect = *ui_rig::content(*r.view).getComponent<engine::RectTransform>();
    const auto positions = r.run([&] { return rect.anchoredPosition(); });
    EXPECT_EQ(positions.front(), (engine::Vec2{-500, 0}));
    float highest = -1000;
    for (const auto& p : positions)
        highest = std::max(highest, p.y);
    EXPECT_GT(highest, 100.0f) << "the curve's 1.2 carries it past the final position";
    EXPECT_EQ(positions.back(), (engine::Vec2{0, 100}));
}

TEST(UIAnimationTest, RotateTurnsFromZeroToTheFinalAngle) {
    ShowRun<UIRotate> r([](UIRotate& a) { a.finalRotation = 360; });
    const auto angles =
        r.run([&] { return ui_rig::content(*r.view).transform().localEulerAngles; });
    EXPECT_EQ(angles.front(), (engine::Vec3{0, 0, 0}));
    // 360 * 0.6 = 216 degrees at sample 3.
    EXPECT_NEAR(angles[3].z, 216.0f, 1e-3f) << "0.06 s of 0.1 s";
    // The angle is kept as 360 and not reduced to 0, so equality with the final value holds.
    EXPECT_EQ(angles.back(), (engine::Vec3{0, 0, 360}));
}

TEST(UIAnimationTest, APopupsSlideMovesItsSecondChildOnly) {
    ShowRun<UISlide, Popup> r([](UISlide& a) {
        a.initPos = {0, -800, 0};
        a.finalPos = {0, 0, 0};
    });
    auto& panel = *ui_rig::panel(*r.view).getComponent<engine::RectTransform>();
    // ui_rig::content is the popup's first child, the overlay, which has to stay at the origin
    // while the panel comes up from -800.
    auto& overlay = *ui_rig::content(*r.view).getComponent<engine::RectTransform>();
    const auto positions = r.run([&] { return panel.anchoredPosition(); });
    EXPECT_EQ(positions.front(), (engine::Vec2{0, -800}));
    EXPECT_EQ(positions.back(), (engine::Vec2{0, 0}));
    EXPECT_EQ(overlay.anchoredPosition(), (engine::Vec2{0, 0}));
}

TEST(UIAnimationTest, AHideFadeToZeroLeavesFullOpacityOnTheSwitchedOffView) {
    testing_support::TestRuntime rt;
    auto& view = ui_rig::makeView<Screen>(rt.scene(), "View", [](engine::Object& o) {
        o.addComponent<UIAnimator>().SetAnimationTime(0.04f);
        auto& fade = o.addComponent<UIFade>();
        fade.uIAnimationType = UIAnimationType::Hide;
        fade.initialAlpha = 1;
        fade.targetAlpha = 0;
        fade.animationCurve = kLinear;
    });
    view.Show();
    view.Hide();
    // Two steps reach the full 0.04 s, where the blend is 1 - 1 = 0. The end pass is one step
    // later, so the canvas is still on.
    rt.step(2);
    EXPECT_EQ(ui_rig::group(view).alpha, 0.0f) << "faded out while still drawn";
    EXPECT_TRUE(ui_rig::canvas(view).enabled());
    rt.step();
    EXPECT_FALSE(ui_rig::canvas(view).enabled());
    // The end pass writes full opacity for a hide as well. It does not flash on screen, because
    // the canvas is already off when this step finishes.
    EXPECT_EQ(ui_rig::group(view).alpha, 1.0f);
}

TEST(UIAnimationTest, AFadeOnContentWithoutACanvasGroupFailsInItsHooks) {
    testing_support::TestRuntime rt;
    UIFade* fade = nullptr;
    auto& view = ui_rig::makeView<Popup>(rt.scene(), "View", [&](engine::Object& o) {
        o.addComponent<UIAnimator>().SetAnimationTime(0.1f);
        fade = &o.addComponent<UIFade>();
        fade->animationCurve = kLinear;
    });
    view.Show(); // the popup's second child has no canvas group
    // The error is logged during set-up or Show, before any step, and Show still returns normally.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 1) << rt.log.text();
    // Called directly, the end hook has nothing around it to catch the failure, so the exception
    // reaches the test.
    EXPECT_THROW(fade->OnAnimationEnded(), engine::MissingReferenceError);
}

} // namespace
