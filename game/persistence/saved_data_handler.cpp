#include "game/persistence/saved_data_handler.hpp"

#include <algorithm>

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
    _saveData = SaveGameData::Load(_DefaultSaveData, password);
    LoadGameData();
}

void SavedDataHandler::LoadGameData() {
    auto& entries = playerStats->categoryStats;
    const std::vector<float>& stored = _saveData.playerStats;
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
    std::vector<float> times;
    times.reserve(playerCurrentStats.size());
    for (const auto& entry : playerCurrentStats)
        times.push_back(entry.bestTiming);
    _saveData.playerStats = std::move(times);
}

void SavedDataHandler::KeepWonTime(float timing, Games::Pennantia::QuizCategoryType categoryType) {
    // The record as it will be once the won screen records the time: recording on a copy
    // hands its list to SetSavedStats, which writes it, and leaves the shared record (and so
    // the won screen's new-best question) as it was.
    if (!playerStats->IsNewBestTime(timing, categoryType))
        return; // a slower win changes nothing
    Games::Pennantia::Data::PlayerQuizStats after = *playerStats;
    after.SaveTimingToCategory(timing, categoryType);
    // A failure is logged; the won screen tries again and says so, and the focus-loss and quit
    // saves stay.
    (void)SaveNow();
}

void SavedDataHandler::ResetToDefault() {
    _saveData = SaveGameData::Clear(_DefaultSaveData, password);
}

void SavedDataHandler::SetFirstLaunch() {
    if (!_saveData.isFirstLaunch)
        _saveData.isFirstLaunch = true;
}

std::string SavedDataHandler::SaveNow() {
    std::string problem;
    const std::string path = SaveGameData::filePath();
    if (!SaveFile::MayReplace(path)) {
        problem = "the save file '" + path + "' cannot be read and is left as it is";
    } else {
        try {
            SaveGameData::Save(_saveData, password);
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
    if (focused)
        _saveData = SaveGameData::Load(_DefaultSaveData, password);
    else
        SaveGameData::Save(_saveData, password);
}

void SavedDataHandler::onApplicationQuit() {
    // A quit may come without a focus loss before it (a desktop window closed, the process
    // told to stop); without this the times won since the last focus loss would be lost.
    SaveGameData::Save(_saveData, password);
}

} // namespace Games::Data
