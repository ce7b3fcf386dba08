/*
 * Rebuilds the leaderboard's rows from the best-times record whenever the screen is shown, and
 * leads back to the main menu. SetLeaderboardData empties the container, then instantiates the row
 * template for each entry and hands the entry's time and name to the row's cell view. No row is
 * kept or updated between shows.
 */
#include "game/screens/leaderboard_screen.hpp"

#include "engine/core/errors.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/screens/leaderboard_cell_view.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {

void LeaderboardScreen::Show() {
    // The rows come first, so the base show is not reached if building them throws.
    SetLeaderboardData();
    Screen::Show();
}

void LeaderboardScreen::Hide() {
    Screen::Hide();
}

void LeaderboardScreen::OnHomeButtonClicked() {
    Games::Pennantia::AudioManager::Instance->PlaySFX(Games::Pennantia::AudioType::ButtonClick);
    ViewController::Instance->ChangeView(ScreenName::MainMenuScreen);
}

void LeaderboardScreen::SetLeaderboardData() {
    // The old rows remain children until the frame ends, so for that time they share the container
    // with the new ones.
    ClearCellViews();
    const engine::Template& row = leaderboardCellViewPrefab.get();
    engine::Object& parent = leaderboardCellViewParent->object();
    // A copy: a row's hooks must not see the list change under the walk.
    const auto entries = playerQuizStats->categoryStats;
    for (const auto& entry : entries) {
        engine::Object& copy = engine::instantiate(row, &parent);
        auto* cell = copy.getComponent<LeaderboardCellView>();
        if (!cell)
            throw engine::MissingReferenceError("the row template " +
                                                leaderboardCellViewPrefab.path() +
                                                " has no LeaderboardCellView on its root");
        cell->SetData(entry.bestTiming, entry.categoryName);
    }
}

void LeaderboardScreen::ClearCellViews() {
    engine::Object& parent = leaderboardCellViewParent->object();
    // Walking upward by index works because destroy removes a child only at the end of the frame.
    // If children left at once, the later ones would move down and every second one would be
    // skipped.
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        parent.child(i).destroy();
}

void LeaderboardScreen::visitFields(engine::FieldVisitor& v) {
    Screen::visitFields(v);
    engine::field(v, "leaderboardCellViewPrefab", leaderboardCellViewPrefab);
    engine::field(v, "leaderboardCellViewParent", leaderboardCellViewParent);
    engine::field(v, "playerQuizStats", playerQuizStats);
}

} // namespace Games::UI
