// The blending tweens: what each writes in its start, running and end hooks, on a real run.
#include "engine/core/object.hpp"
#include "game/ui/tweens.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.hpp"
#include "support/test_runtime.hpp"

namespace {

using namespace Games::UI;

// Runs real tweens over 0.02 s steps and compares what they leave on an element with hand-worked
// values. The linear curve returns progress unchanged, so a blended value is simply from + (to -
// from) * progress. element builds a sleeping object, lets the test configure the tween and then
// wakes it; check drives one through start, blend and end using a KindCase. The later tests step
// tweens themselves to cover delays, repeats, stopping and missing components.
const engine::AnimationCurve kLinear = engine::AnimationCurve::linear(0, 0, 1, 1);

/// An element with a rect transform, an image and a canvas group, and a tween of kind T set
/// up by setUp before the element wakes.
template <class T> T& element(engine::Scene& scene, const std::function<void(T&)>& setUp) {
    engine::Object& o = scene.createObject("Element");
    o.setActive(false);
    o.addComponent<engine::RectTransform>();
    // The three colour channels differ from one another and from 1, so a fade that overwrote any
    // of them would show in the colour test.
    o.addComponent<engine::Image>().color = {0.2f, 0.4f, 0.6f, 1};
    o.addComponent<engine::CanvasGroup>();
    auto& t = o.addComponent<T>();
    t.curve = kLinear;
    t.duration = 0.1f;
    // Runs after the defaults above, so a test can replace them, as those with a duration of 0.04
    // s or 1 s do.
    setUp(t);
    o.setActive(true);
    return t;
}

/// What a kind's hooks are checked on: one number per frame.
template <class T> struct KindCase {
    const char* what;
    std::function<void(T&)> setUp;
    std::function<float(T&)> read;
    float atStart; // after StartAnimate (start hook)
    float halfway; // after the running step at progress 0.6 (frame 4)
    float atEnd;   // after the end hook
};

/// Runs a 0.1 s tween: start (frame 0), running steps in frames 1 to 6 with progress 0, 0.2,
/// ... 1, the end in frame 7. Checks the start, the step at progress 0.6 (frame 4) and the end.
template <class T> void check(const KindCase<T>& c) {
    testing_support::TestRuntime rt;
    T& t = element<T>(rt.scene(), c.setUp);
    t.StartAnimate();
    EXPECT_NEAR(c.read(t), c.atStart, 1e-4f) << c.what << " at the start";
    rt.step(4);
    EXPECT_NEAR(c.read(t), c.halfway, 1e-4f) << c.what << " at progress 0.6";
    rt.step(3);
    EXPECT_FALSE(t.isAnimationRunning) << c.what;
    EXPECT_NEAR(c.read(t), c.atEnd, 1e-4f) << c.what << " at the end";
    // A failing start hook is logged and not thrown to the caller of StartAnimate, so the values
    // alone might not reveal it; the log must be empty of errors as well.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST(TweensTest, FadesBlendTheAlphaAndEndOnTheFinalAlpha) {
    auto imageAlpha = [](Fade& f) { return f.getComponent<engine::Image>()->color.a; };
    // At progress 0.6 the alpha is 0.1 + 0.5 * 0.6 = 0.4. The final 0.9 lies outside the blend, so
    // only the end hook can have written it.
    check<Fade>({"image fade",
                 [](Fade& f) {
                     f.fromAlpha = 0.1f;
                     f.toAlpha = 0.6f;
                     f.finalAlpha = 0.9f;
                 },
                 imageAlpha, 0.1f, 0.4f, 0.9f});
    auto groupAlpha = [](FadeCanvasGroup& f) {
        return f.getComponent<engine::CanvasGroup>()->alpha;
    };
    // A falling blend: 1 - 1 * 0.6 = 0.4, then the separate final value 0.25.
    check<FadeCanvasGroup>({"group fade",
                            [](FadeCanvasGroup& f) {
                                f.fromAlpha = 1;
                                f.toAlpha = 0;
                                f.finalAlpha = 0.25f;
                            },
                            groupAlpha, 1, 0.4f, 0.25f});
}

TEST(TweensTest, AFadeKeepsTheImagesColour) {
    testing_support::TestRuntime rt;
    auto& f = element<Fade>(rt.scene(), [](Fade& t) { t.finalAlpha = 0.5f; });
    f.StartAnimate();
    // Ten steps are more than the seven a 0.1 s tween needs, so the end hook has run and alpha is
    // finalAlpha.
    rt.step(10);
    EXPECT_EQ(f.getComponent<engine::Image>()->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

TEST(TweensTest, RotateShowsItsFinalAngleBeforeTurningFromZero) {
    auto angle = [](Rotate& r) { return r.transform().localEulerAngles.z; };
    // The start hook writes finalRotation, 90, and not the 0 that the blend begins from. Progress
    // 0.6 then gives 180 * 0.6 = 108, and the end returns to 90.
    check<Rotate>({"rotate",
                   [](Rotate& r) {
                       r.targetRotation = 180;
                       r.finalRotation = 90;
                   },
                   angle, 90, 108, 90});
}

TEST(TweensTest, ScaleBlendsAllThreeComponents) {
    auto depth = [](Scale& s) { return s.transform().localScale.z; };
    // Depth is read because it has its own range: 2 + 2 * 0.6 = 3.2. A tween that left z alone or
    // copied x would miss it.
    check<Scale>({"scale",
                  [](Scale& s) {
                      s.fromScale = {0, 0, 2};
                      s.toScale = {1, 1, 4};
                      s.finalScale = {1, 1, 1};
                  },
                  depth, 2, 3.2f, 1});
}

TEST(TweensTest, TranslateSlidesTowardsItsTargetThenJumpsToItsFinalPosition) {
    auto x = [](Translate& t) {
        return t.getComponent<engine::RectTransform>()->anchoredPosition().x;
    };
    // At progress 0.6 x is -1000 + 1000 * 0.6 = -400. The final 200 differs from toPosition, so
    // the end shows as a jump.
    check<Translate>({"translate",
                      [](Translate& t) {
                          t.fromPosition = {-1000, 50, 9};
                          t.toPosition = {0, 50, 9};
                          t.finalPosition = {200, 50, 9};
                      },
                      x, -1000, -400, 200});
}

TEST(TweensTest, RotateWithADelayHoldsTheFinalAngleThroughTheDelay) {
    testing_support::TestRuntime rt;
    auto& r = element<Rotate>(rt.scene(), [](Rotate& t) {
        t.targetRotation = 45;
        t.finalRotation = 10;
        t.delay = 1;
    });
    r.StartAnimate();
    // 49 steps make 0.98 s, just under the delay of 1 s. The 50th completes the delay and is also
    // the first running step, at progress 0.
    rt.step(49);
    EXPECT_EQ(r.transform().localEulerAngles.z, 10.0f) << "during the delay";
    rt.step();
    EXPECT_EQ(r.transform().localEulerAngles.z, 0.0f) << "the first running step turns from 0";
    // Five more steps of 0.02 s bring the 0.1 s run to progress 1, the full 45 degrees; the step
    // after that is the end.
    rt.step(5);
    EXPECT_NEAR(r.transform().localEulerAngles.z, 45.0f, 1e-4f);
    rt.step();
    EXPECT_EQ(r.transform().localEulerAngles.z, 10.0f);
}

TEST(TweensTest, AContinuousScalePulsesFromItsStartScaleWithoutEnding) {
    testing_support::TestRuntime rt;
    auto& s = element<Scale>(rt.scene(), [](Scale& t) {
        t.cycleType = AnimationCycleType::Continuous;
        t.duration = 0.04f;
        t.fromScale = {1, 1, 1};
        t.toScale = {2, 2, 2};
        t.finalScale = {5, 5, 5};
    });
    s.StartAnimate();
    std::vector<float> xs;
    for (int i = 0; i < 7; ++i) {
        rt.step();
        xs.push_back(s.transform().localScale.x);
    }
    // A 0.04 s run has steps at progress 0, 0.5 and 1. The next frame starts over at 0 with no
    // extra frame between, and finalScale (5) does not appear until StopAnimate.
    EXPECT_EQ(xs, (std::vector<float>{1, 1.5f, 2, 1, 1.5f, 2, 1}));
    s.StopAnimate();
    EXPECT_EQ(s.transform().localScale, (engine::Vec3{5, 5, 5}));
}

TEST(TweensTest, StopAnimateAppliesTheFinalValuesEachTime) {
    testing_support::TestRuntime rt;
    auto& t = element<Translate>(rt.scene(), [](Translate& tr) {
        tr.duration = 1;
        tr.toPosition = {100, 100, 0};
        tr.finalPosition = {7, 8, 0};
    });
    auto& rect = *t.getComponent<engine::RectTransform>();
    t.StartAnimate();
    // After ten steps the 1 s slide is at progress 0.18, far from its target, so (7, 8) can come
    // only from the stop.
    rt.step(10);
    t.StopAnimate();
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vec2{7, 8}));
    // Moved by hand while the tween is already stopped, which shows that a second StopAnimate
    // writes the final position again instead of returning early.
    rect.setAnchoredPosition({1, 1});
    t.StopAnimate();
    EXPECT_EQ(rect.anchoredPosition(), (engine::Vec2{7, 8}));
}

TEST(TweensTest, AFadeWithoutItsImageFailsInItsHooks) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Plain");
    o.setActive(false);
    auto& f = o.addComponent<Fade>();
    f.curve = kLinear;
    auto& g = o.addComponent<FadeCanvasGroup>();
    g.curve = kLinear;
    o.setActive(true);
    f.StartAnimate();
    g.StartAnimate();
    // No frame has run yet, so both errors are there as soon as the two StartAnimate calls return.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 2) << rt.log.text();
    // Stopping reaches the missing component too, but here the exception goes through to the
    // caller instead of into the log.
    EXPECT_THROW(f.StopAnimate(), engine::MissingReferenceError);
    EXPECT_THROW(g.StopAnimate(), engine::MissingReferenceError);
}

} // namespace
