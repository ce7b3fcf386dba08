// The cost of the generated question scenes: simulating a play, drawing a simulated play's
// scenes, building one question's scene from its play (both), building every scene of the
// shipped bank, loading the bank as the game does (reading it, generating its scenes, checking
// its limits), copying a generated scene into the world (what each question of a quiz does
// once) and one frame of its introduction.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/anim/playable_director.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"
#include "engine/data/scene_file.hpp"
#include "game/plays/scene_emitter.hpp"
#include "game/plays/simulation.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"

using Games::Pennantia::Data::QuestionsData;
using Games::Pennantia::Plays::Play;
using Games::Pennantia::Plays::SceneEmitter;

namespace {

/// The shipped bank with every question's scene left to be generated, in memory and as a file.
struct Bank {
    QuestionsData bank;
    std::vector<const Play*> plays;
    std::string file;

    Bank() {
        engine::Log::setEcho(false);
        Games::RegisterGameTypes();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::readJsonFile(std::string(PENNANTIA_CONTENT_DIR) + "/data/questions.json", bank);
        for (auto& entry : bank.categoriesQuestionData)
            for (auto& q : entry.questions) {
                q.visualPlayerPrefab.reset();
                plays.push_back(&q.play);
            }
        file = (std::filesystem::temp_directory_path() / "pennantia_play_bench_bank.json").string();
        std::ofstream(file) << engine::writeJson(bank);
    }
    ~Bank() { std::remove(file.c_str()); }
};

Bank& TheBank() {
    static Bank bank;
    return bank;
}

/// Playing one question's play out, once for its introduction and once per option.
void SimulateOnePlay(benchmark::State& state) {
    Bank& b = TheBank();
    std::size_t i = 0;
    for (auto _ : state) {
        auto simulated = Games::Pennantia::Plays::SimulatePlay(*b.plays[i]);
        benchmark::DoNotOptimize(simulated.answers.data());
        i = (i + 1) % b.plays.size();
    }
}
BENCHMARK(SimulateOnePlay)->Unit(benchmark::kMicrosecond);

/// Every play of the bank, as the bank's load does to check the authored outcomes.
void SimulateEveryPlay(benchmark::State& state) {
    Bank& b = TheBank();
    for (auto _ : state)
        for (const Play* play : b.plays) {
            auto simulated = Games::Pennantia::Plays::SimulatePlay(*play);
            benchmark::DoNotOptimize(simulated.answers.data());
        }
    state.counters["plays"] = static_cast<double>(b.plays.size());
}
BENCHMARK(SimulateEveryPlay)->Unit(benchmark::kMillisecond);

/// Simulating and drawing one question's scenes, as the bank's load does for each question.
void BuildOneScene(benchmark::State& state) {
    Bank& b = TheBank();
    std::size_t i = 0;
    for (auto _ : state) {
        auto scene = SceneEmitter::Build(*b.plays[i], "plays/bench/one");
        benchmark::DoNotOptimize(scene.get());
        i = (i + 1) % b.plays.size();
    }
    state.counters["plays"] = static_cast<double>(b.plays.size());
}
BENCHMARK(BuildOneScene)->Unit(benchmark::kMicrosecond);

/// Drawing one question's scenes from its simulated play (the emission alone).
void EmitOneQuestion(benchmark::State& state) {
    Bank& b = TheBank();
    static const auto simulated = [&] {
        std::vector<Games::Pennantia::Plays::SimulatedPlay> all;
        for (const Play* play : b.plays)
            all.push_back(Games::Pennantia::Plays::SimulatePlay(*play));
        return all;
    }();
    std::size_t i = 0;
    for (auto _ : state) {
        auto scene = SceneEmitter::Emit(*b.plays[i], simulated[i], "plays/bench/emit");
        benchmark::DoNotOptimize(scene.get());
        i = (i + 1) % b.plays.size();
    }
}
BENCHMARK(EmitOneQuestion)->Unit(benchmark::kMicrosecond);

void BuildEveryScene(benchmark::State& state) {
    Bank& b = TheBank();
    for (auto _ : state) {
        QuestionsData copy = b.bank;
        state.PauseTiming();
        for (auto& entry : copy.categoriesQuestionData)
            for (auto& q : entry.questions)
                q.visualPlayerPrefab.reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(copy.GenerateQuestionScenes());
    }
    state.counters["scenes"] = static_cast<double>(b.plays.size());
}
BENCHMARK(BuildEveryScene)->Unit(benchmark::kMillisecond);

void LoadBankWithScenes(benchmark::State& state) {
    Bank& b = TheBank();
    for (auto _ : state) {
        auto bank = Games::Pennantia::Data::LoadQuestionsData(b.file);
        benchmark::DoNotOptimize(bank.get());
    }
}
BENCHMARK(LoadBankWithScenes)->Unit(benchmark::kMillisecond);

struct Live {
    engine::Runtime runtime;
    std::shared_ptr<engine::Template> scene;
    Live() { scene = SceneEmitter::Build(*TheBank().plays.at(1), "plays/bench/live"); }
};

void InstantiateGeneratedScene(benchmark::State& state) {
    Live live;
    for (auto _ : state) {
        engine::Object& scene = engine::instantiate(*live.scene, engine::Vec3{});
        benchmark::DoNotOptimize(&scene);
        state.PauseTiming();
        scene.destroy();
        live.runtime.step();
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateGeneratedScene)->Unit(benchmark::kMicrosecond);

void GeneratedIntroductionFrame(benchmark::State& state) {
    Live live;
    engine::Object& scene = engine::instantiate(*live.scene, engine::Vec3{});
    auto* player = scene.getComponent<Games::Pennantia::QuestionVisualPlayer>();
    if (!player)
        throw std::logic_error("the generated scene has no QuestionVisualPlayer");
    engine::PlayableDirector& intro = player->initialPlayableDirector.get();
    intro.wrapMode = engine::DirectorWrapMode::Loop; // keep it playing for as long as measured
    intro.play();
    for (auto _ : state)
        live.runtime.step();
}
BENCHMARK(GeneratedIntroductionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
