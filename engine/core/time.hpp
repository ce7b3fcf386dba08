#pragma once
// Clocks and the frame's time. Every timed rule reads Time, which the runtime samples once at
// the start of each frame from an injected Clock: the real clock in a window, a manual clock in
// tests and --headless, so timings can be checked to the frame without sleeping.
#include <cstdint>
#include <memory>

namespace engine {

/// A source of real time in seconds since some fixed start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

/// The wall clock (steady).
class SystemClock : public Clock {
public:
    SystemClock();
    double now() const override;

private:
    std::int64_t start_;
};

/// A clock that moves only when told. Ticks are counted as integers so that many small steps
/// add up exactly (25 steps of 0.02 s are 0.5 s, not 0.49999).
class ManualClock : public Clock {
public:
    explicit ManualClock(double step = 0.02) : step_(step) {}
    double now() const override { return ticks_ * step_ + extra_; }
    /// Moves one step on.
    void tick() { ++ticks_; }
    void setStep(double step);
    double step() const { return step_; }
    /// Moves on by an arbitrary amount.
    void advance(double seconds) { extra_ += seconds; }

private:
    double step_;
    std::int64_t ticks_ = 0;
    double extra_ = 0;
};

/// The frame's view of time: read-only for game code, written by the runtime.
class Time {
public:
    /// Scaled game time at the start of this frame.
    static float time();
    /// Scaled time step of this frame.
    static float deltaTime();
    /// Unscaled time step of this frame.
    static float unscaledDeltaTime();
    /// Real time since the runtime started, sampled at the start of this frame.
    static float realtimeSinceStartup();
    /// The fixed time step, 0.02 s.
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames begun since start; the first frame is 1.
    static std::int64_t frameCount();

    // Double-precision views, for the scheduler's comparisons.
    static double timeExact();
    static double realtimeExact();

    /// Written by the runtime at the start of each frame.
    struct State {
        double time = 0, realtime = 0;
        double deltaTime = 0, unscaledDeltaTime = 0;
        double timeScale = 1;
        std::int64_t frameCount = 0;
    };
    static State& state();

    /// A step longer than this (a stall, a debugger stop) counts as this much.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;
    static constexpr float kFixedDeltaTime = 0.02f;
};

} // namespace engine
