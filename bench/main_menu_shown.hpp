#pragma once
// For the benchmarks that boot the real game: whether the main menu is the screen on show.
#include "game/ui/view_controller.hpp"

namespace bench {

inline bool mainMenuShown() {
    using Games::UI::ViewController;
    if (!ViewController::Instance)
        return false;
    const auto& view = ViewController::Instance->CurrentView();
    return view && ViewController::Instance->GetScreen<Games::UI::Screen>(
                       Games::UI::ScreenName::MainMenuScreen) == &view.get();
}

} // namespace bench
