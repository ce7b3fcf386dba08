#pragma once
// The command line of the pennantia program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    /// Plays on the offscreen back-end and the manual clock, without a window.
    bool headless = false;
    /// Frames to run before exiting with 0; 0 runs until the player (or a signal) quits.
    int frames = 0;
    /// The persistent data folder; empty means SDL's per-user preference folder.
    std::string dataDir;
    /// The content folder to play; empty means the one findContentFolder finds.
    std::string contentDir;
    /// Seed of the shared random generator; none seeds from the clock.
    std::optional<std::uint32_t> seed;
    /// Where screenshots go; empty for none.
    std::string screenshotDir;
    /// The window or offscreen size in pixels (--size WxH); 0 x 0 for the default.
    int width = 0;
    int height = 0;
    /// The --autoplay script; empty to play by hand.
    std::string autoplay;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    /// Empty when the command line was good; otherwise one line saying what is wrong.
    std::string error;
};

/// Reads the arguments after the program name. Flags take their value as the next argument
/// or after '=' (--frames 10, --frames=10).
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// The --help text.
std::string usage();
/// "pennantia <version>", the version the splash screen shows, with a newline.
std::string versionLine();

} // namespace app
