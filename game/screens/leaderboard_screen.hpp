#pragma once
// The leaderboard: the best time of every quiz category, one row per entry of the best-times
// record, in the record's order (not sorted; a category without a time reads 00:00). The rows
// are rebuilt from the record in memory on every show, so a time won a moment ago is listed
// before the save file has been written; hiding leaves them in place until the next show.
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/ui/screen.hpp"

namespace Games::UI {

class LeaderboardScreen : public Screen {
public:
    // -- Authored
    /// The row template; its root carries a LeaderboardCellView.
    engine::AssetRef<engine::Template> leaderboardCellViewPrefab;
    /// The row container: every child of it counts as a row.
    engine::Ref<engine::RectTransform> leaderboardCellViewParent;
    /// The best-times record (the asset the save-data owner and the won screen share).
    engine::AssetRef<Games::Pennantia::Data::PlayerQuizStats> playerQuizStats;

    /// Rebuilds the rows, then the base show.
    void Show() override;
    void Hide() override;
    /// Bound to the home button: a click, then the main menu.
    void OnHomeButtonClicked();
    /// Destroys the old rows and makes one per record entry, in order. A template whose root
    /// lacks the cell view raises a missing-reference error after that row was made.
    void SetLeaderboardData();
    /// Destroys every child of the row container (gone at the end of the frame).
    void ClearCellViews();

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::UI
