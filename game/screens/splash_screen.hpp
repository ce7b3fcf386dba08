#pragma once
// The game scene's first screen (the view controller's initial screen): each show starts one
// wait of 2 seconds of scaled game time, after which the view controller changes to the main
// menu.
#include "engine/core/routine_handle.hpp"
#include "game/ui/screen.hpp"

namespace Games::UI {

class SplashScreen : public Screen {
public:
    /// The base show, then the wait.
    void Show() override;
    void Hide() override;

    static constexpr float kSplashSeconds = 2.0f;

private:
    engine::Routine ShowSplashScreen();
};

} // namespace Games::UI
