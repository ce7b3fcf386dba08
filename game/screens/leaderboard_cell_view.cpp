/*
 * Fills one leaderboard row, passing the time through the shared time formatter and the name
 * through unchanged.
 */
#include "game/screens/leaderboard_cell_view.hpp"

#include "engine/data/field_visitor.hpp"
#include "game/utilities/utility.hpp"

namespace Games::UI {

void LeaderboardCellView::SetData(float time, const std::string& categoryName) {
    // Both labels are used without a test, so the row template has to set them.
    timeText->text = Utility::GetFormattedTimeString(time);
    categoryNameText->text = categoryName;
}

void LeaderboardCellView::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "timeText", timeText);
    engine::field(v, "categoryNameText", categoryNameText);
}

} // namespace Games::UI
