/*
 * Looks up and updates best times in a short list of category entries, and loads that list from
 * JSON. Queries and updates both go through one linear search and one comparison rule, so asking
 * whether a time is a new best and then saving it agree. Saving changes the list first and then
 * passes it to the save-data owner. Loading falls back to a built-in list on a data error.
 */
#include "game/quiz/player_quiz_stats.hpp"

#include <utility>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/data/json.hpp"
#include "game/persistence/saved_data_handler.hpp"

namespace Games::Pennantia::Data {
namespace {

// A time of 0 stands for "none yet"; any recorded time beats it.
bool Beats(float timing, const PlayerQuizCategoryStats& entry) {
    // The zero test is needed because no positive time is below 0. With 41.5 stored, 39 wins and
    // another 41.5 does not.
    return entry.bestTiming == 0 || timing < entry.bestTiming;
}

} // namespace

const PlayerQuizCategoryStats* PlayerQuizStats::Find(QuizCategoryType categoryType) const {
    for (const auto& entry : categoryStats)
        if (entry.categoryType == categoryType)
            return &entry;
    return nullptr;
}

PlayerQuizCategoryStats* PlayerQuizStats::Find(QuizCategoryType categoryType) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is valid because this object is not const here.
    return const_cast<PlayerQuizCategoryStats*>(std::as_const(*this).Find(categoryType));
}

bool PlayerQuizStats::IsNewBestTime(float timing, QuizCategoryType categoryType) const {
    const PlayerQuizCategoryStats* entry = Find(categoryType);
    return !entry || Beats(timing, *entry);
}

void PlayerQuizStats::SaveTimingToCategory(float timing, QuizCategoryType categoryType) {
    if (PlayerQuizCategoryStats* entry = Find(categoryType)) {
        if (Beats(timing, *entry))
            entry->bestTiming = timing;
    } else {
        PlayerQuizCategoryStats added;
        added.categoryType = categoryType;
        added.bestTiming = timing;
        // Growing the vector can move its entries, so a pointer obtained earlier from Find must
        // not be used after this.
        categoryStats.push_back(std::move(added));
    }
    Games::Data::SavedDataHandler::Instance->SetSavedStats(categoryStats);
}

void PlayerQuizStats::ResetTimings() {
    for (auto& entry : categoryStats)
        entry.bestTiming = 0;
}

PlayerQuizStats PlayerQuizStats::Empty() {
    PlayerQuizStats stats;
    const std::pair<QuizCategoryType, const char*> rows[] = {
        {QuizCategoryType::FirstBase, "First Base"},
        {QuizCategoryType::SecondBase, "Second Base"},
        {QuizCategoryType::ThirdBase, "Third Base"},
        {QuizCategoryType::ShortStop, "Short Stop"},
        {QuizCategoryType::Miscellaneous, "Miscellaneous"},
    };
    // The braces fill the entry's fields by position, so reordering those fields would break this
    // line.
    for (const auto& [type, name] : rows)
        stats.categoryStats.push_back({type, name, 0});
    return stats;
}

std::shared_ptr<PlayerQuizStats> LoadPlayerQuizStats(const std::string& fullPath) {
    auto stats = std::make_shared<PlayerQuizStats>();
    std::string trouble;
    try {
        engine::readJsonFile(fullPath, *stats);
        if (stats->categoryStats.empty())
            trouble = "it lists no categories";
    } catch (const engine::DataError& e) {
        // Only DataError leads to the fallback; other exceptions reach the caller.
        trouble = e.what();
    }
    if (trouble.empty())
        return stats;
    engine::Log::error("the best-times record " + fullPath + " cannot be used (" + trouble +
                       "); playing on with an empty record of the five categories");
    // A fresh record is built, so nothing partly read into stats survives.
    return std::make_shared<PlayerQuizStats>(PlayerQuizStats::Empty());
}

} // namespace Games::Pennantia::Data
