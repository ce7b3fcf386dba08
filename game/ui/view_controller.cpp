/*
 * Switches screens, popups and the toast by calling their view methods. A request by name runs
 * through one path: a linear search gives a row position or -1, CheckedIndex turns -1 into an
 * exception, and the row's view is then called. ChangeView alone moves currentView and
 * previousView, and RedrawView relies on the former.
 */
#include "game/ui/view_controller.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/utilities/helper.hpp"

namespace Games::UI {
namespace {
// A value outside the enumeration still yields readable text for logs and exceptions: 9 gives "9".
template <class E> std::string EnumName(E value) {
    const auto name = engine::enumTable<E>().nameOf(static_cast<std::int64_t>(value));
    return name.empty() ? std::to_string(static_cast<std::int64_t>(value)) : std::string(name);
}
} // namespace

std::string NameOf(PopupName name) {
    return EnumName(name);
}

std::string NameOf(ScreenName name) {
    return EnumName(name);
}

void ScreenView::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "screen", screen);
    engine::field(v, "screenName", screenName);
    engine::field(v, "hasNavBar", hasNavBar);
}

void PopupView::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "popup", popup);
    engine::field(v, "popupName", popupName);
}

void ViewController::start() {
    Init();
}

// Disabling comes first because initScreen is itself one of the rows and would otherwise be
// switched off after being shown. Popups are not touched here.
void ViewController::Init() {
    for (std::size_t i = 0; i < screens.size(); ++i)
        screens[i].screen->Disable();
    if (initScreen != ScreenName::None)
        ChangeView(initScreen);
}

void ViewController::update() {
    if (!runtime()->input().getKeyDown(engine::Key::Escape))
        return;
    for (std::size_t i = 0; i < popups.size(); ++i) {
        Popup& popup = popups[i].popup.get();
        if (popup.isActive) {
            popup.Hide();
            // One key press closes one popup; a second active one waits for the next press.
            return;
        }
    }
}

// On the first change there is nothing to hide, so previousView stays empty. Going from the menu
// to the quiz and then the leaderboard leaves the quiz in it.
void ViewController::ChangeView(ScreenName screen) {
    if (currentView) {
        previousView = currentView;
        currentView->Hide();
    }
    const std::size_t index = CheckedIndex(GetScreenIndex(screen), screen);
    currentView = screens[index].screen;
    currentView->Show();
}

void ViewController::ShowPopup(PopupName popupName) {
    engine::Log::info(NameOf(popupName));
    const std::size_t index = CheckedIndex(GetPopupIndex(popupName), popupName);
    popups[index].popup->Show();
}

void ViewController::HidePopup(PopupName popupName) {
    const std::size_t index = CheckedIndex(GetPopupIndex(popupName), popupName);
    popups[index].popup->Hide();
}

void ViewController::ShowToast(const std::string& description, float delay) {
    toast->Fill(description);
    toast->Show();
    // The callback reads toast when it runs, so it hides whichever popup the field refers to at
    // that time.
    Helper::Execute(
        *this, [this] { toast->Hide(); }, delay);
}

void ViewController::RedrawView() {
    currentView->Redraw();
}

// When two rows share a name, the later one can't be reached by name, though Init still disables
// it.
int ViewController::GetScreenIndex(ScreenName name) const {
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (screens[i].screenName == name)
            return static_cast<int>(i);
    return -1;
}

int ViewController::GetPopupIndex(PopupName name) const {
    for (std::size_t i = 0; i < popups.size(); ++i)
        if (popups[i].popupName == name)
            return static_cast<int>(i);
    return -1;
}

std::size_t ViewController::CheckedIndex(int index, ScreenName name) {
    // The test has to precede the cast, which would turn -1 into a huge position.
    if (index < 0)
        throw std::out_of_range("no screen is registered as " + NameOf(name));
    return static_cast<std::size_t>(index);
}

std::size_t ViewController::CheckedIndex(int index, PopupName name) {
    if (index < 0)
        throw std::out_of_range("no popup is registered as " + NameOf(name));
    return static_cast<std::size_t>(index);
}

// currentView and previousView are left out: they are built up at run time by ChangeView.
void ViewController::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "initScreen", initScreen);
    engine::field(v, "screens", screens);
    engine::field(v, "popups", popups);
    engine::field(v, "navBar", navBar);
    engine::field(v, "toast", toast);
}

} // namespace Games::UI
