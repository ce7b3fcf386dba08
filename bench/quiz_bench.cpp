// The quiz core's costs: drawing a quiz from the bank, and creating a question's scene from
// the shipped placeholder template (what every question of a quiz does once).
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "engine/anim/playable_director.hpp"
#include "engine/anim/register_anim_types.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/register_quiz_types.hpp"

using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;

namespace {

QuestionsData BankOf(int entries, int questionsEach, int quiz, int countEach) {
    QuestionsData bank;
    bank.maxQuestionsPerCategory = quiz;
    for (int e = 0; e < entries; ++e) {
        Games::Pennantia::Data::QuestionCategoryData entry;
        entry.categoryType = static_cast<QuizCategoryType>(e % 4);
        entry.options = {"one", "two", "three", "four", "five", "six"};
        entry.questions.resize(static_cast<std::size_t>(questionsEach));
        bank.categoriesQuestionData.push_back(std::move(entry));
        bank.categoryQuestionsCount.push_back(countEach);
    }
    return bank;
}

void DrawTenOfEighteen(benchmark::State& state) {
    QuestionsData bank = BankOf(1, 18, 10, 10);
    for (auto _ : state) {
        auto drawn = bank.GetRandomQuestionsFromCurrentCategory(QuizCategoryType::FirstBase);
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK(DrawTenOfEighteen);

void DrawMiscellaneous(benchmark::State& state) {
    QuestionsData bank = BankOf(4, 18, 10, 3); // 3 of each of four entries
    for (auto _ : state) {
        auto drawn = bank.GetRandomQuestionsFromCategories();
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK(DrawMiscellaneous);

struct Content {
    engine::Runtime runtime;
    std::shared_ptr<engine::Template> play;
    Content() {
        engine::Log::setEcho(false);
        engine::registerAnimTypes();
        Games::Pennantia::RegisterQuizTypes();
        if (!engine::TypeRegistry::hasComponent("SpriteRenderer"))
            engine::TypeRegistry::registerComponent<engine::SpriteRenderer>("SpriteRenderer");
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetRef<engine::Template> t;
        t.load("templates/plays/placeholder_play.json");
        play = t.shared();
    }
};

void InstantiatePlaceholderPlay(benchmark::State& state) {
    Content content;
    for (auto _ : state) {
        engine::Object& scene = engine::instantiate(*content.play, engine::Vec3{});
        benchmark::DoNotOptimize(&scene);
        state.PauseTiming();
        scene.destroy();
        content.runtime.step();
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiatePlaceholderPlay)->Unit(benchmark::kMicrosecond);

void PlaceholderIntroductionFrame(benchmark::State& state) {
    Content content;
    engine::Object& scene = engine::instantiate(*content.play, engine::Vec3{});
    auto* player = scene.getComponent<Games::Pennantia::QuestionVisualPlayer>();
    if (!player)
        throw std::logic_error("the placeholder has no QuestionVisualPlayer");
    engine::PlayableDirector& intro = player->initialPlayableDirector.get();
    intro.wrapMode = engine::DirectorWrapMode::Loop; // keep it playing for as long as measured
    intro.play();
    for (auto _ : state)
        content.runtime.step();
}
BENCHMARK(PlaceholderIntroductionFrame)->Unit(benchmark::kMicrosecond);

} // namespace
