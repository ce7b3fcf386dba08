#pragma once
// A navigation bar view. It behaves as any view; nothing in the game drives one.
#include "game/ui/base_ui.hpp"

namespace Games::UI {

class NavBar : public BaseUI {};

} // namespace Games::UI
