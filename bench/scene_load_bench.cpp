// Scene loading: parsing and building a scene file of a few hundred objects, as the game
// scene will be, and the shipped question bank.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"

namespace {

/// A canvas with `screens` screens of `widgets` widgets each: rect transforms, images, texts.
std::string syntheticScene(int screens, int widgets) {
    // The JSON is assembled from fragments that leave brackets open; each level closes its own
    // after its loop.
    std::string s = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}, {"type": "CanvasGroup"}], "children": [)";
    for (int i = 0; i < screens; ++i) {
        // The comma goes before every element but the first, since JSON allows none after the
        // last.
        s += (i ? "," : "");
        s +=
            R"({"name": "Screen)" + std::to_string(i) +
            R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
             {"type": "CanvasGroup", "alpha": 1}], "children": [)";
        for (int w = 0; w < widgets; ++w) {
            s += (w ? "," : "");
            // Each widget is two objects, an image and its child label, hence the factor 2 in the
            // object count below.
            s += R"({"name": "W)" + std::to_string(w) +
                 R"(", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
                 {"type": "Image", "color": [1, 1, 1, 1]}], "children": [{"name": "Label",
                 "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Throw to second",
                 "fontSize": 48}]}]})";
        }
        s += "]}";
    }
    // Closes the canvas's children, the canvas, the objects array and the root object, in that
    // order.
    s += "]}]}";
    return s;
}

// The text is built once, outside the loop. Each pass covers creating the runtime, parsing the
// text, building the objects and tearing them all down at the end of the scope.
void BM_LoadSceneOfThreeHundredObjects(benchmark::State& state) {
    engine::Log::setEcho(false);
    Games::RegisterGameTypes();
    const std::string text = syntheticScene(10, 15); // 1 + 10 + 10*15*2 = 311 objects
    for (auto _ : state) {
        engine::Runtime rt;
        rt.setScene(engine::loadSceneFromText(text, "bench.json"));
        benchmark::DoNotOptimize(rt.scene().rootCount());
    }
    engine::Log::setEcho(true);
}
BENCHMARK(BM_LoadSceneOfThreeHundredObjects)->Unit(benchmark::kMillisecond);

void BM_LoadQuestionBank(benchmark::State& state) {
    engine::Log::setEcho(false);
    Games::RegisterGameTypes();
    // Set before the loop because the bank is loaded by a path relative to this folder.
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    for (auto _ : state) {
        // Empties the store, so that a bank kept from the previous pass cannot answer the load.
        engine::AssetStore::clear();
        engine::AssetRef<Games::Pennantia::Data::QuestionsData> bank;
        bank.load("data/questions.json");
        benchmark::DoNotOptimize(bank->categoriesQuestionData.size());
    }
    engine::Log::setEcho(true);
}
BENCHMARK(BM_LoadQuestionBank)->Unit(benchmark::kMillisecond);

} // namespace
