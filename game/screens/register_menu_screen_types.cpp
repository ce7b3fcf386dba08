/*
 * Ties the type and operation names used by authored content to C++ classes and methods.
 * RegisterMenuScreenTypes runs one helper per group, and each registers a component first and then
 * its operations under the same type name. An operation is a small lambda that receives the live
 * object and the argument list and forwards to one method. The strings are the contract with the
 * content: changing one here without changing the content leaves that binding without its target.
 */
#include "game/screens/register_menu_screen_types.hpp"

#include "engine/data/type_registry.hpp"
#include "game/screens/leaderboard_cell_view.hpp"
#include "game/screens/leaderboard_screen.hpp"
#include "game/screens/main_menu_screen.hpp"
#include "game/screens/quit_pop_up.hpp"
#include "game/screens/settings_popup.hpp"
#include "game/screens/splash_screen.hpp"
#include "game/screens/splash_screen_scene.hpp"
#include "game/ui/register_ui_types.hpp"

namespace Games::UI {
namespace {

using engine::Arguments;
using engine::TypeRegistry;

// Registers a view in two steps under one name: the component itself, then the operations that
// views have in common. Types that are not registered as views, such as the leaderboard row, call
// registerComponent directly instead.
template <class View> void RegisterView(const std::string& name) {
    TypeRegistry::registerComponent<View>(name);
    RegisterViewOperations<View>(name);
}

void RegisterMainMenu() {
    const std::string name = "MainMenuScreen";
    RegisterView<MainMenuScreen>(name);
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnCategoryTogglePressed",
        [](MainMenuScreen& s, const Arguments&) { s.OnCategoryTogglePressed(); });
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnLeaderboardClicked",
        [](MainMenuScreen& s, const Arguments&) { s.OnLeaderboardClicked(); });
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnSettingsClicked",
        [](MainMenuScreen& s, const Arguments&) { s.OnSettingsClicked(); });
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnSettingsLayerClicked",
        [](MainMenuScreen& s, const Arguments&) { s.OnSettingsLayerClicked(); });
    // The switch's value arrives as argument 0 and is read as a bool, so the binding has to supply
    // it. The other two toggles below work the same way.
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnMusicToggled",
        [](MainMenuScreen& s, const Arguments& a) { s.OnMusicToggled(a.at(0).asBool()); });
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnSFXToggled",
        [](MainMenuScreen& s, const Arguments& a) { s.OnSFXToggled(a.at(0).asBool()); });
    TypeRegistry::registerOperation<MainMenuScreen>(
        name, "OnPauseToggled",
        [](MainMenuScreen& s, const Arguments& a) { s.OnPauseToggled(a.at(0).asBool()); });
}

void RegisterLeaderboard() {
    const std::string name = "LeaderboardScreen";
    RegisterView<LeaderboardScreen>(name);
    TypeRegistry::registerOperation<LeaderboardScreen>(
        name, "OnHomeButtonClicked",
        [](LeaderboardScreen& s, const Arguments&) { s.OnHomeButtonClicked(); });
    TypeRegistry::registerOperation<LeaderboardScreen>(
        name, "SetLeaderboardData",
        [](LeaderboardScreen& s, const Arguments&) { s.SetLeaderboardData(); });
    TypeRegistry::registerOperation<LeaderboardScreen>(
        name, "ClearCellViews", [](LeaderboardScreen& s, const Arguments&) { s.ClearCellViews(); });

    TypeRegistry::registerComponent<LeaderboardCellView>("LeaderboardCellView");
    TypeRegistry::registerOperation<LeaderboardCellView>(
        "LeaderboardCellView", "SetData", [](LeaderboardCellView& c, const Arguments& a) {
            // Arguments are matched by position: the first is read as a float and the second as a
            // string, so a binding must keep that order.
            c.SetData(a.at(0).asFloat(), a.at(1).asString());
        });
}

void RegisterPopups() {
    RegisterView<QuitPopUp>("QuitPopUp");
    TypeRegistry::registerOperation<QuitPopUp>(
        "QuitPopUp", "OnYesBtnPressed",
        [](QuitPopUp& p, const Arguments&) { p.OnYesBtnPressed(); });
    TypeRegistry::registerOperation<QuitPopUp>(
        "QuitPopUp", "OnNoBtnPressed", [](QuitPopUp& p, const Arguments&) { p.OnNoBtnPressed(); });
    // Gets the shared view operations only; no operation of its own is added.
    RegisterView<SettingsPopup>("SettingsPopup");
}

} // namespace

void RegisterMenuScreenTypes() {
    RegisterMainMenu();
    RegisterLeaderboard();
    RegisterPopups();
    RegisterView<SplashScreen>("SplashScreen");
    // Registered as a plain component, so unlike SplashScreen above it gets no view operations.
    TypeRegistry::registerComponent<SplashScreenScene>("SplashScreenScene");
}

} // namespace Games::UI
