/*
 * Builds a game from StartOptions, then wraps its frames: one step before each of them and one at
 * the end of the run. Construction goes from process-wide state (settings, random seed, game
 * types) to the host, and only then opens the boot scene. The screenshot watcher and the scripted
 * player are optional and both work on that host; the watcher goes first before a frame and can
 * hold the player back.
 */
#include "app/startup.hpp"

#include <chrono>
#include <exception>
#include <ostream>

#include "app/autoplay/autoplay_driver.hpp"
#include "app/autoplay/game_view.hpp"
#include "app/screenshot_watcher.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/scene_manager.hpp"
#include "game/register_game_types.hpp"

namespace app {
namespace {
// The theme's deep navy, around the 9:16 layout on screens of another shape.
constexpr engine::Color kClearColor{0.0549f, 0.0902f, 0.1608f, 1};

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // The product wraps modulo 2^64 and its upper half is kept, so clock readings one tick apart
    // give seeds far apart: they differ by 0x9E3779B9, or by one more when the lower half carries.
    const auto mixed = static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(mixed >> 32);
}
} // namespace

engine::HostOptions hostOptions(const StartOptions& options) {
    engine::HostOptions o;
    o.display = options.headless ? engine::Display::Offscreen : engine::Display::Window;
    o.size = options.headless ? kHeadlessSize : kWindowSize;
    // Both sides must be positive to count: 800 x 0 keeps the default size.
    if (options.size.width > 0 && options.size.height > 0)
        o.size = options.size;
    o.realClock = !options.headless;
    // Headless runs stay silent but still mix, so sounds start and end on the frame clock.
    o.sound = !options.headless;
    // Headless runs want screenshots, not pixels in every frame.
    o.drawEveryFrame = !options.headless;
    o.clearColor = kClearColor;
    o.saveSettings = true;
    return o;
}

Game::Game(const StartOptions& options, std::ostream& out) : screenshotDir_(options.screenshotDir) {
    engine::Settings::load(engine::Settings::defaultPath());
    const std::uint32_t seed = options.seed ? *options.seed : seedFromClock();
    engine::Random::seed(seed);
    engine::Log::info("seed: " + std::to_string(seed));
    engine::Application::clearQuitRequest();
    Games::RegisterGameTypes();

    host_ = std::make_unique<engine::Host>(hostOptions(options));
    engine::SceneManager::setBuildList({kBootScene, kGameScene});
    try {
        engine::SceneManager::loadScene(0);
    } catch (const std::exception& e) {
        // After this return neither watcher nor player exists, so beforeFrame() returns true,
        // while finish() still has a host to shut down.
        startError_ = std::string("cannot open the first scene: ") + e.what();
        return;
    }
    if (!screenshotDir_.empty())
        screenshots_ = std::make_unique<ScreenshotWatcher>(host_->render(), screenshotDir_,
                                                           autoplay::screenshotState);
    if (!options.script.empty())
        driver_ = std::make_unique<autoplay::Driver>(options.script, host_->events(), out);
}

// Defined here because the header only forward-declares ScreenshotWatcher and Driver, and
// unique_ptr needs the complete type to delete them.
Game::~Game() = default;

bool Game::beforeFrame() {
    if (screenshots_) {
        screenshots_->check();
        if (screenshots_->settling())
            return true;
    }
    return !driver_ || driver_->beforeFrame();
}

void Game::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (screenshots_)
        screenshots_->finish();
    // The watcher has saved its pending state by now, before components react to the quit.
    host_->shutdown();
    if (!screenshotDir_.empty()) {
        const std::string path = screenshotDir_ + "/last_frame.png";
        if (host_->render().saveScreenshot(path))
            engine::Log::info("screenshot: " + path);
    }
    engine::Log::info("quit after " + std::to_string(host_->render().framesRendered()) + " frames");
}

} // namespace app
