/*
 * Copies one wrong answer into four separate labels, with a fixed English lead-in on the two
 * answer lines.
 */
#include "game/screens/review_entry.hpp"

#include "engine/data/field_visitor.hpp"

namespace Games::UI {
namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    // An unset label gives null here, so a template can leave out the explanation, for example,
    // and still have its other lines filled.
    if (engine::Text* t = label.tryGet())
        t->text = text;
}

} // namespace

void ReviewEntry::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "questionText", questionText);
    engine::field(v, "chosenAnswerText", chosenAnswerText);
    engine::field(v, "rightAnswerText", rightAnswerText);
    engine::field(v, "explanationText", explanationText);
}

void ReviewEntry::SetWrongAnswer(const Games::Pennantia::WrongAnswer& answer) {
    SetText(questionText, answer.questionText);
    SetText(chosenAnswerText, "Your answer: " + answer.chosenOptionText);
    SetText(rightAnswerText, "Right answer: " + answer.rightOptionText);
    SetText(explanationText, answer.explanation);
}

} // namespace Games::UI
