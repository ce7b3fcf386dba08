#pragma once
// What the autoplay driver and the screenshot watcher read of the running game: the current
// screen, the open popups, and the controls the screens bind to their handlers. Read only; the
// driver acts through the event system alone.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/ui/view_controller.hpp"
#include "game/ui/view_names.hpp"

namespace app::autoplay {

/// The view controller of the game scene, or nullptr (the boot scene, or before it wakes).
Games::UI::ViewController* controller();
/// The current screen's registered name; none before the first screen is shown.
std::optional<Games::UI::ScreenName> currentScreen();
/// The registered popups whose view is shown, in registry order.
std::vector<Games::UI::PopupName> openPopups();
/// "MainMenuScreen", or with open popups "MainMenuScreen+QuitPopUp"; "Boot" before the game
/// scene's first screen.
std::string stateName();
/// stateName(), with "-verdict" while the quiz screen's verdict banner shows, "-held" while it
/// holds an answer for a tap, and "-settings" while the main menu's settings panel is open:
/// what the screenshots are named by.
std::string screenshotState();

/// The registered screen's component T, or nullptr when it is not there.
template <class T> T* screenOf(Games::UI::ScreenName name) {
    auto* vc = controller();
    if (!vc)
        return nullptr;
    for (const auto& row : vc->screens)
        if (row.screenName == name && row.screen)
            return row.screen->template getComponent<T>();
    return nullptr;
}
/// The registered popup's object, or nullptr.
engine::Object* popupObject(Games::UI::PopupName name);

/// The first active button at or under root whose authored click calls the operation
/// ("OnHomeButtonClicked"), as its rect transform; nullptr when there is none.
engine::RectTransform* boundButton(const engine::Object& root, std::string_view operation);

} // namespace app::autoplay
