/*
 * Forwards show, hide and disable unchanged to Popup and does nothing on redraw.
 */
#include "game/screens/settings_popup.hpp"

namespace Games::UI {

void SettingsPopup::Show() {
    Popup::Show();
}

void SettingsPopup::Hide() {
    Popup::Hide();
}

void SettingsPopup::Disable() {
    Popup::Disable();
}

void SettingsPopup::Redraw() {}

} // namespace Games::UI
