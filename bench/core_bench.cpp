// Frame cost of the engine core: 1,000 objects with per-frame hooks and 1,000 running routines.
#include <benchmark/benchmark.h>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/runtime.hpp"

namespace {

// Gives each object a small per-frame hook to pay for, and serves as the component that routines
// are started on in both benchmarks.
struct Spinner : engine::Component {
    float angle = 0;
    void update() override { angle += engine::Time::deltaTime() * 90.0f; }
};

// Never returns, so the number of running routines stays constant however many frames are timed.
// The counter is held by reference and must outlive every resumption.
engine::Routine ticking(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::NextFrame{};
    }
}

// With the clock's 0.02 s step, a 0.1 s wait spans about five frames, so most frames only check
// these routines without resuming them.
engine::Routine waiting(int& counter) {
    for (;;) {
        co_await engine::WaitForSeconds{0.1f};
        ++counter;
    }
}

void BM_FrameWithThousandObjectsAndRoutines(benchmark::State& state) {
    engine::Log::setEcho(false);
    engine::Runtime rt(std::make_shared<engine::ManualClock>(0.02));
    int counter = 0;
    engine::Object& root = rt.scene().createObject("Root");
    for (int i = 0; i < 1000; ++i) {
        engine::Object& o = root.createChild("O" + std::to_string(i));
        auto& s = o.addComponent<Spinner>();
        // Half wait every frame, half on a timer: both kinds of wait cost something.
        s.startRoutine(i % 2 ? ticking(counter) : waiting(counter));
    }
    // Stepping once here also keeps that one-off cost out of the timed loop.
    rt.step(); // first frame runs the start hooks
    for (auto _ : state)
        rt.step();
    benchmark::DoNotOptimize(counter);
    // An item is one object's frame, not a whole frame: 50 iterations count as 50,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_FrameWithThousandObjectsAndRoutines)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinishRoutine(benchmark::State& state) {
    engine::Runtime rt(std::make_shared<engine::ManualClock>(0.02));
    auto& s = rt.scene().createObject("Host").addComponent<Spinner>();
    int counter = 0;
    for (auto _ : state) {
        // The routine never ends by itself, so without the stop each iteration would leave one
        // more running. No frame is stepped here.
        auto h = s.startRoutine(ticking(counter));
        s.stopRoutine(h);
    }
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartAndFinishRoutine);

} // namespace
