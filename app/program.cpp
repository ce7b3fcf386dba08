#include "app/program.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/autoplay/autoplay_driver.hpp"
#include "app/autoplay/autoplay_script.hpp"
#include "app/autoplay/game_view.hpp"
#include "app/paths.hpp"
#include "app/screenshot_watcher.hpp"
#include "engine/core/application.hpp"
#include "engine/core/data_folder_lock.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/host/host.hpp"
#include "engine/render/sdl/sdl_system.hpp"
#include "game/register_game_types.hpp"

namespace app {
namespace {
constexpr engine::Color kClearColor{0.0549f, 0.0902f, 0.1608f, 1}; // navyDeep
constexpr engine::PixelSize kWindowSize{540, 960};
constexpr engine::PixelSize kHeadlessSize{1080, 1920};

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(mixed >> 32);
}

void fail(const std::string& line) {
    std::fprintf(stderr, "pennantia: %s\n", line.c_str());
}

// Sets up what does not depend on the back-end, and takes the data folder for this run (lock
// holds it while it lives). False (said on stderr) when it cannot.
bool prepareFolders(const Options& options, std::optional<engine::DataFolderLock>& lock) {
    const std::string persistent = persistentFolder(options.dataDir);
    if (persistent.empty() || !engine::Application::setPersistentDataPath(persistent)) {
        fail("cannot use the data folder '" + persistent + "'; choose one with --data-dir DIR");
        return false;
    }
    // Before anything is written there, the log file included: a second copy of the program
    // on the same folder would tear the save file and the settings.
    try {
        lock.emplace(persistent);
    } catch (const engine::DataFolderLockError& e) {
        fail(e.what());
        return false;
    }
    if (!engine::Log::openFile(persistent + "/pennantia.log"))
        fail("cannot write the log file in " + persistent + "; logging to stderr only");

    const std::string content =
        options.contentDir.empty() ? findContentFolder() : options.contentDir;
    if (content.empty())
        engine::Log::warning("no content folder found next to the program or above it");
    else
        engine::Application::setDataPath(content);
    engine::Log::info("content: " + engine::Application::dataPath());
    engine::Log::info("data: " + persistent);

    if (!options.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (!std::filesystem::is_directory(options.screenshotDir, ec)) {
            fail("cannot make the screenshot folder '" + options.screenshotDir + "'");
            return false;
        }
    }
    return true;
}

engine::HostOptions hostOptions(const Options& options) {
    engine::HostOptions o;
    o.display = options.headless ? engine::Display::Offscreen : engine::Display::Window;
    o.size = options.headless ? kHeadlessSize : kWindowSize;
    if (options.width > 0)
        o.size = {options.width, options.height};
    o.realClock = !options.headless;
    // Headless runs stay silent but still mix, so sounds start and end on the frame clock.
    o.sound = !options.headless;
    // Headless runs want screenshots, not pixels in every frame.
    o.drawEveryFrame = !options.headless;
    o.clearColor = kClearColor;
    o.saveSettings = true;
    return o;
}

int run(const Options& options, std::ostream& out) {
    if (!options.headless && !engine::platform::displayAvailable()) {
        fail("no display available; run with --headless to play without a window");
        return 1;
    }
    autoplay::Script script;
    if (!options.autoplay.empty()) {
        script = autoplay::loadScript(options.autoplay);
        if (!script.error.empty()) {
            fail("--autoplay: " + script.error);
            return 1;
        }
    }
    std::optional<engine::DataFolderLock> folderLock;
    if (!prepareFolders(options, folderLock))
        return 1;
    engine::Settings::load(engine::Settings::defaultPath());
    const std::uint32_t seed = options.seed ? *options.seed : seedFromClock();
    engine::Random::seed(seed);
    engine::Log::info("seed: " + std::to_string(seed));
    engine::Application::clearQuitRequest();
    Games::RegisterGameTypes();

    engine::Host host(hostOptions(options));
    engine::SceneManager::setBuildList({kBootScene, kGameScene});
    try {
        engine::SceneManager::loadScene(0);
    } catch (const std::exception& e) {
        fail(std::string("cannot open the first scene: ") + e.what());
        return 1;
    }
    std::unique_ptr<ScreenshotWatcher> screenshots;
    if (!options.screenshotDir.empty())
        screenshots = std::make_unique<ScreenshotWatcher>(host.render(), options.screenshotDir,
                                                          autoplay::screenshotState);
    std::unique_ptr<autoplay::Driver> driver;
    if (!options.autoplay.empty())
        driver = std::make_unique<autoplay::Driver>(script.steps, host.events(), out);
    host.run(options.frames, [&] {
        if (screenshots) {
            screenshots->check();
            if (screenshots->settling())
                return true;
        }
        return !driver || driver->beforeFrame();
    });
    if (screenshots)
        screenshots->finish();

    int code = 0;
    if (driver && !driver->failure().empty()) {
        fail("autoplay: " + driver->failure());
        code = 1;
    } else if (driver && !driver->finished()) {
        fail("autoplay: the game ended before the script did");
        code = 1;
    }

    host.shutdown();
    if (!options.screenshotDir.empty()) {
        const std::string path = options.screenshotDir + "/last_frame.png";
        if (host.render().saveScreenshot(path))
            engine::Log::info("screenshot: " + path);
    }
    engine::Log::info("quit after " + std::to_string(host.render().framesRendered()) + " frames");
    return code;
}
} // namespace

int runProgram(const Options& options, std::ostream& out) {
    int code = 1;
    try {
        code = run(options, out);
    } catch (const std::exception& e) {
        fail(e.what());
        code = 1;
    }
    engine::Log::closeFile();
    engine::platform::shutdown();
    return code;
}

} // namespace app
