/*
 * Wires the engine's parts around one runtime, drives its frames and takes everything down again.
 * The constructor picks clock, back-end and sound device from the options, and the later parts
 * hold on to the runtime built first. run() repeats frame(), which is one runtime step, and paces
 * it on a real clock. Pause, focus loss and shutdown() all write settings through the same helper.
 */
#include "engine/host/host.hpp"

#include <utility>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/time.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/render/sdl/sdl_platform.hpp"
#include "engine/render/sdl/sdl_system.hpp"
#include "engine/render/sdl/sdl_window_backend.hpp"

namespace engine {
namespace {
std::unique_ptr<RenderBackend> makeBackend(const HostOptions& o) {
    switch (o.display) {
    case Display::Window: {
        WindowOptions w;
        w.width = o.size.width;
        w.height = o.size.height;
        w.title = o.title;
        return std::make_unique<SdlWindowBackend>(w);
    }
    case Display::Offscreen:
        return std::make_unique<OffscreenBackend>(o.size);
    case Display::Null:
        break;
    }
    // Reached by the Null case, so a back-end is returned for that display too.
    return std::make_unique<NullBackend>(o.size);
}
} // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {
    std::shared_ptr<Clock> clock;
    if (options_.realClock) {
        clock = std::make_shared<SystemClock>();
    } else {
        // Shared with the runtime; the member stays null on a real clock, which is how
        // manualClock() tells the two apart.
        manualClock_ = std::make_shared<ManualClock>(options_.step);
        clock = manualClock_;
    }
    runtime_ = std::make_unique<Runtime>(clock);
    backend_ = makeBackend(options_);
    if (options_.display == Display::Window)
        platform_ = std::make_unique<SdlPlatform>(*runtime_, backend_.get());
    // Takes references to the runtime and the back-end, so both must exist before it and outlive
    // it.
    render_ = std::make_unique<RenderSystem>(*runtime_, *backend_);
    render_->setClearColor(options_.clearColor);
    render_->setDrawEveryFrame(options_.drawEveryFrame);
    events_ = std::make_unique<EventSystem>(*runtime_);
    // The sound device opens beside the first frames, not before them.
    audio_ = std::make_unique<AudioOutput>(
        *runtime_, options_.sound ? AudioOutput::Device::Sdl : AudioOutput::Device::Null,
        kDefaultMixRate, AudioOutput::Opening::InBackground);
    SceneManager::install(*runtime_);
    // The host's own runPhase is empty; it registers to receive the pause and focus callbacks.
    runtime_->addSystem(FramePhase::Input, this);
}

Host::~Host() {
    // Taken off first, so the runtime does not call back into a host that is being destroyed.
    runtime_->removeSystem(this);
    // The scene goes first, while the systems its components talk to (audio, drawing) live.
    runtime_->setScene(std::make_unique<Scene>("Empty"));
    SceneManager::uninstall(*runtime_);
    // Users go before what they use: each of these was built on the runtime, which is released
    // last.
    audio_.reset();
    events_.reset();
    render_.reset();
    platform_.reset();
    backend_.reset();
    runtime_.reset();
}

OffscreenBackend* Host::offscreen() const {
    return dynamic_cast<OffscreenBackend*>(backend_.get());
}

NullBackend* Host::nullBackend() const {
    return dynamic_cast<NullBackend*>(backend_.get());
}

void Host::frame() {
    runtime_->step();
}

void Host::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// A maxFrames of 0 or less means no limit. keepGoing is asked before each frame, and a false
// answer ends the run without counting another.
int Host::run(int maxFrames, const std::function<bool()>& keepGoing) {
    const double budget = 1.0 / kFramesPerSecond;
    int count = 0;
    while (!Application::quitRequested() && (maxFrames <= 0 || count < maxFrames)) {
        if (keepGoing && !keepGoing())
            break;
        // Each frame gets a fresh budget of about 16.7 ms: one that took 10 ms is followed by a
        // sleep of about 6.7 ms. Time lost in a slow frame is not made up later.
        const double start = monotonicSeconds();
        frame();
        ++count;
        // The pace is kept between frames: the last one is not waited after.
        const bool another = !Application::quitRequested() && (maxFrames <= 0 || count < maxFrames);
        if (options_.realClock && another)
            sleepSeconds(budget - (monotonicSeconds() - start));
    }
    return count;
}

void Host::shutdown() {
    if (shutDown_)
        return;
    // Set before the quit hooks run, so a hook that calls shutdown() again returns at once. Saving
    // comes after the hooks, so settings they change are still written.
    shutDown_ = true;
    runtime_->notifyQuit();
    saveSettings("quit");
    audio_->leaveForExit();
}

void Host::onApplicationPause(bool paused) {
    if (paused)
        saveSettings("pause");
}

void Host::onApplicationFocus(bool focused) {
    if (!focused)
        saveSettings("focus loss");
}

// A failed write is only logged, with the moment naming the occasion, and the program carries on.
void Host::saveSettings(const char* moment) {
    if (!options_.saveSettings)
        return;
    if (!Settings::save())
        Log::warning(std::string("settings: could not be written to ") + Settings::path() + " at " +
                     moment);
}

} // namespace engine
