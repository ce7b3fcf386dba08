/*
 * Drains SDL's event queue once per Input phase and turns each event into input calls, posts to
 * the runtime, or a request to redraw. poll feeds handle, which translates keys through mapKey and
 * positions through mousePixels or touchPixels, so input only sees back-end pixels. The pressed
 * mouse button and the touching fingers are remembered between events: moves and releases count
 * only for a press recorded here, and releaseAll can end whatever is still held.
 */
#include "engine/render/sdl/sdl_platform.hpp"

#include <SDL2/SDL.h>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/render/render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {
std::optional<Key> mapKey(const SDL_Keysym& key) {
    switch (key.scancode) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    default:
        break;
    }
    // Letters and the rest by the key's meaning, so C is C on every keyboard layout.
    switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_c:
        return Key::C;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return Key::Return;
    default:
        return std::nullopt;
    }
}
} // namespace

// Registration comes last: when SDL's events cannot start, the throw leaves no pointer to a
// half-built object in the runtime.
SdlPlatform::SdlPlatform(Runtime& runtime, RenderBackend* backend)
    : runtime_(&runtime), backend_(backend) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL events: ") + SDL_GetError());
    runtime_->addSystem(FramePhase::Input, this, kInputOrder);
}

// Unregisters before stopping the events, so the runtime is not left with a system whose queue is
// gone. SDL counts subsystem starts, so this undoes just the constructor's own.
SdlPlatform::~SdlPlatform() {
    runtime_->removeSystem(this);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlPlatform::runPhase(FramePhase phase) {
    if (phase == FramePhase::Input)
        poll();
}

void SdlPlatform::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event);
}

// Scales by back-end pixels over window units: in a 540-unit-wide window drawn 1080 pixels wide, x
// = 100 becomes 200. Without a back-end or a window for the id, the position stays as it came; a
// window side of zero also skips the scaling, which would divide by it.
Vec2 SdlPlatform::mousePixels(std::uint32_t windowId, int x, int y) const {
    Vec2 p{static_cast<float>(x), static_cast<float>(y)};
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window || !backend_)
        return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const PixelSize pixels = backend_->size();
    if (w > 0 && h > 0) {
        p.x *= static_cast<float>(pixels.width) / static_cast<float>(w);
        p.y *= static_cast<float>(pixels.height) / static_cast<float>(h);
    }
    return p;
}

Vec2 SdlPlatform::touchPixels(float x, float y) const {
    const float w =
        backend_ ? static_cast<float>(backend_->size().width) : static_cast<float>(Screen::width());
    const float h = backend_ ? static_cast<float>(backend_->size().height)
                             : static_cast<float>(Screen::height());
    return {x * w, y * h};
}

// Sends a key up for every Key, held or not, since no record of held keys is kept here. Pointers
// get their Up at the last position seen. Clearing the records makes the late moves and releases
// of those presses fall through in handle.
void SdlPlatform::releaseAll() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        runtime_->input().keyUp(static_cast<Key>(k));
    if (mouseDown_) {
        mouseDown_ = false;
        runtime_->input().pointer({PointerEvent::Type::Up, mousePosition_, 0});
    }
    for (const auto& [id, position] : fingerPositions_)
        runtime_->input().pointer({PointerEvent::Type::Up, position, id});
    fingers_.clear();
    fingerPositions_.clear();
}

// The window's pixels are not what was last drawn (uncovered, resized, renewed): the next
// frame draws in full even when nothing in it changed.
void SdlPlatform::redrawWhole() {
    if (RenderSystem* render = RenderSystem::find())
        render->invalidate();
}

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        Application::quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        runtime_->postPause(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        runtime_->postPause(false);
        redrawWhole(); // a phone may have dropped the window's pixels meanwhile
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            runtime_->postFocus(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A key still held when focus returns is not pressed again by its auto-repeats, as
            // SDL_KEYDOWN drops them; it takes a fresh press.
            releaseAll();
            runtime_->postFocus(false);
            break;
        // SDL sends this for size changes made by the program as well as by the user, unlike
        // SDL_WINDOWEVENT_RESIZED.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (backend_)
                backend_->resize(event.window.data1, event.window.data2);
            redrawWhole();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            redrawWhole();
            break;
        default:
            break;
        }
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        redrawWhole();
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0)
            if (auto key = mapKey(event.key.keysym))
                runtime_->input().keyDown(*key);
        break;
    case SDL_KEYUP:
        if (auto key = mapKey(event.key.keysym))
            runtime_->input().keyUp(*key);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Without the SDL_TOUCH_MOUSEID test a finger would arrive twice, once as pointer 0 and
        // once under its own id.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            mousePosition_ = mousePixels(event.button.windowID, event.button.x, event.button.y);
            runtime_->input().pointer({PointerEvent::Type::Down, mousePosition_, 0});
        }
        break;
    case SDL_MOUSEMOTION:
        // Hovering sends nothing: only a drag begun by a recorded press moves pointer 0.
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
            mousePosition_ = mousePixels(event.motion.windowID, event.motion.x, event.motion.y);
            runtime_->input().pointer({PointerEvent::Type::Move, mousePosition_, 0});
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // mouseDown_ is false when releaseAll has already sent the Up, so pointer 0 is not
        // released twice.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            mouseDown_) {
            mouseDown_ = false;
            mousePosition_ = mousePixels(event.button.windowID, event.button.x, event.button.y);
            runtime_->input().pointer({PointerEvent::Type::Up, mousePosition_, 0});
        }
        break;
    case SDL_MOUSEWHEEL: {
        // Over the pointer wherever it is, pressed or not; a trackpad's fractions when SDL has
        // them. "Natural" scrolling comes flipped: undone, so y above 0 always shows what is
        // above.
#if SDL_VERSION_ATLEAST(2, 26, 0)
        const Vec2 at = mousePixels(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY);
#else
        // Older SDL events carry no pointer position, so the current one is asked for; it may have
        // moved since the wheel turned.
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const Vec2 at = mousePixels(event.wheel.windowID, x, y);
#endif
#if SDL_VERSION_ATLEAST(2, 0, 18)
        Vec2 turn{event.wheel.preciseX, event.wheel.preciseY};
#else
        Vec2 turn{static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)};
#endif
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            turn = {-turn.x, -turn.y};
        if (event.wheel.which != SDL_TOUCH_MOUSEID && (turn.x != 0 || turn.y != 0))
            runtime_->input().pointer({PointerEvent::Type::Wheel, at, 0, turn});
        break;
    }
    case SDL_FINGERDOWN: {
        // The lowest id no finger holds.
        int id = 1;
        // Starts at 1 because 0 is the mouse. With fingers 1 and 2 down and 1 lifted, the next
        // finger gets 1 again, and the one after it 3.
        while (fingerPositions_.count(id) != 0)
            ++id;
        fingers_[event.tfinger.fingerId] = id;
        const Vec2 p = touchPixels(event.tfinger.x, event.tfinger.y);
        fingerPositions_[id] = p;
        runtime_->input().pointer({PointerEvent::Type::Down, p, id});
        break;
    }
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(event.tfinger.fingerId);
        // A finger let go by releaseAll is no longer in the map, so the rest of its drag is
        // ignored until it touches anew.
        if (it == fingers_.end())
            break;
        const Vec2 p = touchPixels(event.tfinger.x, event.tfinger.y);
        // Kept so that releaseAll can lift the finger where it last was.
        fingerPositions_[it->second] = p;
        runtime_->input().pointer({PointerEvent::Type::Move, p, it->second});
        break;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(event.tfinger.fingerId);
        if (it == fingers_.end())
            break;
        const Vec2 p = touchPixels(event.tfinger.x, event.tfinger.y);
        runtime_->input().pointer({PointerEvent::Type::Up, p, it->second});
        // Frees the pointer id for the next finger. It must precede the erase below, which
        // invalidates the iterator the id is read from.
        fingerPositions_.erase(it->second);
        fingers_.erase(it);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
