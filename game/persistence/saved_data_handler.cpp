#include "game/persistence/saved_data_handler.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "game/persistence/save_file.hpp"
#include "game/persistence/save_game_data.hpp"

namespace Games::Data {

void SavedDataHandler::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "password", password);
    engine::field(v, "_saveData", _saveData);
    engine::field(v, "_DefaultSaveData", _DefaultSaveData);
    engine::field(v, "playerStats", playerStats);
}

void SavedDataHandler::awake() {
    Singleton<SavedDataHandler>::awake();
    // If Load throws, the assignment and the copy below are both skipped.
    _saveData = SaveGameData::Load(_DefaultSaveData, password);
    LoadGameData();
}

void SavedDataHandler::LoadGameData() {
    auto& entries = playerStats->categoryStats;
    const std::vector<float> stored = std::move(_saveData.playerStats);
    _saveData.playerStats.clear(); // held from now on by the best-times record alone
    if (stored.empty()) {
        for (auto& entry : entries)
            entry.bestTiming = 0;
        return;
    }
    const std::size_t fitting = std::min(stored.size(), entries.size());
    for (std::size_t i = 0; i < fitting; ++i)
        entries[i].bestTiming = stored[i];
    if (stored.size() > entries.size())
        engine::Log::warning("The save file holds " + std::to_string(stored.size()) +
                             " best times but the best-times record has " +
                             std::to_string(entries.size()) + " entries; the last " +
                             std::to_string(stored.size() - entries.size()) +
                             " stored times are left out");
}

void SavedDataHandler::SetSavedStats(
    const std::vector<Games::Pennantia::Data::PlayerQuizCategoryStats>& playerCurrentStats) {
    if (&playerCurrentStats != &playerStats->categoryStats)
        throw std::invalid_argument("best times handed to the save-data owner from a record "
                                    "other than its own best-times record");
}

SaveData SavedDataHandler::RecordToSave() const {
    SaveData record = _saveData;
    if (playerStats) {
        record.playerStats.clear();
        record.playerStats.reserve(playerStats->categoryStats.size());
        for (const auto& entry : playerStats->categoryStats)
            record.playerStats.push_back(entry.bestTiming);
    }
    return record;
}

void SavedDataHandler::KeepWonTime(float timing, Games::Pennantia::QuizCategoryType categoryType) {
    if (!playerStats->IsNewBestTime(timing, categoryType))
        return; // a slower win changes nothing
    // The category's place is its first entry's, or one past the end for a category without
    // one (where SaveTimingToCategory appends it).
    SaveData ahead = RecordToSave();
    const auto& entries = playerStats->categoryStats;
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& e) { return e.categoryType == categoryType; });
    const auto at = static_cast<std::size_t>(entry - entries.begin());
    if (at < ahead.playerStats.size())
        ahead.playerStats[at] = timing;
    else
        ahead.playerStats.push_back(timing);
    (void)Write(ahead);
}

void SavedDataHandler::ResetToDefault() {
    _saveData = SaveGameData::Clear(_DefaultSaveData, password);
}

void SavedDataHandler::SetFirstLaunch() {
    if (!_saveData.isFirstLaunch)
        _saveData.isFirstLaunch = true;
}

std::string SavedDataHandler::SaveNow() {
    return Write(RecordToSave());
}

std::string SavedDataHandler::Write(const SaveData& record) {
    std::string problem;
    const std::string path = SaveGameData::filePath();
    if (!SaveFile::MayReplace(path)) {
        problem = "the save file '" + path + "' cannot be read and is left as it is";
    } else {
        try {
            SaveGameData::Save(record, password);
        } catch (const SaveFileError& e) {
            problem = e.what();
        }
    }
    if (!problem.empty() && problem != lastSaveProblem)
        engine::Log::error("The best times cannot be saved: " + problem);
    lastSaveProblem = problem;
    return problem;
}

void SavedDataHandler::onApplicationFocus(bool focused) {
    if (!focused) {
        SaveGameData::Save(RecordToSave(), password);
        return;
    }
    _saveData = SaveGameData::Load(_DefaultSaveData, password);
    // The best-times record keeps what it holds in memory; the times just read stay the file's.
    if (playerStats)
        _saveData.playerStats.clear();
}

void SavedDataHandler::onApplicationQuit() {
    // A quit may come without a focus loss before it (a desktop window closed, the process
    // told to stop); without this the times won since the last focus loss would be lost.
    SaveGameData::Save(RecordToSave(), password);
}

} // namespace Games::Data
