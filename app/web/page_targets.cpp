// Where the browser test taps to play a quiz through the touch screen as a player would: the
// window-pixel centre of a category's toggle on the main menu, of the right answer's button
// once the answer buttons are open, or of the music switch in the open settings panel. The page
// reads it with Module.pennantiaTapTarget(what).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/autoplay/game_view.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/core/object.hpp"
#include "engine/web/browser.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/quiz/option_button.hpp"
#include "game/screens/main_menu_screen.hpp"
#include "game/screens/quiz_screen.hpp"
#include "game/ui/tweens.hpp"

namespace {

using Games::UI::ScreenName;

std::string centreOf(const engine::RefBase& ref) {
    engine::Object* o = ref.targetObject();
    auto* rect = o ? o->getComponent<engine::RectTransform>() : nullptr;
    const auto centre = rect ? rect->windowCenter() : std::nullopt;
    if (!centre)
        return {};
    return std::to_string(centre->x) + "," + std::to_string(centre->y);
}

bool showing(ScreenName name) {
    const auto current = app::autoplay::currentScreen();
    return current && *current == name && app::autoplay::openPopups().empty();
}

std::string categoryToggle(std::string_view category) {
    auto* menu = app::autoplay::screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
    if (!menu || !showing(ScreenName::MainMenuScreen) || !menu->graphicRaycaster ||
        !menu->graphicRaycaster->enabled())
        return {};
    for (const auto& entry : menu->categoryDataList)
        if (engine::enumTable<Games::Pennantia::QuizCategoryType>().nameOf(
                static_cast<std::int64_t>(entry.categoryType)) == category &&
            entry.toggle && entry.toggle->isInteractable())
            return centreOf(entry.toggle);
    return {};
}

std::string musicSwitch() {
    auto* menu = app::autoplay::screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
    if (!menu || !showing(ScreenName::MainMenuScreen) || !menu->IsSettingsOpen() ||
        !menu->settingsAnimation || menu->settingsAnimation->isAnimationRunning ||
        !menu->musicToggle || !menu->musicToggle->isInteractable())
        return {};
    return centreOf(menu->musicToggle);
}

std::string rightAnswer() {
    auto* quiz = app::autoplay::screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen);
    if (!quiz || !showing(ScreenName::QuizScreen) || !quiz->currentQuestionData)
        return {};
    const Games::Pennantia::OptionButton* right = nullptr;
    for (const auto& option : quiz->generatedOptions) {
        // Open when every button would take a tap.
        if (!option || !option->optionButton || !option->optionButton->isInteractable())
            return {};
        if (option->CurrentOptionIndex() == quiz->currentQuestionData->correctAnswerIndex)
            right = &option.get();
    }
    return right ? centreOf(right->optionButton) : std::string();
}

} // namespace

// what: "category NAME" (FirstBase...), "answer right" or "switch music" (the main menu's
// settings panel open and still); the answer is "x,y" in window pixels,
// empty while the control is not there or would not take a tap.
extern "C" PENNANTIA_WEB_EXPORT const char* pennantia_tap_target(const char* what) {
    static std::string answer;
    answer.clear();
    const std::string_view asked = what ? what : "";
    constexpr std::string_view kCategory = "category ";
    if (asked.substr(0, kCategory.size()) == kCategory)
        answer = categoryToggle(asked.substr(kCategory.size()));
    else if (asked == "answer right")
        answer = rightAnswer();
    else if (asked == "switch music")
        answer = musicSwitch();
    return answer.c_str();
}
