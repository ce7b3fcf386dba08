#pragma once
// The best-times record: for each quiz category a display name and the best time in which a
// quiz of that category was won. One authored data asset (content/data/player_stats.json),
// shared by reference between the save-data owner, the win result screen and the leaderboard.
// It is the one place the best times are held while the game runs: the save-data owner fills
// it from the save file at start and writes its times to the file, and keeps no copy of its
// own (SavedDataHandler::RecordToSave). The list order is the leaderboard's row order and the
// order in which the save file stores the times, so reordering the authored list hands stored
// times to other categories.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/field_visitor.hpp"
#include "game/quiz/quiz_category_type.hpp"

namespace Games::Pennantia::Data {

/// One category's entry. A new entry holds category 0, no name and no time.
class PlayerQuizCategoryStats {
public:
    /// Entries are looked up by this value; the first entry with it is the one used.
    QuizCategoryType categoryType{};
    /// The leaderboard label; authored, no operation sets it.
    std::string categoryName;
    /// The best time in seconds, fractions kept; 0 means no time yet.
    float bestTiming = 0;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "categoryType", categoryType);
        engine::field(v, "categoryName", categoryName);
        engine::field(v, "bestTiming", bestTiming);
    }
};

class PlayerQuizStats {
public:
    std::vector<PlayerQuizCategoryStats> categoryStats;

    /// True when timing would become the category's best: there is no entry for it, the
    /// entry has no time yet, or timing is strictly lower. An equal time is not a new best.
    bool IsNewBestTime(float timing, QuizCategoryType categoryType) const;

    /// Records timing as the category's best when IsNewBestTime holds (appending an unnamed
    /// entry for a category without one), then tells the save-data owner the record changed
    /// (SavedDataHandler::SetSavedStats), changed or not. The file itself is written at the
    /// next focus loss or quit, with these times. Throws MissingReferenceError, after
    /// recording the time, when there is no save-data owner, and std::invalid_argument when
    /// this is not the owner's record.
    void SaveTimingToCategory(float timing, QuizCategoryType categoryType);

    /// Sets every entry's time to 0 (what the next save writes); the save-data owner is not
    /// told.
    void ResetTimings();

    void visitFields(engine::FieldVisitor& v) { engine::field(v, "categoryStats", categoryStats); }

    /// One entry per category in the order the game ships them (First Base, Second Base, Third
    /// Base, Short Stop, Miscellaneous), with their names and no times: the record the game
    /// plays on with when the authored one cannot be used.
    static PlayerQuizStats Empty();

private:
    const PlayerQuizCategoryStats* Find(QuizCategoryType categoryType) const;
    PlayerQuizCategoryStats* Find(QuizCategoryType categoryType);
};

/// Reads the best-times record file (a full path). A file that is missing, not JSON or lists no
/// categories never strands the player: it is logged as one error line naming the file and
/// PlayerQuizStats::Empty() is played on with (its times still come from the save file).
/// RegisterQuizTypes installs it as the loader of AssetRef<PlayerQuizStats>.
std::shared_ptr<PlayerQuizStats> LoadPlayerQuizStats(const std::string& fullPath);

} // namespace Games::Pennantia::Data
