// Costs of the animation primitives a frame pays for: a ball's point on its Bezier curve and
// a tween's curve value.
#include <benchmark/benchmark.h>

#include "engine/anim/animation_curve.hpp"
#include "engine/anim/bezier_curve.hpp"
#include "engine/core/object.hpp"

namespace {

using engine::BezierPath;
using engine::Vec3;

// A throw with six anchors, every one with both handles: five cubic segments.
std::vector<BezierPath::Anchor> sixAnchors() {
    std::vector<BezierPath::Anchor> anchors;
    for (int i = 0; i < 6; ++i) {
        BezierPath::Anchor a;
        a.position = {float(i) * 3, float(i % 2) * 2, 0};
        a.rotationZ = float(i) * 15;
        a.handle1 = {-1, 0.5f, 0};
        a.handle2 = {1, 0.5f, 0};
        anchors.push_back(a);
    }
    return anchors;
}

// Walks t over (0, 1) so every segment is chosen in turn.
float nextT(float& t) {
    t += 0.0137f;
    if (t >= 1)
        t -= 1;
    return t;
}

void BM_BezierPathPointAtCached(benchmark::State& state) {
    const BezierPath path(sixAnchors());
    path.totalLength();
    float t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(path.pointAt(nextT(t)));
}
BENCHMARK(BM_BezierPathPointAtCached);

// The first evaluation after a change: measuring every segment at 10 and 30 steps.
void BM_BezierPathPointAtAfterChange(benchmark::State& state) {
    BezierPath path(sixAnchors());
    const auto anchor = path.anchor(3);
    for (auto _ : state) {
        path.setAnchor(3, anchor);
        benchmark::DoNotOptimize(path.pointAt(0.5f));
    }
}
BENCHMARK(BM_BezierPathPointAtAfterChange);

// The component: reads its six child anchors' world transforms and compares them with the
// last build on every call, then evaluates on the cached path.
void BM_BezierCurvePointAtCached(benchmark::State& state) {
    engine::Object root("Curve");
    root.transform().localPosition = {2, 1, 0};
    auto& curve = root.addComponent<engine::BezierCurve>();
    for (const auto& a : sixAnchors()) {
        engine::Object& child = root.createChild("Anchor");
        child.transform().localPosition = a.position;
        child.transform().localEulerAngles.z = a.rotationZ;
        auto& marker = child.addComponent<engine::BezierAnchor>();
        marker.handle1 = a.handle1;
        marker.handle2 = a.handle2;
    }
    curve.pointAt(0.5f);
    float t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.pointAt(nextT(t)));
    if (curve.path().lengthMeasurements() != 1)
        state.SkipWithError("the curve measured its lengths again");
}
BENCHMARK(BM_BezierCurvePointAtCached);

void BM_AnimationCurveEvaluateFiveKeys(benchmark::State& state) {
    const engine::AnimationCurve curve{
        {0, 0, 0, 2}, {0.25f, 0.6f, 1, 1}, {0.5f, 1.2f, 0, 0}, {0.75f, 0.9f, -1, -1}, {1, 1, 0, 0}};
    float t = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(curve.evaluate(nextT(t)));
}
BENCHMARK(BM_AnimationCurveEvaluateFiveKeys);

} // namespace
