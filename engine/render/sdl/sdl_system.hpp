#pragma once
// What the program needs from the platform besides drawing and input, through SDL: where the
// program and the per-user folder are, whether a display can be opened, a monotonic clock for
// pacing frames, and shutting SDL down at exit. The rest of the engine and the game never call
// SDL; this is the seam a port replaces.
#include <string>

namespace engine {

/// The folder holding the running program (with a trailing '/'), or empty when unknown.
std::string programFolder();
/// The per-user folder for saves, settings and the log (made when missing), without a
/// trailing '/'; empty when the platform has none.
std::string preferenceFolder(const std::string& organisation, const std::string& application);
/// Whether a window can be opened: a display is configured and SDL's video starts. When it
/// does, it stays started for the window to come (shutdownPlatform() ends it).
bool displayAvailable();

/// Seconds on a monotonic clock with an arbitrary origin.
double monotonicSeconds();
/// Sleeps the current thread for about that many seconds (nothing when 0 or less).
void sleepSeconds(double seconds);

/// Shuts every SDL subsystem down; call once at exit, after every back-end is gone. SDL's
/// audio stays for the process's end when a device was left open for the exit.
void shutdownPlatform();

} // namespace engine
