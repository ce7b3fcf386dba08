#pragma once
// The save-data owner: the one component that holds the live save record. When created it
// reads the save file (writing the authored default record first when there is none) and
// hands the stored times to the best-times record, which from then on is the one place the
// best times are held: the live record keeps no copy of them. Whenever the owner writes the
// file (focus loss, quit) it writes the live record with the best-times record's times, by
// position (RecordToSave). It reloads the live record when focus comes back; the times read
// then are left to the file, as the best-times record keeps what it holds in memory.
//
// Authored fields (content/templates/managers/saved_data_handler.json): the default record and
// the best-times record asset. The password is a setting, not authored data: it starts as
// ConfiguredSavePassword() (save_password.hpp); scene data may still set it. It is never
// logged.
//
// Failures are not caught here: a save file that cannot be read makes the creation hook (or
// the focus gain) end with the error, which the engine logs; the live record then keeps the
// value it had and the best-times record its times, and the unreadable file has been copied
// aside by the store. When the file could not even be read, or no copy of it could be kept,
// the store writes nothing over it at focus loss or quit (said once in the log) and tries to
// keep it aside again at every later save. A failed save leaves the old file whole.
#include <string>
#include <vector>

#include "engine/data/asset.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/save_password.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/ui/singleton.hpp"

namespace Games::Data {

class SavedDataHandler : public Games::UI::Singleton<SavedDataHandler> {
public:
    /// Handed to every save, load and clear.
    std::string password = ConfiguredSavePassword();
    /// The live record: replaced by a freshly read one at creation and at every focus gain,
    /// changed by SetFirstLaunch, written (with the best times, RecordToSave) at focus loss
    /// and at quit. Its times are only those read last, before the best-times record takes
    /// them: once it has, they are cleared here.
    SaveData _saveData;
    /// The record written when there is no save file and by ResetToDefault; never changed
    /// and never handed out as the live record.
    SaveData _DefaultSaveData;

    /// Hands the live record's stored times to the best-times record by position, and clears
    /// them here; with no stored times, sets every entry's time to 0. Entries past the end of
    /// a shorter stored list keep their times; stored times past the end of the best-times
    /// record are left out with a warning. Throws MissingReferenceError when no best-times
    /// record is set.
    void LoadGameData();
    /// The best-times record tells its owner it changed (after every won quiz). The times stay
    /// where they are, in that record, which the next save writes; the file is not written
    /// here. Throws std::invalid_argument for a list that is not this owner's best-times
    /// record's: there is one store of best times.
    void SetSavedStats(
        const std::vector<Games::Pennantia::Data::PlayerQuizCategoryStats>& playerCurrentStats);
    /// What a save writes: the live record with the bestTiming of every entry of the
    /// best-times record, in order (the live record as it is when no record is set).
    [[nodiscard]] SaveData RecordToSave() const;
    /// When timing is a new best for the category: writes the file now as it will be once the
    /// won screen records the time (RecordToSave with timing in the category's place), without
    /// changing the best-times record, which is still asked against the old best. The quiz
    /// screen calls it when the last answer wins the quiz, before the answer's scenes play,
    /// so a program stopped or a page closed meanwhile keeps the time. A failure is logged
    /// (SaveNow); the won screen's own save tries again.
    void KeepWonTime(float timing, Games::Pennantia::QuizCategoryType categoryType);
    /// Deletes the save file, writes the default record and makes a copy of it read back the
    /// live record. The best-times record keeps its times in memory, and the next save
    /// writes them.
    void ResetToDefault();
    /// Sets the first-launch flag; written with the rest at the next focus loss.
    void SetFirstLaunch();
    /// Writes RecordToSave() to the save file now (the win screen does so after a new best,
    /// so that it learns whether the time can be kept). Empty when it was written; otherwise
    /// why nothing could be (a full disk, a folder that cannot be written, a save file that
    /// cannot be read and is left as it is), also logged once per reason.
    std::string SaveNow();

    // -- Engine hooks
    void awake() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    /// The best-times record that LoadGameData fills: the same shared asset the result
    /// screens and the leaderboard use.
    engine::AssetRef<Games::Pennantia::Data::PlayerQuizStats> playerStats;
    /// Writes record to the save file now: empty, or why it could not be (logged once per
    /// reason), as SaveNow says.
    std::string Write(const SaveData& record);

    /// The reason the last SaveNow gave, so that a repeat is not logged again.
    std::string lastSaveProblem;
};

} // namespace Games::Data
