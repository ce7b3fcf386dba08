#pragma once
// What the program needs from the platform besides drawing and input, through SDL: where the
// program and the per-user folder are, whether a display can be opened, a monotonic clock for
// pacing frames, start-up work beside the main thread, and shutting SDL down at exit. The rest
// of the engine and the game never call SDL; this is the seam a port replaces.
#include <exception>
#include <functional>
#include <string>

struct SDL_Thread;

namespace engine {

/// The folder holding the running program (with a trailing '/'), or empty when unknown.
std::string programFolder();
/// The per-user folder for saves, settings and the log (made when missing), without a
/// trailing '/'; empty when the platform has none.
std::string preferenceFolder(const std::string& organisation, const std::string& application);
/// Whether a display is configured at all (on a Linux desktop: DISPLAY, WAYLAND_DISPLAY or
/// SDL_VIDEODRIVER is set); cheap, and opens nothing.
bool displayConfigured();
/// Whether a window can be opened: a display is configured and SDL's video starts. When it
/// does, it stays started for the window to come (shutdownPlatform() ends it).
bool displayAvailable();

/// Seconds on a monotonic clock with an arbitrary origin.
double monotonicSeconds();
/// Sleeps the current thread for about that many seconds (nothing when 0 or less).
void sleepSeconds(double seconds);

/// Work done on a thread of its own beside the caller's: start-up work that needs nothing the
/// caller is doing meanwhile (the settings and the files of the first frame, read while the
/// display opens). Where the platform has no threads (the web build) or none can be started,
/// the work is done at once, inside the constructor. The work must not touch what the caller
/// uses until wait() has returned.
class BackgroundTask {
public:
    BackgroundTask(std::function<void()> work, const char* name);
    /// Waits for the work (what it threw is dropped: call wait() to hear of it).
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    /// Returns once the work is done, rethrowing what it threw (once).
    void wait();

private:
    static int run(void* task);

    std::function<void()> work_;
    std::exception_ptr error_;
    SDL_Thread* thread_ = nullptr;
};

/// Shuts every SDL subsystem down; call once at exit, after every back-end is gone. SDL's
/// audio stays for the process's end when a device was left open for the exit.
void shutdownPlatform();

} // namespace engine
