// The quiz core's costs: drawing a quiz from the bank. Building, copying and playing a
// question's scene are measured in play_bench.cpp.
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

// Times drawing a quiz at random, once from a single category and once across several. BankOf
// builds a synthetic bank in memory, outside the timed loops, so neither file reading nor scene
// building is counted. Each loop then draws repeatedly from the same bank object.
QuestionsData BankOf(int entries, int questionsEach, int quiz, int countEach) {
    QuestionsData bank;
    bank.maxQuestionsPerCategory = quiz;
    for (int e = 0; e < entries; ++e) {
        Games::Pennantia::Data::QuestionCategoryData entry;
        // Categories cycle through the values 0 to 3, so a fifth entry would share the first one's
        // category.
        entry.categoryType = static_cast<QuizCategoryType>(e % 4);
        entry.options = {"one", "two", "three", "four", "five", "six"};
        // The questions are default-constructed: the draw handles the right number of them, but
        // without real content.
        entry.questions.resize(static_cast<std::size_t>(questionsEach));
        bank.categoriesQuestionData.push_back(std::move(entry));
        // Pushed in step with the entry, so index e means the same category in both vectors.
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
    // The counts add up to 4 x 3 = 12, above the quiz limit of 10.
    QuestionsData bank = BankOf(4, 18, 10, 3); // 3 of each of four entries
    for (auto _ : state) {
        auto drawn = bank.GetRandomQuestionsFromCategories();
        benchmark::DoNotOptimize(drawn.data());
    }
}
BENCHMARK(DrawMiscellaneous);

} // namespace
