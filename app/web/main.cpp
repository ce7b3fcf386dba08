// pennantia in a browser page: the same start-up as app/main.cpp (app/startup.hpp), on the
// page's frame loop.
// The content is packed into the download (/content), the data folder is the browser's storage
// (/persistent, read back before main() runs), and the page reads a status line:
//   frame=N scene=NAME state=STATE frame_ms=X interval_ms=Y storage=loaded|empty
//   pointer_downs=N pointer_ups=N last_pointer=X,Y autoplay=none|running|done|failed [error=WHY]
// ("state" is the current screen and open popups as the autoplay driver names them, e.g.
// "MainMenuScreen+QuitPopUp"; "frame_ms" the time one frame takes to run, "interval_ms" the
// time between frames, both smoothed over about a second; the pointer counts and the last
// position, in canvas pixels, of what touch and mouse delivered; "error", last on the line, why
// the first scene could not be opened).
//
// ?autoplay=SCRIPT in the page's address plays the --autoplay script (lines separated by
// newlines or ';'); what it prints is read with Module.pennantiaOutput().
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay_driver.hpp"
#include "app/autoplay/autoplay_script.hpp"
#include "app/autoplay/game_view.hpp"
#include "app/startup.hpp"
#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/host/host.hpp"
#include "engine/render/sdl/sdl_system.hpp"
#include "engine/web/browser.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace {
// What the scripted player printed; before the game, which prints there.
std::ostringstream g_output;
// The game, started as on a desktop (app/startup.hpp); the canvas is the window, in window
// units: the page sizes it by CSS and SDL follows it at the screen's pixel ratio.
std::unique_ptr<app::Game> g_game;
std::string g_outputText;
const char* g_autoplay = "none";

// Frame timings, smoothed over about a second of frames.
struct FrameTimes {
    double workMs = 0;
    double intervalMs = 0;
    double lastStart = -1;
    void add(double start, double end) {
        constexpr double kWeight = 1.0 / 60.0;
        workMs += ((end - start) * 1000.0 - workMs) * kWeight;
        if (lastStart >= 0)
            intervalMs += ((start - lastStart) * 1000.0 - intervalMs) * kWeight;
        lastStart = start;
    }
};
FrameTimes g_times;

// Pointer events the program has seen (touch and mouse alike), for the page's tests.
struct Pointers {
    long downs = 0;
    long ups = 0;
    engine::Vec2 last{};
    void add(const std::vector<engine::PointerEvent>& events) {
        for (const engine::PointerEvent& e : events) {
            if (e.type == engine::PointerEvent::Type::Down)
                ++downs;
            else if (e.type == engine::PointerEvent::Type::Up)
                ++ups;
            else
                continue;
            last = e.screen;
        }
    }
};
Pointers g_pointers;

std::string statusLine(engine::Host& host) {
    std::ostringstream line;
    line << "frame=" << engine::Time::frameCount() << " scene=" << host.scene().name()
         << " state=" << app::autoplay::stateName();
    line.precision(3);
    line << std::fixed << " frame_ms=" << g_times.workMs << " interval_ms=" << g_times.intervalMs
         << " storage=" << (engine::web::storageLoaded() ? "loaded" : "empty");
    line.precision(0);
    line << " pointer_downs=" << g_pointers.downs << " pointer_ups=" << g_pointers.ups
         << " last_pointer=" << g_pointers.last.x << "," << g_pointers.last.y
         << " autoplay=" << g_autoplay;
    if (!g_game->startError().empty())
        line << " error=" << g_game->startError();
    return line.str();
}

void stop(const std::string& why) {
    engine::web::stopMainLoop();
    if (g_game) {
        g_game->finish();
        g_game.reset();
    }
    engine::web::setStatus("stopped: " + why);
    engine::web::reportStopped(why);
}

void frame() {
    if (!g_game)
        return;
    try {
        const double start = engine::monotonicSeconds();
        const bool playing = g_game->beforeFrame();
        if (const app::autoplay::Driver* driver = g_game->driver()) {
            if (!playing && std::string_view(g_autoplay) == "running") {
                g_autoplay = driver->failure().empty() ? "done" : "failed";
                if (!driver->failure().empty())
                    g_output << "autoplay failed: " << driver->failure() << "\n";
            }
            g_outputText = g_output.str();
        }
        engine::Host& host = g_game->host();
        host.frame();
        g_times.add(start, engine::monotonicSeconds());
        g_pointers.add(host.runtime().input().pointerEvents());
        if (host.render().framesRendered() == 1)
            engine::web::reportFirstFrame();
        engine::web::setStatus(statusLine(host));
        if (engine::Application::quitRequested())
            stop("quit");
    } catch (const std::exception& e) {
        engine::Log::error(std::string("web: frame failed: ") + e.what());
        stop(e.what());
    }
}

int start() {
    engine::Application::setDataPath(engine::web::kContentFolder);
    if (!engine::Application::setPersistentDataPath(engine::web::kPersistentFolder)) {
        engine::Log::error("web: no data folder at " + std::string(engine::web::kPersistentFolder));
        return 1;
    }
    if (!engine::web::storageLoaded())
        engine::Log::warning("web: the browser's storage could not be read; starting empty");
    // One page runs on this folder at a time; what an interrupted write left goes.
    engine::removeStaleTemporaryFiles(engine::web::kPersistentFolder);
    app::autoplay::Script script;
    if (std::string text = engine::web::pageSetting("autoplay"); !text.empty()) {
        for (char& c : text)
            if (c == ';')
                c = '\n';
        script = app::autoplay::parseScript(text);
        if (!script.error.empty()) {
            g_output << "autoplay failed: " << script.error << "\n";
            g_outputText = g_output.str();
            g_autoplay = "failed";
        }
    }
    engine::web::useBrowserStorage();
    app::StartOptions options;
    if (script.error.empty())
        options.script = std::move(script.steps);
    g_game = std::make_unique<app::Game>(options, g_output);
    if (!g_game->startError().empty()) {
        // The page keeps running (an empty canvas) and says why, as the status line's last field.
        engine::Log::error("web: " + g_game->startError());
        engine::web::reportProblem("The game could not start: " + g_game->startError());
    }
    if (g_game->driver())
        g_autoplay = "running";
    engine::web::runMainLoop(frame);
    return 0;
}
} // namespace

int main() {
    try {
        if (start() == 0)
            return 0;
        stop("could not start");
    } catch (const std::exception& e) {
        engine::Log::error(std::string("web: cannot start: ") + e.what());
        stop(e.what());
    }
    return 1;
}

// The page was hidden (hidden = 1: another app or tab came to the front, or the page is going
// away) or shown again (0). A hidden page gets no more frames and a phone may end it without
// warning, so the game hears it as a focus loss and a pause, and one frame runs now to deliver
// them: the save file and the settings are written (and copied to the browser's storage)
// before this returns.
extern "C" PENNANTIA_WEB_EXPORT void pennantia_page_hidden(int hidden) {
    if (!g_game)
        return;
    g_game->host().runtime().postFocus(hidden == 0);
    g_game->host().runtime().postPause(hidden != 0);
    if (hidden)
        frame();
}

// What the autoplay driver printed so far (Module.pennantiaOutput in browser.js).
extern "C" PENNANTIA_WEB_EXPORT const char* pennantia_output() {
    return g_outputText.c_str();
}

// The window-pixel centre of the first button on the current screen or an open popup whose
// click calls the operation ("OnLeaderboardClicked"), as "x,y"; empty when there is none. The
// browser test taps there through the touch screen.
extern "C" PENNANTIA_WEB_EXPORT const char* pennantia_button_centre(const char* operation) {
    static std::string answer;
    answer.clear();
    auto* vc = app::autoplay::controller();
    if (!vc || !operation)
        return answer.c_str();
    std::vector<const engine::Object*> roots;
    const auto current = app::autoplay::currentScreen();
    for (const auto& row : vc->screens)
        if (current && row.screenName == *current && row.screen)
            roots.push_back(&row.screen->object());
    for (Games::UI::PopupName popup : app::autoplay::openPopups())
        if (const engine::Object* o = app::autoplay::popupObject(popup))
            roots.push_back(o);
    for (const engine::Object* root : roots)
        if (engine::RectTransform* button = app::autoplay::boundButton(*root, operation))
            if (const auto centre = button->windowCenter()) {
                answer = std::to_string(centre->x) + "," + std::to_string(centre->y);
                break;
            }
    return answer.c_str();
}
