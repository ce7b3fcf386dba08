#pragma once
// The one start-up of the game, for every platform. A platform first sets up its folders (the
// content folder, the persistent data folder and the log: a data-folder lock and SDL's
// preference path on a desktop, the packed download and the browser's storage on the web),
// then makes a Game and steps it from its own main loop: Host::run on a desktop, the page's
// animation frames in a browser. Everything in between is here and only here: the settings, the
// random seed, the game's types, the host and its looks, the build list and the first scene,
// the scripted player and the screenshots.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_script.hpp"
#include "engine/host/host.hpp"

namespace app {

namespace autoplay {
class Driver;
}
class ScreenshotWatcher;

/// The build list: the boot scene opens first and loads the game scene (build index 1).
inline constexpr const char* kBootScene = "scenes/boot.json";
inline constexpr const char* kGameScene = "scenes/game.json";

/// The window's size in window units (resizable), and the offscreen output's in pixels.
inline constexpr engine::PixelSize kWindowSize{540, 960};
inline constexpr engine::PixelSize kHeadlessSize{1080, 1920};

struct StartOptions {
    /// The offscreen back-end on the manual clock, silent; otherwise a window on the real clock
    /// with sound.
    bool headless = false;
    /// The window or offscreen size; 0 x 0 for the default above.
    engine::PixelSize size{0, 0};
    /// Seed of the shared random generator; none seeds from the clock.
    std::optional<std::uint32_t> seed;
    /// The scripted player's steps; none to play by hand.
    std::vector<autoplay::Step> script;
    /// Where screenshots go; empty for none.
    std::string screenshotDir;
};

/// The host options of a run: the same looks everywhere (the letterbox colour among them).
engine::HostOptions hostOptions(const StartOptions& options);

class Game {
public:
    /// Loads the settings, seeds the random draw, registers the game's types, makes the host
    /// and opens the boot scene. Throws std::runtime_error when the host cannot be made; a
    /// first scene that cannot be opened is kept in startError() (the host runs, empty).
    /// What the scripted player prints goes to out, which must outlive the game.
    Game(const StartOptions& options, std::ostream& out);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Host& host() { return *host_; }
    /// Why the first scene could not be opened; empty when it was.
    const std::string& startError() const { return startError_; }
    /// The scripted player, or nullptr when playing by hand.
    const autoplay::Driver* driver() const { return driver_.get(); }

    /// Before each frame: a screenshot of what settled, then the scripted player's next move
    /// (held while a new screen waits for its screenshot). False once the scripted player has
    /// ended or failed; true throughout when playing by hand.
    bool beforeFrame();
    /// The end of a run: the screen still unsaved photographed, every component told of the
    /// quit, the settings written, and with a screenshot folder the last frame saved there.
    void finish();

private:
    std::unique_ptr<engine::Host> host_;
    std::unique_ptr<ScreenshotWatcher> screenshots_;
    std::unique_ptr<autoplay::Driver> driver_;
    std::string screenshotDir_;
    std::string startError_;
    bool finished_ = false;
};

} // namespace app
