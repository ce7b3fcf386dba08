#pragma once
// The names under which screens and popups are registered with the view controller. Game
// code changes screens and opens popups by these names, never by holding the views.
#include <cstdint>

#include "engine/core/enum_info.hpp"

namespace Games::UI {

/// The full-screen views. None means "no screen" and is only used as the initial screen.
enum class ScreenName : std::int32_t {
    None = 0,
    SplashScreen = 1,
    MainMenuScreen = 2,
    QuizScreen = 3,
    LeaderboardScreen = 4,
    QuizWonResultScreen = 5,
    QuizLoseResultScreen = 6,
    QuitScreen = 7,
};
PENNANTIA_ENUM(ScreenName, None, SplashScreen, MainMenuScreen, QuizScreen, LeaderboardScreen,
               QuizWonResultScreen, QuizLoseResultScreen, QuitScreen)

/// The popups that lie over the current screen.
enum class PopupName : std::int32_t {
    None = 0,
    SettingsPopup = 1,
    QuitPopUp = 2,
};
PENNANTIA_ENUM(PopupName, None, SettingsPopup, QuitPopUp)

} // namespace Games::UI
