#pragma once
// A popup without behaviour of its own, registered as SettingsPopup. Nothing in the game opens
// it: the music and effects switches live in the main menu's own settings panel.
#include "game/ui/popup.hpp"

namespace Games::UI {

class SettingsPopup : public Popup {
public:
    void Show() override;
    void Hide() override;
    void Disable() override;
    /// Nothing to refresh.
    void Redraw() override;
};

} // namespace Games::UI
