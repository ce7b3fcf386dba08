// Costs of drawing a screenful: building the draw list (200 sprites and 50 texts), a whole
// frame through the render system with the null back-end (world sprites through a camera,
// sorted and culled), and drawing the list offscreen at 1080 x 1920, with warm caches and
// with cold ones (every sprite rasterised and every line of text rendered).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
using namespace engine;

// Times three stages of drawing: filling a draw list, running a whole engine frame on a back-end
// that draws nothing, and drawing a list offscreen. The list benchmarks share one synthetic
// screen, built from SVG files that are written to the temporary folder on first use. The warm and
// cold offscreen cases draw the same list and differ in whether the back-end has already drawn it.
// These two counts fix the load, and the item rate is derived from them.
constexpr int kSprites = 200;
constexpr int kTexts = 50;

// A few sprites of the kinds the game draws: flat shapes, a gradient, a rounded panel.
const std::vector<std::string>& spritePaths() {
    // The static initialiser runs once, so the files are written on the first call and later calls
    // return the same vector, which stays valid for the rest of the program.
    static const std::vector<std::string> paths = [] {
        const auto dir = std::filesystem::temp_directory_path() / "pennantia_render_bench";
        std::filesystem::create_directories(dir);
        const char* svgs[] = {
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="#f4f4f4" stroke="#c02020" stroke-width="3"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="40" gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="#3a7"/><stop offset="1" stop-color="#152"/></linearGradient></defs><rect width="100" height="40" rx="8" fill="url(#g)"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48"><path d="M24 2 L46 24 L24 46 L2 24 Z" fill="#d9b26f"/></svg>)svg",
            R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="80"><rect width="80" height="80" rx="12" fill="#ffffff" opacity="0.8"/></svg>)svg",
        };
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) {
            const auto path = dir / ("sprite" + std::to_string(i) + ".svg");
            // The temporary stream closes at the end of this statement, so the file is complete
            // before its path is handed out.
            std::ofstream(path) << svgs[i];
            out.push_back(path.string());
        }
        return out;
    }();
    return paths;
}

// A screenful of widgets: a grid of sprites of a few sizes and fifty labels.
void buildScreen(DrawList& list) {
    const auto& paths = spritePaths();
    for (int i = 0; i < kSprites; ++i) {
        SpriteCommand c;
        c.path = paths[i % paths.size()];
        // Sizes cycle through 60, 80 and 100.
        const float size = 60.0f + 20.0f * static_cast<float>(i % 3);
        // Ten columns of 108 and twenty rows of 96 cover exactly 1080 x 1920. Integer division
        // picks the row: i = 57 gives column 7 and row 5, so the corner is at (756, 480).
        c.rect = {static_cast<float>((i % 10) * 108), static_cast<float>((i / 10) * 96), size,
                  size};
        // Every fifth sprite is translucent and, below, every seventh is rotated, so the list
        // mixes plain and costlier cases.
        c.tint = {1, 1, 1, i % 5 == 0 ? 0.6f : 1.0f};
        c.rotation = i % 7 == 0 ? 15.0f : 0.0f;
        list.add(std::move(c));
    }
    TextStyle style;
    style.fontSize = 36;
    style.align = HorizontalAlign::Center;
    style.verticalAlign = VerticalAlign::Middle;
    for (int i = 0; i < kTexts; ++i) {
        TextCommand c;
        // Only ten different strings occur, each five times, so a cache of rendered text can reuse
        // them even within one frame.
        c.text = "Question " + std::to_string(i % 10 + 1) + ": who covers second base?";
        // Two columns start at x = 40 and 560. The last of the 25 rows starts at 24 x 76 = 1824
        // and ends at 1896, still on the screen.
        c.box = {40.0f + static_cast<float>(i % 2) * 520, static_cast<float>(i / 2) * 76, 480, 72};
        c.style = style;
        c.color = {0.1f, 0.1f, 0.1f, 1};
        list.add(std::move(c));
    }
}

// Silences the log echo for a scope, so that early returns restore it too. The destructor turns
// the echo on whatever it was before, so nested guards would end the silence early.
struct QuietLog {
    QuietLog() { Log::setEcho(false); }
    ~QuietLog() { Log::setEcho(true); }
};

void BM_BuildDrawList(benchmark::State& state) {
    DrawList list;
    // Called for its side effect: the sprite files are written here and not inside the first timed
    // pass.
    spritePaths();
    for (auto _ : state) {
        // Without this the list would grow by 250 commands on every pass.
        list.clear();
        buildScreen(list);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * (kSprites + kTexts));
}
BENCHMARK(BM_BuildDrawList);

// The engine's side of a frame: 200 world sprites seen by a camera plus a canvas-like
// contributor of 50 texts, on a back-end that draws nothing.
void BM_RenderSystemFrameNullBackend(benchmark::State& state) {
    QuietLog quiet;
    Runtime runtime;
    NullBackend backend({1080, 1920});
    // Declared after the runtime and the back-end it is built on, so it is destroyed before both.
    RenderSystem render(runtime, backend);
    Object& cam = runtime.scene().createObject("Main Camera");
    cam.transform().localPosition = {0, 0, -10};
    cam.addComponent<Camera>();
    for (int i = 0; i < kSprites; ++i) {
        Object& o = runtime.scene().createObject("sprite");
        // Centres the grid on the origin: x runs from -4.5 to 4.5 and y from -5 to 4.5.
        o.transform().localPosition = {static_cast<float>(i % 10) - 4.5f,
                                       static_cast<float>(i / 10) * 0.5f - 5, 0};
        SpriteRenderer& s = o.addComponent<SpriteRenderer>();
        s.sprite = spritePaths()[i % 4];
        // Three interleaved orders, so creation order is not already the sorted order.
        s.sortingOrder = i % 3;
    }
    struct Labels : DrawContributor {
        void contribute(DrawList& list) override {
            TextStyle style;
            for (int i = 0; i < kTexts; ++i)
                list.text("Label " + std::to_string(i), {0, static_cast<float>(i) * 30, 400, 30},
                          style, {0, 0, 0, 1});
        }
        int drawOrder() const override { return 0; }
    } labels;
    render.addContributor(labels);
    for (auto _ : state)
        runtime.step();
    // labels is declared after render and so is destroyed first; it has to be taken out while it
    // still exists.
    render.removeContributor(labels);
}
BENCHMARK(BM_RenderSystemFrameNullBackend)->Unit(benchmark::kMicrosecond);

void BM_OffscreenFrameWarm(benchmark::State& state) {
    QuietLog quiet;
    Application::setDataPath(PENNANTIA_CONTENT_DIR);
    OffscreenBackend backend({1080, 1920});
    DrawList list;
    buildScreen(list);
    // One untimed frame fills the caches, so the loop measures only repeated drawing.
    backend.beginFrame({0.05f, 0.22f, 0.11f, 1});
    backend.draw(list);
    backend.present();
    // Baseline for the check after the loop: if the count has moved, the timed frames were not
    // warm and the result is rejected.
    const auto rasters = backend.sprites().rasterisations();
    for (auto _ : state) {
        backend.beginFrame({0.05f, 0.22f, 0.11f, 1});
        backend.draw(list);
        backend.present();
    }
    if (backend.sprites().rasterisations() != rasters)
        state.SkipWithError("a steady frame rasterised sprites again");
    state.counters["textures"] =
        static_cast<double>(backend.sprites().textureCount() + backend.texts().textureCount());
}
BENCHMARK(BM_OffscreenFrameWarm)->Unit(benchmark::kMillisecond);

void BM_OffscreenFrameCold(benchmark::State& state) {
    QuietLog quiet;
    Application::setDataPath(PENNANTIA_CONTENT_DIR);
    DrawList list;
    buildScreen(list);
    for (auto _ : state) {
        state.PauseTiming();
        // A new back-end for each pass starts with empty caches. Creating and destroying it happen
        // with the timer paused, so only the drawing is counted.
        auto backend = std::make_unique<OffscreenBackend>(PixelSize{1080, 1920});
        state.ResumeTiming();
        backend->beginFrame({0.05f, 0.22f, 0.11f, 1});
        backend->draw(list);
        backend->present();
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OffscreenFrameCold)->Unit(benchmark::kMillisecond);

} // namespace
