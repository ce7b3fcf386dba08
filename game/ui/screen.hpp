#pragma once
// A full-screen view: one is current at a time, chosen by the view controller. The game's
// screens derive from it and extend Show and Hide, always calling the base operation.
#include "game/ui/base_ui.hpp"

namespace Games::UI {

class Screen : public BaseUI {
public:
    /// A "go back" request; nothing in the framework calls it and the base does nothing.
    virtual void Back() {}
};

} // namespace Games::UI
