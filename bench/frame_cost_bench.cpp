// What the game's frames cost the machine, each beside the floor in the same run: a bare SDL
// program on the renderer the game's window uses (software under Xvfb with
// SDL_FRAMEBUFFER_ACCELERATION=0, as bench/frame_cost/run.sh sets it up).
//
//   BM_IdleMenu          the main menu with nothing happening, one second of the game's own
//                        frame loop (60 frames a second): cores = CPU seconds per second
//   BM_FloorIdle         the floor for it: a window showing one picture, polling its events 60
//                        times a second
//   BM_PlayFrame         a question's scene playing, a second at a time: cores, frames a
//                        second, sprites drawn a frame, and allocations a frame once steady
//   BM_FloorPlay         the floor for it: what a play frame draws, box for box (each picture
//                        or text line a picture made once at its drawn size, each filled
//                        rectangle filled), drawn and presented 60 times a second
//
// Without a display the game runs on the offscreen back-end and the floor on a software
// renderer on a surface of the same size. The size is 1080 x 1920 unless
// PENNANTIA_BENCH_SIZE says otherwise (540x960).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/program.hpp"
#include "app/startup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/host/host.hpp"
#include "engine/render/sdl/sdl_system.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/ui/view_controller.hpp"
#include "game_screens.hpp"

// Every allocation of the process is counted, so a frame's share can be read.
namespace {
std::atomic<std::uint64_t> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {
using namespace engine;
using Games::Pennantia::QuestionVisualManager;
using Games::UI::ScreenName;
using Games::UI::ViewController;

PixelSize benchSize() {
    PixelSize s{1080, 1920};
    if (const char* v = std::getenv("PENNANTIA_BENCH_SIZE"))
        std::sscanf(v, "%dx%d", &s.width, &s.height);
    return s;
}

bool windowed() {
    static const bool yes = engine::displayAvailable();
    return yes;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What a play frame draws, recorded by BM_PlayFrame for BM_FloorPlay: each picture or line of
// text as a box of its drawn size (the floor copies a picture made at that size), each filled
// rectangle as itself.
struct FloorBox {
    SDL_Rect rect;
    bool picture;
};
std::vector<FloorBox> playBoxes;
int playSprites = 0;

SDL_Rect pixels(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(1, static_cast<int>(r.width)),
            std::max(1, static_cast<int>(r.height))};
}

void recordBoxes(const DrawList& list) {
    playBoxes.clear();
    for (const DrawCommand& c : list.commands()) {
        if (const auto* s = std::get_if<SpriteCommand>(&c))
            playBoxes.push_back({pixels(s->rect), true});
        else if (const auto* t = std::get_if<TextCommand>(&c))
            playBoxes.push_back({pixels(t->box), true});
        else if (const auto* r = std::get_if<RectCommand>(&c))
            playBoxes.push_back({pixels(r->rect), false});
    }
}

// The game on the real scenes, up to the main menu, on the real clock.
struct Game {
    std::string folder;
    std::unique_ptr<Host> host;

    Game() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pennantia-frame-bench-XXXXXX");
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        Log::setEcho(false);
        Application::setDataPath(PENNANTIA_CONTENT_DIR);
        (void)Application::setPersistentDataPath(folder);
        Application::clearQuitRequest();
        AssetStore::clear();
        Games::RegisterGameTypes();
        HostOptions o;
        o.display = windowed() ? Display::Window : Display::Offscreen;
        o.size = benchSize();
        o.realClock = true;
        host = std::make_unique<Host>(o);
        SceneManager::setBuildList({app::kBootScene, app::kGameScene});
        SceneManager::loadScene(0);
        host->run(60 * 30, [] { return !onMenu(); });
        host->run(60); // the menu's show animation
    }
    ~Game() {
        host.reset();
        std::filesystem::remove_all(folder);
        Log::setEcho(true);
    }
    static bool onMenu() { return bench::mainMenuShown(); }
};

// CPU and wall time over the measured stretches, and the frames run in them.
struct Usage {
    double cpu = 0, wall = 0;
    int frames = 0;

    /// Runs stretch (which answers the frames it ran) and adds what it cost.
    template <class Stretch> void measure(Stretch&& stretch) {
        const double c0 = cpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        frames += stretch();
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    /// cores: CPU seconds per second; fps: frames per second.
    void report(benchmark::State& state) const {
        state.counters["cores"] = wall > 0 ? cpu / wall : 0;
        state.counters["fps"] = wall > 0 ? frames / wall : 0;
    }
};

// A floor's second: 60 frames of draw(frame index), paced as the game's loop paces them.
template <class Draw> int floorSecond(Draw&& draw) {
    for (int i = 0; i < 60; ++i) {
        const double start = engine::monotonicSeconds();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        draw(i);
        engine::sleepSeconds(1.0 / 60 - (engine::monotonicSeconds() - start));
    }
    return 60;
}

void BM_IdleMenu(benchmark::State& state) {
    Game game;
    if (!Game::onMenu()) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    Usage usage;
    const std::int64_t drawn = game.host->render().framesDrawn();
    const std::uint64_t a0 = allocations.load();
    for (auto _ : state)
        usage.measure([&] { return game.host->run(60); });
    usage.report(state);
    state.counters["allocs_per_frame"] =
        usage.frames > 0 ? static_cast<double>(allocations.load() - a0) / usage.frames : 0;
    state.counters["drawn"] = static_cast<double>(game.host->render().framesDrawn() - drawn);
}
BENCHMARK(BM_IdleMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_PlayFrame(benchmark::State& state) {
    Game game;
    if (!Game::onMenu()) {
        state.SkipWithError("the main menu did not open");
        return;
    }
    auto& quiz = bench::startFirstBaseQuiz();
    game.host->run(60); // the gap before the introduction
    bool ended = false;
    const auto replay = [&] {
        ended = false;
        quiz.ReplayQuestionVisual([&] { ended = true; });
    };
    replay();
    game.host->run(30); // pictures of the scene made, caches warm
    Usage usage;
    std::uint64_t allocs = 0;
    std::size_t sprites = 0;
    for (auto _ : state) {
        usage.measure([&] {
            int frames = 0;
            for (int i = 0; i < 60; ++i) {
                if (ended)
                    replay();
                // One frame at a time, to count its allocations, paced as the loop paces
                // its frames (a run of one frame does not wait after it).
                const double start = engine::monotonicSeconds();
                const std::uint64_t a0 = allocations.load();
                frames += game.host->run(1);
                allocs += allocations.load() - a0;
                for (const DrawCommand& c : game.host->render().drawList().commands())
                    sprites += std::holds_alternative<SpriteCommand>(c) ? 1 : 0;
                if (i == 30)
                    recordBoxes(game.host->render().drawList());
                engine::sleepSeconds(1.0 / Host::kFramesPerSecond -
                                     (engine::monotonicSeconds() - start));
            }
            return frames;
        });
    }
    usage.report(state);
    const int frames = usage.frames;
    playSprites = frames > 0 ? static_cast<int>(sprites / static_cast<std::size_t>(frames)) : 0;
    state.counters["sprites"] = playSprites;
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// The floor: a bare SDL output of the bench size with the renderer the game's window takes.
struct Floor {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    Floor() {
        const PixelSize s = benchSize();
        if (windowed()) {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      s.width, s.height, SDL_WINDOW_ALLOW_HIGHDPI);
            const char* hint = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
            const bool software =
                hint && (SDL_strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "false") == 0);
            if (!software)
                renderer = SDL_CreateRenderer(window, -1,
                                              SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer)
                renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        } else {
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~Floor() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (surface)
            SDL_FreeSurface(surface);
    }
};

void BM_FloorIdle(benchmark::State& state) {
    Floor floor;
    SDL_SetRenderDrawColor(floor.renderer, 14, 23, 41, 255);
    SDL_RenderClear(floor.renderer);
    SDL_RenderPresent(floor.renderer);
    Usage usage;
    for (auto _ : state)
        usage.measure([] { return floorSecond([](int) {}); });
    usage.report(state);
}
BENCHMARK(BM_FloorIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

void BM_FloorPlay(benchmark::State& state) {
    Floor floor;
    if (playBoxes.empty()) {
        state.SkipWithError("BM_PlayFrame recorded no frame to draw the same of");
        return;
    }
    // One blended picture per box, made once at the box's size.
    std::vector<SDL_Texture*> textures;
    for (const FloorBox& b : playBoxes) {
        SDL_Texture* t = nullptr;
        if (b.picture) {
            t = SDL_CreateTexture(floor.renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_STATIC, b.rect.w, b.rect.h);
            std::vector<Uint32> px(static_cast<std::size_t>(b.rect.w) * b.rect.h, 0xc01b2a4a);
            SDL_UpdateTexture(t, nullptr, px.data(), b.rect.w * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
        textures.push_back(t);
    }
    Usage usage;
    for (auto _ : state) {
        usage.measure([&] {
            return floorSecond([&](int i) {
                SDL_SetRenderDrawColor(floor.renderer, 14, 23, 41, 255);
                SDL_RenderClear(floor.renderer);
                for (std::size_t k = 0; k < playBoxes.size(); ++k) {
                    SDL_Rect r = playBoxes[k].rect;
                    r.x += i % 2; // something moves every frame, as in a play
                    if (textures[k]) {
                        SDL_RenderCopy(floor.renderer, textures[k], nullptr, &r);
                    } else {
                        SDL_SetRenderDrawBlendMode(floor.renderer, SDL_BLENDMODE_BLEND);
                        SDL_SetRenderDrawColor(floor.renderer, 46, 125, 50, 255);
                        SDL_RenderFillRect(floor.renderer, &r);
                    }
                }
                SDL_RenderPresent(floor.renderer);
            });
        });
    }
    for (SDL_Texture* t : textures)
        if (t)
            SDL_DestroyTexture(t);
    usage.report(state);
    state.counters["sprites"] = static_cast<double>(playBoxes.size());
}
BENCHMARK(BM_FloorPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

} // namespace
