/*
 * Each Show starts a routine that waits kSplashSeconds and then has the view controller change to
 * the main menu screen.
 */
#include "game/screens/splash_screen.hpp"

#include "engine/core/routine.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {

void SplashScreen::Show() {
    Screen::Show();
    startRoutine(ShowSplashScreen());
}

void SplashScreen::Hide() {
    Screen::Hide();
}

engine::Routine SplashScreen::ShowSplashScreen() {
    co_await engine::WaitForSeconds{kSplashSeconds};
    ViewController::Instance->ChangeView(ScreenName::MainMenuScreen);
}

} // namespace Games::UI
