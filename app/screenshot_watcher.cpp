/*
 * Compares a state string between frames and saves one picture for each stretch in which it stays
 * the same. check() restarts the settling time at a change and saves once the state has held long
 * enough; finish() saves one still waiting.
 */
#include "app/screenshot_watcher.hpp"

#include <cstdio>

#include "app/autoplay/game_view.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace app {

ScreenshotWatcher::ScreenshotWatcher(engine::RenderSystem& render, std::string folder,
                                     std::function<std::string()> state)
    : render_(render), folder_(std::move(folder)),
      state_(state ? std::move(state) : std::function<std::string()>(autoplay::stateName)) {}

void ScreenshotWatcher::check() {
    const std::string now = state_();
    const double time = engine::Time::time();
    // At the first change pending_ is empty but taken_ starts true, so no picture without a state
    // name is written.
    if (now != pending_) {
        // The last frame drawn still shows the state that is going.
        if (!taken_)
            save(pending_);
        pending_ = now;
        since_ = time;
        taken_ = false;
        return;
    }
    // A change seen at 2.0 s is saved by the first check at or after 2.6 s.
    if (!taken_ && time - since_ >= kSettleSeconds) {
        save(pending_);
        taken_ = true;
    }
}

void ScreenshotWatcher::finish() {
    if (!taken_ && !pending_.empty())
        save(pending_);
    taken_ = true;
}

void ScreenshotWatcher::save(const std::string& state) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "%06lld", static_cast<long long>(render_.framesRendered()));
    const std::string path = folder_ + "/" + frame + "_" + state + ".png";
    if (render_.saveScreenshot(path)) {
        ++saved_;
        engine::Log::info("screenshot: " + path);
    }
}

} // namespace app
