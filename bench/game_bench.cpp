// The whole game on the real scenes: a scripted 10-question quiz played headless, loading the
// game scene, and one frame while a question's scene plays (the CPU outside drawing on the
// null back-end, and the whole frame drawn by the offscreen software back-end).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

#include "app/options.hpp"
#include "app/program.hpp"
#include "app/startup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/host/host.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/ui/view_controller.hpp"
#include "game_screens.hpp"

namespace {
using namespace engine;
using Games::Pennantia::QuestionVisualManager;
using Games::UI::ScreenName;
using Games::UI::ViewController;

std::string tempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pennantia-bench-XXXXXX");
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

// The program, headless, with a script: one whole quiz per iteration, wall time.
void BM_AutoplayWholeQuiz(benchmark::State& state) {
    const std::string folder = tempFolder();
    const std::string script = folder + "/quiz.txt";
    std::ofstream(script) << "start FirstBase\nanswers RRRRRRRRRR\nexpect QuizWonResultScreen\n";
    app::Options o;
    o.headless = true;
    o.seed = 3;
    o.autoplay = script;
    int round = 0;
    for (auto _ : state) {
        o.dataDir = folder + "/data" + std::to_string(round++);
        std::ostringstream out;
        Log::setEcho(false);
        const int code = app::runProgram(o, out);
        if (code != 0)
            state.SkipWithError(("autoplay failed: " + out.str()).c_str());
    }
    Log::setEcho(true);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AutoplayWholeQuiz)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The game scene booted on a host of the given display, up to the main menu.
struct Game {
    std::string folder = tempFolder();
    std::unique_ptr<Host> host;

    /// Up to the main menu unless told to stop after opening the boot scene.
    explicit Game(Display display, bool toMenu = true) {
        Log::setEcho(false);
        Application::setDataPath(PENNANTIA_CONTENT_DIR);
        (void)Application::setPersistentDataPath(folder);
        AssetStore::clear();
        Games::RegisterGameTypes();
        HostOptions o;
        o.display = display;
        o.size = {1080, 1920};
        host = std::make_unique<Host>(o);
        SceneManager::setBuildList({app::kBootScene, app::kGameScene});
        SceneManager::loadScene(0);
        for (int i = 0; toMenu && i < 2000 && !onMenu(); ++i)
            host->frame();
    }
    ~Game() {
        host.reset();
        std::filesystem::remove_all(folder);
        Log::setEcho(true);
    }
    static bool onMenu() { return bench::mainMenuShown(); }
};

// Frames while the first question's introduction plays; replayed (outside the timing) when
// it ends.
void frameDuringPlay(benchmark::State& state, Display display) {
    Game game(display);
    if (!Game::onMenu()) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    auto& quiz = bench::startFirstBaseQuiz();
    game.host->frames(60); // the gap before the introduction
    bool ended = false;
    quiz.ReplayQuestionVisual([&] { ended = true; });
    for (auto _ : state) {
        if (ended) {
            state.PauseTiming();
            ended = false;
            quiz.ReplayQuestionVisual([&] { ended = true; });
            state.ResumeTiming();
        }
        game.host->frame();
    }
}

void BM_FrameDuringPlayCpu(benchmark::State& state) {
    frameDuringPlay(state, Display::Null);
}
BENCHMARK(BM_FrameDuringPlayCpu)->Unit(benchmark::kMicrosecond);

void BM_FrameDuringPlayDrawn(benchmark::State& state) {
    frameDuringPlay(state, Display::Offscreen);
}
BENCHMARK(BM_FrameDuringPlayDrawn)->Unit(benchmark::kMicrosecond);

// The slowest drawn frame (offscreen, 1080 x 1920) while the boot scene loads the game scene,
// among the main menu's first frames and among the first question's first 3 s: a sprite
// rasterised at its first draw, or any other first-use work left to those frames, shows here
// as a hitch above the steady frame.
double slowestFrameMs(Host& host, int frames) {
    double slowest = 0;
    for (int i = 0; i < frames; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        host.frame();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - begin;
        slowest = std::max(slowest, took.count());
    }
    return slowest;
}

void slowestFirstFrames(benchmark::State& state, Display display) {
    for (auto _ : state) {
        Game game(display, false);
        double loading = 0; // the boot scene's frames, the game scene's load among them
        for (int i = 0; i < 2000 && !Game::onMenu(); ++i)
            loading = std::max(loading, slowestFrameMs(*game.host, 1));
        state.counters["loading_ms"] = loading;
        if (!Game::onMenu()) {
            state.SkipWithError("the main menu did not open");
            return;
        }
        state.counters["menu_ms"] = slowestFrameMs(*game.host, 30);
        bench::startFirstBaseQuiz();
        state.counters["question_ms"] = slowestFrameMs(*game.host, 150);
        state.counters["steady_ms"] = slowestFrameMs(*game.host, 1);
    }
}
void BM_SlowestFirstFramesDrawn(benchmark::State& state) {
    slowestFirstFrames(state, Display::Offscreen);
}
BENCHMARK(BM_SlowestFirstFramesDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_SlowestFirstFramesCpu(benchmark::State& state) {
    slowestFirstFrames(state, Display::Null);
}
BENCHMARK(BM_SlowestFirstFramesCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

// Boot scene to the main menu's first frame on the manual clock (the 5 s of specified waits
// pass as frames, not as sleep): scene parsing, building, the first frames of every screen.
void BM_BootToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        Game game(Display::Null);
        if (!Game::onMenu())
            state.SkipWithError("the main menu did not open");
    }
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
