#pragma once
// The quit confirmation that the quiz screen's quit button opens. Yes ends the running quiz
// and returns to the main menu (nothing is recorded, no result screen); no closes the popup
// and the quiz goes on exactly where it stands. Escape closes it as no does, through the view
// controller, without the click. The popup pauses nothing: the stopwatch and the question's
// scene run on while it is open.
#include "game/ui/popup.hpp"

namespace Games::UI {

class QuitPopUp : public Popup {
public:
    /// A click, the quiz ended by the quiz core, the main menu, then this popup hides.
    void OnYesBtnPressed();
    /// A click, then this popup hides.
    void OnNoBtnPressed();

    void Show() override;
    void Hide() override;
};

} // namespace Games::UI
