// pennantia in a browser page: the same program as app/main.cpp, on the page's frame loop.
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
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_driver.hpp"
#include "app/autoplay/autoplay_script.hpp"
#include "app/autoplay/game_view.hpp"
#include "app/program.hpp"
#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/time.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/host/host.hpp"
#include "engine/render/sdl/sdl_system.hpp"
#include "engine/web/browser.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/register_game_types.hpp"

namespace {
constexpr engine::Color kClearColor{0.05f, 0.22f, 0.11f, 1};
// Window units; the page sizes the canvas by CSS and SDL follows it at the screen's pixel ratio.
constexpr engine::PixelSize kCanvasSize{540, 960};
std::unique_ptr<engine::Host> g_host;

// The scripted player, when the page asked for one, and what it printed.
std::unique_ptr<app::autoplay::Driver> g_driver;
std::ostringstream g_output;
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
// Why the first scene could not be opened (empty when it was).
std::string g_startError;

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(mixed >> 32);
}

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
    if (!g_startError.empty())
        line << " error=" << g_startError;
    return line.str();
}

void stop(const std::string& why) {
    engine::web::stopMainLoop();
    if (g_host) {
        g_host->shutdown();
        g_host.reset();
    }
    engine::web::setStatus("stopped: " + why);
    engine::web::reportStopped(why);
}

void frame() {
    if (!g_host)
        return;
    try {
        const double start = engine::platform::monotonicSeconds();
        if (g_driver) {
            if (!g_driver->beforeFrame()) {
                g_autoplay = g_driver->failure().empty() ? "done" : "failed";
                if (!g_driver->failure().empty())
                    g_output << "autoplay failed: " << g_driver->failure() << "\n";
                g_driver.reset();
            }
            g_outputText = g_output.str();
        }
        g_host->frame();
        g_times.add(start, engine::platform::monotonicSeconds());
        g_pointers.add(engine::Input::pointerEvents());
        if (g_host->render().framesRendered() == 1)
            engine::web::reportFirstFrame();
        engine::web::setStatus(statusLine(*g_host));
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
    engine::Settings::load(engine::Settings::defaultPath());
    const std::uint32_t seed = seedFromClock();
    engine::Random::seed(seed);
    engine::Log::info("seed: " + std::to_string(seed));
    engine::Application::clearQuitRequest();
    Games::RegisterGameTypes();

    engine::HostOptions options;
    options.display = engine::Display::Window;
    options.size = kCanvasSize;
    options.realClock = true;
    options.sound = true;
    options.drawEveryFrame = true;
    options.clearColor = kClearColor;
    options.saveSettings = true;
    g_host = std::make_unique<engine::Host>(options);
    engine::SceneManager::setBuildList({app::kBootScene, app::kGameScene});
    try {
        engine::SceneManager::loadScene(0);
    } catch (const std::exception& e) {
        // The page keeps running (an empty canvas) and says why, as the status line's last field.
        g_startError = std::string("cannot open the first scene: ") + e.what();
        engine::Log::error("web: " + g_startError);
        engine::web::reportProblem("The game could not start: " + g_startError);
    }
    if (!script.steps.empty() && script.error.empty()) {
        g_driver =
            std::make_unique<app::autoplay::Driver>(script.steps, g_host->events(), g_output);
        g_autoplay = "running";
    }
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
    if (!g_host)
        return;
    g_host->runtime().postFocus(hidden == 0);
    g_host->runtime().postPause(hidden != 0);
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
