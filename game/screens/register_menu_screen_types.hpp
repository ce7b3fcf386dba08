#pragma once
// Registers the menu-side screens and popups, the boot loader and the leaderboard row, with
// the operations their buttons and switches call. Call once at start (after the UI framework's
// types), before a scene or template that holds them is loaded.
//
//   MainMenuScreen       OnCategoryTogglePressed, OnLeaderboardClicked, OnSettingsClicked,
//                        OnMusicToggled(bool), OnSFXToggled(bool) (bind the switches with
//                        "passValue": true)
//   LeaderboardScreen    OnHomeButtonClicked, SetLeaderboardData, ClearCellViews
//   LeaderboardCellView  SetData(number, text)
//   QuitPopUp            OnYesBtnPressed, OnNoBtnPressed
//   SettingsPopup, SplashScreen
//   SplashScreenScene
// Every view type also takes Show, Hide, Enable, Disable and Redraw.
namespace Games::UI {

void RegisterMenuScreenTypes();

} // namespace Games::UI
