#pragma once
// The view controller: decides which screen is on display and opens and closes popups, by the
// names they are registered under. Screens never hold one another; they call ChangeView or
// ShowPopup on ViewController::Instance. At most one screen is current; popups lie over it
// and open and close independently (each popup's isActive is the only record of it). It
// draws and animates nothing itself: it calls the views' Show, Hide, Disable, Redraw and
// Fill (base_ui.hpp).
//
// First frame (start): every registered screen is disabled, in registry order, then
// initScreen is shown unless it is None. Every frame (update): when Escape went down this
// frame, the first registered popup (registry order) that is active is hidden, and nothing
// else; the key never touches screens.
//
// Failures: a name that is not registered raises std::out_of_range naming it; a registry row,
// toast or current view that is missing raises engine::MissingReferenceError. Whatever the
// call changed before stays changed (a ChangeView to an unregistered name has already
// hidden the old screen and set previousView; ShowPopup has already logged the name).
#include <string>
#include <vector>

#include "engine/core/ref.hpp"
#include "game/ui/nav_bar.hpp"
#include "game/ui/popup.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/singleton.hpp"
#include "game/ui/view_names.hpp"

namespace Games::UI {

/// One row of the screen registry.
struct ScreenView {
    engine::Ref<Screen> screen;
    ScreenName screenName = ScreenName::None;
    /// Stored with the row; nothing reads it.
    bool hasNavBar = false;

    void visitFields(engine::FieldVisitor& v);
};

/// One row of the popup registry.
struct PopupView {
    engine::Ref<Popup> popup;
    PopupName popupName = PopupName::None;

    void visitFields(engine::FieldVisitor& v);
};

class ViewController : public Singleton<ViewController> {
public:
    /// Hides the current screen (when there is one and it still exists, after remembering it
    /// as previousView), then shows the first screen registered under the name and makes it
    /// current. Changing to the current screen hides and shows it again.
    void ChangeView(ScreenName screen);
    /// Logs the popup's name (as "QuitPopUp"), then shows the first popup registered under it.
    void ShowPopup(PopupName popupName);
    /// Hides the first popup registered under the name; logs nothing.
    void HidePopup(PopupName popupName);
    /// Fills the toast with description (in upper case), shows it and hides it after delay
    /// seconds of real time. Each call schedules its own hide; an earlier one is not cancelled
    /// and may close a later toast early.
    void ShowToast(const std::string& description, float delay);
    /// Redraws the current screen.
    void RedrawView();

    /// The first component of type T on the registered screen's object, or nullptr.
    template <class T> T* GetScreen(ScreenName sName) const {
        return screens.at(CheckedIndex(GetScreenIndex(sName), sName))
            .screen->template getComponent<T>();
    }
    /// The first component of type T on the registered popup's object, or nullptr.
    template <class T> T* GetPopup(PopupName sName) const {
        return popups.at(CheckedIndex(GetPopupIndex(sName), sName))
            .popup->template getComponent<T>();
    }

    // -- State, for reading
    const engine::Ref<Screen>& CurrentView() const { return currentView; }
    const engine::Ref<Screen>& PreviousView() const { return previousView; }

    // -- Authored
    ScreenName initScreen = ScreenName::None;
    std::vector<ScreenView> screens;
    std::vector<PopupView> popups;
    /// Nothing reads it.
    engine::Ref<NavBar> navBar;
    /// The popup ShowToast uses; it need not be registered.
    engine::Ref<Popup> toast;

    void start() override;
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    /// The first frame: disables every registered screen, then shows initScreen.
    void Init();
    /// The position of the first row with the name, or -1.
    int GetScreenIndex(ScreenName name) const;
    int GetPopupIndex(PopupName name) const;
    /// index as a registry position; throws std::out_of_range naming the name when it is -1.
    static std::size_t CheckedIndex(int index, ScreenName name);
    static std::size_t CheckedIndex(int index, PopupName name);

    engine::Ref<Screen> currentView;
    engine::Ref<Screen> previousView;
};

/// The enumeration member's name ("QuitPopUp"), or its number when it names no member.
std::string NameOf(PopupName name);
std::string NameOf(ScreenName name);

} // namespace Games::UI
