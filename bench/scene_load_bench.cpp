// Scene loading: parsing and building a scene file of a few hundred objects, as the game
// scene will be, and the shipped question bank.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/quiz/bank_outline.hpp"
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

/// The shipped bank's questions repeated to `questions` in all, shared among its entries, in
/// a file of its own: what the start-up's cost is measured against.
std::string RepeatedBank(int questions) {
    std::ifstream in(std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json");
    nlohmann::ordered_json bank = nlohmann::ordered_json::parse(in);
    auto& entries = bank["categoriesQuestionData"];
    const int count = static_cast<int>(entries.size());
    for (int k = 0; k < count; ++k) {
        const nlohmann::ordered_json own = entries[k]["questions"];
        nlohmann::ordered_json repeated = nlohmann::ordered_json::array();
        const int wanted = questions / count + (k < questions % count ? 1 : 0);
        for (int i = 0; i < wanted; ++i) {
            repeated.push_back(own[static_cast<std::size_t>(i) % own.size()]);
            repeated.back()["questionIndex"] = i + 1;
        }
        entries[k]["questions"] = std::move(repeated);
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("pennantia-bench-bank-" + std::to_string(::getpid()) + "-" +
                               std::to_string(questions) + ".json"))
                                 .string();
    std::ofstream(path) << bank.dump(1);
    return path;
}

// The game's load of a bank of 81 to 4,050 questions: its outline and its own fields, the
// questions left in the file until drawn. Flat in the size is the aim.
void BM_LoadBankOfSize(benchmark::State& state) {
    engine::Log::setEcho(false);
    Games::RegisterGameTypes();
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    const std::string path = RepeatedBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
        benchmark::DoNotOptimize(bank->categoriesQuestionData.size());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
    engine::Log::setEcho(true);
}
BENCHMARK(BM_LoadBankOfSize)->Arg(81)->Arg(4050)->Unit(benchmark::kMillisecond);

// The outline alone: the scan of the whole file.
void BM_OutlineBankOfSize(benchmark::State& state) {
    const std::string path = RepeatedBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        auto outline = Games::Pennantia::Data::OutlineBank(in);
        benchmark::DoNotOptimize(outline->questions.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_OutlineBankOfSize)->Arg(4050)->Unit(benchmark::kMillisecond);

} // namespace
