#pragma once
// --screenshot-dir: a PNG each time the current screen or the set of open popups changes, and
// at each verdict. A change is photographed once it has settled (kSettleSeconds of game time,
// so a screen's show animation has played), or, if it changes again sooner, just before it
// goes. Files are named by frame number and state: 000412_QuizScreen.png,
// 000530_MainMenuScreen+SettingsPopup.png, 000733_QuizScreen-verdict.png.
#include <functional>
#include <string>

#include "engine/render/render_system.hpp"

namespace app {

class ScreenshotWatcher {
public:
    static constexpr double kSettleSeconds = 0.6;

    /// state names what is on screen now (app::autoplay::stateName by default).
    ScreenshotWatcher(engine::RenderSystem& render, std::string folder,
                      std::function<std::string()> state = {});

    /// Call between frames, before anything acts on the game in the next one: the last frame
    /// drawn is still on screen.
    void check();
    /// At the end of the run: saves the state on screen if it was not saved yet.
    void finish();
    int saved() const { return saved_; }
    /// A change waits for its screenshot: the scripted player holds its next tap meanwhile,
    /// so every screen is photographed as a player sees it, not as it starts to slide in.
    bool settling() const { return !taken_; }

private:
    void save(const std::string& state);

    engine::RenderSystem& render_;
    std::string folder_;
    std::function<std::string()> state_;
    std::string pending_;
    std::string last_;
    double since_ = 0;
    bool taken_ = true;
    int saved_ = 0;
};

} // namespace app
