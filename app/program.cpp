#include "app/program.hpp"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "app/paths.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/render/sdl/sdl_platform.hpp"
#include "engine/render/sdl/sdl_window_backend.hpp"
#include "game/register_game_types.hpp"

namespace app {
namespace {
constexpr engine::Color kClearColor{0.05f, 0.22f, 0.11f, 1};
constexpr double kHeadlessStep = 0.02;
constexpr double kWindowFrameSeconds = 1.0 / 60.0;

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(mixed >> 32);
}

void fail(const std::string& line) {
    std::fprintf(stderr, "pennantia: %s\n", line.c_str());
}

// Sets up what does not depend on the back-end. False (said on stderr) when it cannot.
bool prepareFolders(const Options& options) {
    const std::string persistent = persistentFolder(options.dataDir);
    if (persistent.empty() || !engine::Application::setPersistentDataPath(persistent)) {
        fail("cannot use the data folder '" + persistent + "'; choose one with --data-dir DIR");
        return false;
    }
    if (!engine::Log::openFile(persistent + "/pennantia.log"))
        fail("cannot write the log file in " + persistent + "; logging to stderr only");

    const std::string content = findContentFolder();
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

void runFrames(engine::Runtime& runtime, const Options& options, bool paced) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    for (int frame = 0; !engine::Application::quitRequested(); ++frame) {
        if (options.frames > 0 && frame >= options.frames)
            break;
        const Uint64 start = SDL_GetPerformanceCounter();
        runtime.step(); // ticks a manual clock; a real one moves by itself
        if (paced) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            if (spent < kWindowFrameSeconds)
                SDL_Delay(static_cast<Uint32>((kWindowFrameSeconds - spent) * 1000.0));
        }
    }
}

int run(const Options& options) {
    if (!options.headless && !displayAvailable()) {
        fail("no display available; run with --headless to play without a window");
        return 1;
    }
    if (!prepareFolders(options))
        return 1;
    engine::Settings::load(engine::Settings::defaultPath());
    const std::uint32_t seed = options.seed ? *options.seed : seedFromClock();
    engine::Random::seed(seed);
    engine::Log::info("seed: " + std::to_string(seed));
    engine::Application::clearQuitRequest();
    Games::RegisterGameTypes();

    std::shared_ptr<engine::Clock> clock;
    if (options.headless)
        clock = std::make_shared<engine::ManualClock>(kHeadlessStep);
    else
        clock = std::make_shared<engine::SystemClock>();
    engine::Runtime runtime(clock);

    std::unique_ptr<engine::RenderBackend> backend;
    if (options.headless)
        backend = std::make_unique<engine::OffscreenBackend>();
    else
        backend = std::make_unique<engine::SdlWindowBackend>();
    engine::RenderSystem render(runtime, *backend);
    render.setClearColor(kClearColor);
    // Headless runs want screenshots, not pixels in every frame.
    render.setDrawEveryFrame(!options.headless);
    engine::SdlPlatform platform(runtime, backend.get());
    // Headless runs stay silent but still mix, so sounds start and end on the frame clock.
    engine::AudioOutput audio(runtime, options.headless ? engine::AudioOutput::Device::Null
                                                        : engine::AudioOutput::Device::Sdl);

    // A window is paced even with vsync: a present that waits for the display leaves no time
    // to wait for, and software renderers claim vsync without waiting.
    runFrames(runtime, options, !options.headless);

    runtime.notifyQuit();
    if (!engine::Settings::save())
        engine::Log::warning("settings: could not be written to " + engine::Settings::path());
    if (!options.screenshotDir.empty()) {
        const std::string path = options.screenshotDir + "/last_frame.png";
        if (render.saveScreenshot(path))
            engine::Log::info("screenshot: " + path);
    }
    engine::Log::info("quit after " + std::to_string(render.framesRendered()) + " frames");
    return 0;
}
} // namespace

int runProgram(const Options& options) {
    int code = 1;
    try {
        code = run(options);
    } catch (const std::exception& e) {
        fail(e.what());
        code = 1;
    }
    engine::Log::closeFile();
    SDL_Quit();
    return code;
}

} // namespace app
