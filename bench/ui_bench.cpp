// Cost of the UI framework's per-frame work: one frame of a view being shown by its animator
// (four whole-view animations and six element tweens running), an empty frame to compare
// with, and a Show + Hide pair.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_curve.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/traverse.hpp"
#include "game/ui/tweens.hpp"
#include "game/ui/ui_animation_kinds.hpp"
#include "game/ui/ui_animator.hpp"

namespace {

using namespace Games::UI;

const engine::AnimationCurve kEase = engine::AnimationCurve::easeInOut(0, 0, 1, 1);

template <class T> T& tween(engine::Object& parent, const char* name, float duration) {
    engine::Object& o = parent.createChild(name);
    o.addComponent<engine::RectTransform>();
    o.addComponent<engine::Image>();
    o.addComponent<engine::CanvasGroup>();
    auto& t = o.addComponent<T>();
    t.curve = kEase;
    t.duration = duration;
    t.cycleType = AnimationCycleType::Continuous;
    return t;
}

/// A screen with four show animations (fade, scale, slide, rotate) over animationTime and six
/// looping show tweens (fade, group fade, rotate, scale, translate, traverse) on its content.
Screen& buildView(engine::Scene& scene, float animationTime) {
    engine::Object& root = scene.createObject("View");
    root.setActive(false);
    root.addComponent<engine::RectTransform>();
    root.addComponent<engine::Canvas>();
    engine::Object& content = root.createChild("Content");
    content.addComponent<engine::RectTransform>();
    content.addComponent<engine::CanvasGroup>();
    auto& screen = root.addComponent<Screen>();
    root.addComponent<UIAnimator>().SetAnimationTime(animationTime);
    root.addComponent<UIFade>().targetAlpha = 1;
    root.addComponent<UIScale>().finalScale = {1, 1, 1};
    root.addComponent<UISlide>().initPos = {0, -1920, 0};
    root.addComponent<UIRotate>().finalRotation = 10;
    for (auto* a : root.getComponents<UIAnimation>())
        a->animationCurve = kEase;
    for (int i = 0; i < 2; ++i) {
        AnimationEvent e;
        e.time = 0.5f * static_cast<float>(i);
        root.getComponent<UIAnimator>()->animationEvents.push_back(e);
    }
    tween<Fade>(content, "Title", 0.6f).toAlpha = 1;
    tween<FadeCanvasGroup>(content, "Panel", 0.5f).toAlpha = 1;
    tween<Rotate>(content, "Ball", 1.0f).targetRotation = 360;
    tween<Scale>(content, "Play", 0.8f).toScale = {1.1f, 1.1f, 1};
    tween<Translate>(content, "Banner", 0.4f).toPosition = {0, 200, 0};
    tween<Traverse>(content, "Runner", 0.3f).traversePoint = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    root.setActive(true);
    return screen;
}

void BM_FrameOfAViewBeingShown(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt(std::make_shared<engine::ManualClock>(0.02));
    // A show long enough never to end while measured: every frame runs the running pass.
    Screen& view = buildView(rt.scene(), 1.0e6f);
    view.Show();
    rt.step();
    for (auto _ : state)
        rt.step();
    benchmark::DoNotOptimize(view.isActive);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_FrameOfAViewBeingShown)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Runtime rt(std::make_shared<engine::ManualClock>(0.02));
    rt.step();
    for (auto _ : state)
        rt.step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

/// A Show and a Hide (cutting the show short and starting the tweens' routines), then the
/// frame after them, in which the stopped routines are cleared away.
void BM_ShowHideAndAFrame(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt(std::make_shared<engine::ManualClock>(0.02));
    Screen& view = buildView(rt.scene(), 0.3f);
    rt.step();
    for (auto _ : state) {
        view.Show();
        view.Hide();
        rt.step();
    }
    benchmark::DoNotOptimize(view.isActive);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_ShowHideAndAFrame)->Unit(benchmark::kMicrosecond);

} // namespace
