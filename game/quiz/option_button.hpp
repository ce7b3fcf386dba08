#pragma once
// One answer button of the quiz screen, made from a template once per option. It shows the
// option's text, reports presses with its option index, and has three looks: normal, marked
// right and marked wrong. The looks swap the background picture; the right and wrong looks
// also show an icon (a check, a cross) so the verdict never rests on colour alone, and give the
// label markedLabelColor so it reads on the marked pictures.
//
// The normal look is whatever picture the background shows, with whatever colour the label
// has, when the component is enabled.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/data/event_list.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/text.hpp"

namespace Games::Pennantia {

class OptionButton : public engine::Component {
public:
    /// What a press reports: the button and its option index at the moment of the press.
    using OptionSelected = std::function<void(OptionButton&, std::int32_t)>;

    // -- Fields, in order (all but currentOptionIndex and defaultSprite are authored)
    engine::Ref<engine::Text> optionText;
    /// The pressable part; its interactable flag locks the option.
    engine::Ref<engine::Button> optionButton;
    std::int32_t currentOptionIndex = 0;
    /// Sprite paths of the right and wrong looks.
    std::string correctAnswerSprite;
    std::string wrongAnswerSprite;
    /// The background whose picture the looks replace.
    engine::Ref<engine::Image> optionImage;
    /// The normal look, taken from optionImage when the component is enabled.
    std::string defaultSprite;
    /// Icons shown with the right and wrong looks; either may be left out.
    engine::Ref<engine::Image> rightIcon;
    engine::Ref<engine::Image> wrongIcon;
    /// The label's colour in the right and wrong looks.
    engine::Color markedLabelColor{1, 1, 1, 1};
    /// The label's colour in the normal look, taken when the component is enabled.
    engine::Color defaultLabelColor{1, 1, 1, 1};

    std::int32_t CurrentOptionIndex() const { return currentOptionIndex; }

    /// Sets the label and the option index, then shows the normal look.
    void SetOptionData(const std::string& text, std::int32_t optionIndex);
    /// Drops the press listeners code added before, then adds one that calls onOptionSelected
    /// (when it is not empty) with this button and its option index at the press.
    void SetButtonCallback(OptionSelected onOptionSelected);
    void ShowCorrectAnswerSprite();
    void ShowWrongAnswerSprite();
    void ShowDefaultSprite();
    void ToggleOptionButtonInteractable(bool interactable);

    /// Keeps the picture optionImage shows now as the normal look.
    void onEnable() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    /// Shows at most one of the icons (none for the normal look) and the label's colour.
    void ShowMarks(bool right, bool wrong);
};

} // namespace Games::Pennantia
