/*
 * Every look goes through the same two steps: swap the background picture, then let ShowMarks set
 * the icons and label colour to match. The normal look is restored from what onEnable captured, so
 * enabling has to come before SetOptionData or ShowDefaultSprite.
 */
#include "game/quiz/option_button.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void OptionButton::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "optionText", optionText);
    engine::field(v, "optionButton", optionButton);
    engine::field(v, "currentOptionIndex", currentOptionIndex);
    engine::field(v, "correctAnswerSprite", correctAnswerSprite);
    engine::field(v, "wrongAnswerSprite", wrongAnswerSprite);
    engine::field(v, "optionImage", optionImage);
    engine::field(v, "defaultSprite", defaultSprite);
    engine::field(v, "rightIcon", rightIcon);
    engine::field(v, "wrongIcon", wrongIcon);
    engine::field(v, "markedLabelColor", markedLabelColor);
    engine::field(v, "defaultLabelColor", defaultLabelColor);
}

void OptionButton::onEnable() {
    defaultSprite = optionImage->sprite;
    if (engine::Text* label = optionText.tryGet())
        defaultLabelColor = label->color;
}

void OptionButton::SetOptionData(const std::string& text, std::int32_t optionIndex) {
    optionText->text = text;
    currentOptionIndex = optionIndex;
    // Clears a right or wrong mark left from the previous question when the button is reused.
    ShowDefaultSprite();
}

void OptionButton::SetButtonCallback(OptionSelected onOptionSelected) {
    engine::Button& button = optionButton.get();
    // Without this, a second call would leave the earlier listener in place and one press would
    // report twice.
    button.onClick.removeAllListeners();
    // The index is read at the press, not captured here, so a later SetOptionData changes what is
    // reported without setting the callback again.
    button.onClick.addListener(*this, [this, onOptionSelected = std::move(onOptionSelected)] {
        if (onOptionSelected)
            onOptionSelected(*this, currentOptionIndex);
    });
}

void OptionButton::ShowCorrectAnswerSprite() {
    optionImage->sprite = correctAnswerSprite;
    ShowMarks(true, false);
}

void OptionButton::ShowWrongAnswerSprite() {
    optionImage->sprite = wrongAnswerSprite;
    ShowMarks(false, true);
}

void OptionButton::ShowDefaultSprite() {
    optionImage->sprite = defaultSprite;
    ShowMarks(false, false);
}

void OptionButton::ToggleOptionButtonInteractable(bool interactable) {
    optionButton->setInteractable(interactable);
}

void OptionButton::ShowMarks(bool right, bool wrong) {
    // Either mark selects markedLabelColor; (false, false) brings back the captured colour and
    // hides both icons. An unassigned label or icon is skipped.
    if (engine::Text* label = optionText.tryGet())
        label->color = right || wrong ? markedLabelColor : defaultLabelColor;
    if (engine::Image* icon = rightIcon.tryGet())
        icon->object().setActive(right);
    if (engine::Image* icon = wrongIcon.tryGet())
        icon->object().setActive(wrong);
}

} // namespace Games::Pennantia
