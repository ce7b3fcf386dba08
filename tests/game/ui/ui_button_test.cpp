// The press-scaling button, pressed through the event system: grow and shrink over 0.2 s of
// scaled time, fixed start scales, and the cases in which it does not react.
#include "engine/core/object.hpp"
#include "game/ui/ui_button.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/event_system.hpp"
#include "engine/widgets/image.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::UI::UIButton;

// Presses go through a real event system, so the hit test and the refusal of input by a button or
// group take part. button() has to run first, since it sets the pointers that the helpers and
// tests use.
class UIButtonTest : public ::testing::Test {
protected:
    /// A canvas with a panel and a 300 x 120 button on it, at the given authored scale.
    UIButton& button(float scale = 1, bool withButton = true) {
        engine::Object& canvas = rt.scene().createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        panel = &canvas.createChild("Panel");
        panel->addComponent<engine::RectTransform>().setSizeDelta({1000, 1000});
        group = &panel->addComponent<engine::CanvasGroup>();
        engine::Object& b = panel->createChild("Play");
        // The object stays inactive until its authored scale, engine button and curve are in
        // place, so activation sees the finished button.
        b.setActive(false);
        rect = &b.addComponent<engine::RectTransform>();
        rect->setSizeDelta({300, 120});
        b.transform().localScale = {scale, scale, 1};
        b.addComponent<engine::Image>();
        if (withButton)
            engineButton = &b.addComponent<engine::Button>();
        auto& u = b.addComponent<UIButton>();
        u.buttonCurve = engine::AnimationCurve::linear(0, 0, 1, 1);
        b.setActive(true);
        return u;
    }
    // windowCenter returns an optional that is dereferenced unchecked, so rect must belong to a
    // live button that has such a centre.
    engine::Vec2 centre() const { return *rect->windowCenter(); }
    void press() { events.dispatch({engine::PointerEvent::Type::Down, centre(), 0}); }
    void release() { events.dispatch({engine::PointerEvent::Type::Up, centre(), 0}); }
    engine::Vec3 scale() const { return rect->transform().localScale; }

    testing_support::TestRuntime rt;
    // This is constructed from rt.runtime, so it must stay declared after rt: members are
    // initialised in declaration order.
    engine::EventSystem events{rt.runtime};
    engine::Object* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* rect = nullptr;
    engine::Button* engineButton = nullptr;
};

// The large size is the authored scale times 1.05, so 0.8 gives 0.84. Because the animation starts
// at 1 in either case, the second button shrinks when pressed and grows when released.
TEST_F(UIButtonTest, APressGrowsToTheLargeSizeAndAReleaseShrinksBackToOne) {
    struct Case {
        float authored;
        float large;
    };
    const Case cases[] = {{1.0f, 1.05f}, {0.8f, 0.84f}};
    for (const auto& c : cases) {
        UIButton& u = button(c.authored);
        EXPECT_NEAR(u.LargeSize().x, c.large, 1e-6f);
        EXPECT_NEAR(u.LargeSize().y, c.large, 1e-6f);
        rt.step();
        press();
        // A z of 0 marks that the animation has written the scale; the authored z is 1. The tests
        // of buttons that do not react rely on this difference.
        EXPECT_EQ(scale(), (engine::Vec3{1, 1, 0})) << "the grow starts at 1, whatever authored";
        EXPECT_EQ(u.LastPointerState(), UIButton::PointerState::Down);
        float previous = 1;
        // Nine steps are 0.18 s, still within the 0.2 s, so each step must bring a change. The
        // three after the loop make 0.24 s and carry it past the end.
        for (int i = 0; i < 9; ++i) {
            rt.step();
            const float x = scale().x;
            EXPECT_TRUE(c.large > 1 ? x > previous : x < previous) << c.authored << " step " << i;
            EXPECT_EQ(scale().z, 0.0f);
            previous = x;
        }
        rt.step(3);
        EXPECT_EQ(scale(), (engine::Vec3{c.large, c.large, 0})) << c.authored;

        release();
        EXPECT_EQ(scale(), (engine::Vec3{c.large, c.large, 0}));
        rt.step(12);
        EXPECT_EQ(scale(), (engine::Vec3{1, 1, 0})) << "back to 1, not to " << c.authored;
        EXPECT_EQ(u.LastPointerState(), UIButton::PointerState::Up);
        // Two parents up from the button is the canvas, so the whole tree goes. The next case
        // builds its button in the same place, where the old one would otherwise also lie under
        // the pointer.
        rect->object().parent()->parent()->destroy();
        rt.step();
    }
}

TEST_F(UIButtonTest, TheAnimationLastsATenthOfASecondAtDoubleSpeed) {
    button();
    rt.step();
    engine::Time::setTimeScale(2);
    press();
    // At scale 2 a frame counts 0.04 s, so four steps reach 0.16 s and the following two pass 0.2
    // s.
    rt.step(4);
    EXPECT_LT(scale().x, 1.05f);
    rt.step(2);
    EXPECT_EQ(scale().x, 1.05f) << "scaled time: 0.2 s of game time in 0.1 s";
    engine::Time::setTimeScale(1);
}

TEST_F(UIButtonTest, AReleaseDuringTheGrowJumpsToTheLargeSizeFirst) {
    button();
    rt.step();
    press();
    rt.step(3); // 0.06 s into the grow
    EXPECT_LT(scale().x, 1.05f);
    release();
    EXPECT_NEAR(scale().x, 1.05f, 1e-6f);
    rt.step(5);
    EXPECT_GT(scale().x, 1.0f);
    EXPECT_LT(scale().x, 1.05f);
    rt.step(10);
    EXPECT_EQ(scale(), (engine::Vec3{1, 1, 0}));
}

// Each case switches off exactly one of the three conditions, so each is shown to be enough by
// itself. The expected z of 1 proves that not even the first step of the animation wrote a scale.
TEST_F(UIButtonTest, ItDoesNotReactWhenItsButtonRefusesInputOrItIsSwitchedOff) {
    struct Case {
        const char* what;
        bool buttonInteractable, groupInteractable, canAnimate;
    };
    const Case cases[] = {
        {"button not interactable", false, true, true},
        {"the content above refuses input", true, false, true},
        {"feedback switched off", true, true, false},
    };
    for (const auto& c : cases) {
        UIButton& u = button();
        engineButton->setInteractable(c.buttonInteractable);
        group->interactable = c.groupInteractable;
        u.canAnimate = c.canAnimate;
        rt.step();
        press();
        rt.step(15);
        release();
        rt.step(15);
        EXPECT_EQ(scale(), (engine::Vec3{1, 1, 1})) << c.what;
        EXPECT_EQ(u.LastPointerState(), UIButton::PointerState::None) << c.what;
        rect->object().parent()->parent()->destroy();
        rt.step();
    }
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

// canAnimate is checked before the Button is looked up, which is why the switched-off one logs
// nothing. Once it is on, the press and the release each log one error, hence 2.
TEST_F(UIButtonTest, WithoutAnEngineButtonOnlyASwitchedOffOneStaysQuiet) {
    UIButton& u = button(1, false);
    u.canAnimate = false;
    rt.step();
    press();
    release();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
    u.canAnimate = true;
    press();
    release();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "has no Button"), 2) << rt.log.text();
    EXPECT_EQ(scale(), (engine::Vec3{1, 1, 1}));
}

// The step fails before it writes anything: z is still 1, where a working press sets it to 0 at
// once. One error in 15 frames shows that the routine does not go on.
TEST_F(UIButtonTest, WithoutACurveTheFirstStepFailsAndTheScaleStays) {
    UIButton& u = button();
    u.buttonCurve = {};
    rt.step();
    press();
    rt.step(15);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "buttonCurve"), 1) << rt.log.text();
    EXPECT_EQ(scale(), (engine::Vec3{1, 1, 1}));
}

} // namespace
