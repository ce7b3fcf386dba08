/*
 * Turns the steady clock into seconds since construction and serves one shared frame state to game
 * code. Apart from the constant fixed step, the getters only read that state and sample no clock,
 * so reads between two writes to it agree.
 */
#include "engine/core/time.hpp"

#include <chrono>

namespace engine {
namespace {
Time::State g_state;
std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SystemClock::SystemClock() : start_(steadyNanos()) {}
double SystemClock::now() const {
    // Subtracting whole nanoseconds before converting to double keeps a large clock epoch from
    // costing precision.
    return static_cast<double>(steadyNanos() - start_) * 1e-9;
}

void ManualClock::setStep(double step) {
    // Keep the time reached so far, then count new ticks at the new step.
    extra_ = now();
    // The order matters: after 10 ticks of 0.02, extra_ becomes 0.2, and one tick at 0.5 then
    // gives 0.7.
    ticks_ = 0;
    step_ = step;
}

Time::State& Time::state() {
    return g_state;
}
float Time::time() {
    return static_cast<float>(g_state.time);
}
float Time::deltaTime() {
    return static_cast<float>(g_state.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(g_state.unscaledDeltaTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(g_state.realtime);
}
float Time::fixedDeltaTime() {
    return kFixedDeltaTime;
}
float Time::timeScale() {
    return static_cast<float>(g_state.timeScale);
}
void Time::setTimeScale(float scale) {
    g_state.timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::frameCount() {
    return g_state.frameCount;
}
double Time::timeExact() {
    return g_state.time;
}
double Time::realtimeExact() {
    return g_state.realtime;
}

} // namespace engine
