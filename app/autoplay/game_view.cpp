/*
 * Answers questions about the running game by reading the view controller's registry of screens
 * and popups. The other functions reach it through controller(), so before the game scene is up
 * they return empty results instead of failing. stateName joins the current screen and the open
 * popups into one text, and screenshotState adds details to that.
 */
#include "app/autoplay/game_view.hpp"

#include "engine/widgets/button.hpp"
#include "game/screens/main_menu_screen.hpp"
#include "game/screens/quiz_screen.hpp"

namespace app::autoplay {
using Games::UI::PopupName;
using Games::UI::ScreenName;

Games::UI::ViewController* controller() {
    const auto& instance = Games::UI::ViewController::Instance;
    if (!instance)
        return nullptr;
    return &instance.get();
}

std::optional<ScreenName> currentScreen() {
    auto* vc = controller();
    if (!vc || !vc->CurrentView())
        return std::nullopt;
    // The current view does not carry its registered name, so its object is matched against the
    // registry rows. A view that is not registered gives no name.
    const engine::Object* shown = &vc->CurrentView()->object();
    for (const auto& row : vc->screens)
        if (row.screen && &row.screen->object() == shown)
            return row.screenName;
    return std::nullopt;
}

std::vector<PopupName> openPopups() {
    std::vector<PopupName> open;
    if (auto* vc = controller())
        for (const auto& row : vc->popups)
            if (row.popup && row.popup->isActive)
                open.push_back(row.popupName);
    return open;
}

std::string stateName() {
    const auto screen = currentScreen();
    std::string name = screen ? Games::UI::NameOf(*screen) : std::string("Boot");
    for (PopupName p : openPopups())
        name += "+" + Games::UI::NameOf(p);
    return name;
}

// Suffixes follow the popups in a fixed order, as in "QuizScreen+QuitPopUp-verdict-held".
std::string screenshotState() {
    std::string name = stateName();
    const auto screen = currentScreen();
    if (screen && *screen == ScreenName::MainMenuScreen)
        if (auto* menu = screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
            menu && menu->IsSettingsOpen())
            name += "-settings";
    if (screen && *screen == ScreenName::QuizScreen)
        if (auto* quiz = screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen)) {
            if (engine::Object* banner = quiz->correctAnswerObject.targetObject();
                banner && banner->activeInHierarchy())
                name += "-verdict";
            if (quiz->IsHoldingAnswer())
                name += "-held";
        }
    return name;
}

// Does not ask whether the popup is open; openPopups() tells that.
engine::Object* popupObject(PopupName name) {
    if (auto* vc = controller())
        for (const auto& row : vc->popups)
            if (row.popupName == name && row.popup)
                return &row.popup->object();
    return nullptr;
}

// Compares the operation text exactly with each call bound to a button's click. If a handler is
// renamed, the lookup gives nullptr and a driver step waiting for that button runs into its
// timeout.
engine::RectTransform* boundButton(const engine::Object& root, std::string_view operation) {
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>())
        for (const auto& call : b->onClick.calls)
            if (call.operation == operation)
                return b->getComponent<engine::RectTransform>();
    return nullptr;
}

} // namespace app::autoplay
