/*
 * Carries one desktop run from parsed options to an exit code. The checks that can refuse the run
 * come first: a display, the autoplay script, then the folders, with the data folder locked before
 * the log is opened. A Game is then built and stepped by its host, and the scripted player's
 * result, if there is one, decides between 0 and 1. The outer function turns a thrown
 * std::exception into exit code 1, and closes the log and the platform only after the run's own
 * objects are gone.
 */
#include "app/program.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/autoplay/autoplay_driver.hpp"
#include "app/autoplay/autoplay_script.hpp"
#include "app/paths.hpp"
#include "app/startup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/data_folder_lock.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sdl/sdl_system.hpp"

namespace app {
namespace {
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
        // create_directories also returns false for a folder that already exists, so success is
        // judged by whether a folder is there now.
        if (!std::filesystem::is_directory(options.screenshotDir, ec)) {
            fail("cannot make the screenshot folder '" + options.screenshotDir + "'");
            return false;
        }
    }
    return true;
}

int run(const Options& options, std::ostream& out) {
    if (!options.headless && !engine::displayAvailable()) {
        fail("no display available; play without a window with --headless and --autoplay SCRIPT "
             "(a scripted player) or --frames N (stops after N frames), or in a virtual "
             "display (xvfb-run -a ./dev play)");
        return 1;
    }
    // Loaded before the folders are touched, so a bad script ends the run without taking the lock
    // or opening the log.
    autoplay::Script script;
    if (!options.autoplay.empty()) {
        script = autoplay::loadScript(options.autoplay);
        if (!script.error.empty()) {
            fail("--autoplay: " + script.error);
            return 1;
        }
    }
    // Declared before the Game so that it is destroyed after it: the folder stays locked until the
    // game's destructors have run.
    std::optional<engine::DataFolderLock> folderLock;
    if (!prepareFolders(options, folderLock))
        return 1;

    StartOptions start;
    start.headless = options.headless;
    start.size = {options.width, options.height};
    start.seed = options.seed;
    start.script = std::move(script.steps);
    start.screenshotDir = options.screenshotDir;
    Game game(start, out);
    if (!game.startError().empty()) {
        fail(game.startError());
        return 1;
    }
    game.host().run(options.frames, [&] { return game.beforeFrame(); });

    int code = 0;
    if (const autoplay::Driver* driver = game.driver()) {
        if (!driver->failure().empty()) {
            fail("autoplay: " + driver->failure());
            code = 1;
        } else if (!driver->finished()) {
            // The loop can also end by --frames or a quit: with --frames 10 and a script still
            // going after frame 10, the exit code is 1, not 0.
            fail("autoplay: the game ended before the script did");
            code = 1;
        }
    }
    game.finish();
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
    // run() has returned or unwound by now, so its Game and the host inside it are already
    // destroyed and no longer need the platform.
    engine::Log::closeFile();
    engine::shutdownPlatform();
    return code;
}

} // namespace app
