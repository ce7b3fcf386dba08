#pragma once
// One row of the leaderboard: a category's name and its best time. The component sits on the
// root of the authored row template (content/templates/ui/leaderboard_row.json).
#include <string>

#include "engine/core/component.hpp"
#include "engine/widgets/text.hpp"

namespace Games::UI {

class LeaderboardCellView : public engine::Component {
public:
    // -- Authored on the row template
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> categoryNameText;

    /// timeText = the time text of time (00:00 for no time), categoryNameText = categoryName.
    void SetData(float time, const std::string& categoryName);

    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::UI
