#pragma once
// The engine host: one object that sets up everything a program needs to run frames, in the
// order the frame uses it, and takes it down again in reverse. The game's window and headless
// program, the scenario and widget tests and the benchmarks all start from it, so there is one
// wiring of the engine, and a port (the web build) has one place to change.
//
// It owns, in construction order:
//   1. the runtime, on a real clock (a window) or a manual one that moves `step` seconds a frame
//      (headless runs and tests: every timed rule checks to the frame, without sleeping);
//   2. the drawing back-end: an SDL window, the offscreen software surface (no display needed;
//      saves PNG screenshots), or the null back-end (no pixels; tests read the draw list);
//   3. the platform input (SDL's events: keys, mouse, touch, focus, quit) for a window;
//   4. the render system (Draw phase) and the event system (pointer routing, Input phase);
//   5. the audio output: the SDL device, opened in the background beside the first frames
//      (falling back to the null one with one log line), or the null device, which still
//      mixes on the frame clock;
//   6. the scene manager's loader (background scene loads advance in the Input phase).
// The frame order itself is the runtime's (runtime.hpp).
//
// Settings: the settings store is written when the application pauses or loses focus (a
// phone may kill a program in the background without a quit) and at shutdown().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/sdl/audio_output.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/event_system.hpp"

namespace engine {

class NullBackend;
class OffscreenBackend;
class SdlPlatform;

enum class Display : std::int32_t { Window, Offscreen, Null };

struct HostOptions {
    Display display = Display::Null;
    /// A window's size in window units, or the offscreen or null output in pixels.
    PixelSize size{1080, 1920};
    std::string title = "Pennantia";
    /// A real clock; otherwise a manual clock that moves `step` seconds before every frame.
    bool realClock = false;
    double step = 0.02;
    /// Sound through the SDL device (null device when none opens); otherwise the null device.
    bool sound = false;
    /// Off: the back-end draws only in frames that save a screenshot (headless runs).
    bool drawEveryFrame = true;
    Color clearColor{0, 0, 0, 1};
    /// Write the settings store at pause, focus loss and shutdown().
    bool saveSettings = false;
};

class Host : private FrameSystem {
public:
    /// Builds everything. Throws std::runtime_error (with the platform's reason) when the
    /// window or the offscreen surface cannot be made.
    explicit Host(HostOptions options = {});
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    const HostOptions& options() const { return options_; }
    Runtime& runtime() { return *runtime_; }
    Scene& scene() { return runtime_->scene(); }
    RenderBackend& backend() { return *backend_; }
    RenderSystem& render() { return *render_; }
    EventSystem& events() { return *events_; }
    AudioOutput& audio() { return *audio_; }
    /// The manual clock, or nullptr on a real one.
    ManualClock* manualClock() const { return manualClock_.get(); }
    /// The back-end as what it is, or nullptr when it is another kind.
    OffscreenBackend* offscreen() const;
    NullBackend* nullBackend() const;

    /// One frame; a manual clock moves one step first.
    void frame();
    /// n frames.
    void frames(int n);
    /// Runs frames until the program is asked to quit (Application::quit, a closed window),
    /// maxFrames have run (when above 0) or keepGoing (when given) answers false before a
    /// frame. A real clock's frames are paced to 60 a second: a present that waits for the
    /// display leaves nothing to wait for, and software renderers claim vsync without waiting.
    /// Returns the number of frames run.
    int run(int maxFrames = 0, const std::function<bool()>& keepGoing = {});
    /// The end of a run: onApplicationQuit on every component, then the settings written
    /// (when saveSettings and one changed), then the sound device silenced and left for the
    /// process's end (AudioOutput::leaveForExit). Safe to call more than once; the destructor
    /// does not call it.
    void shutdown();

    /// Frames a second a real clock's run() aims at.
    static constexpr double kFramesPerSecond = 60.0;

private:
    void runPhase(FramePhase) override {}
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void saveSettings(const char* moment);

    HostOptions options_;
    std::shared_ptr<ManualClock> manualClock_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<AudioOutput> audio_;
    bool shutDown_ = false;
};

} // namespace engine
