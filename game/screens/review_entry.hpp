#pragma once
// One row of the lost screen's review list: a question answered wrongly, the answer given, the
// right answer and why it is right. Made from a template once per wrong answer.
#include "engine/core/component.hpp"
#include "engine/widgets/text.hpp"
#include "game/quiz/question_visual_manager.hpp"

namespace Games::UI {

class ReviewEntry : public engine::Component {
public:
    // -- Authored fields, in order
    engine::Ref<engine::Text> questionText;
    engine::Ref<engine::Text> chosenAnswerText;
    engine::Ref<engine::Text> rightAnswerText;
    engine::Ref<engine::Text> explanationText;

    /// Fills the labels; a label left unset is skipped.
    void SetWrongAnswer(const Games::Pennantia::WrongAnswer& answer);

    void visitFields(engine::FieldVisitor& v) override;
    std::string typeName() const override { return "ReviewEntry"; }
};

} // namespace Games::UI
