#pragma once
// One row of the main menu's category list: a toggle on the menu and the quiz category it
// starts. Authored with the menu screen.
#include "engine/core/ref.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/quiz/quiz_category_type.hpp"

namespace Games::UI {

struct CategoryData {
    engine::Ref<engine::Toggle> toggle;
    Games::Pennantia::QuizCategoryType categoryType = Games::Pennantia::QuizCategoryType::FirstBase;

    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "toggle", toggle);
        engine::field(v, "categoryType", categoryType);
    }
};

} // namespace Games::UI
