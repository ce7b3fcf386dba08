#pragma once
// The platform layer: the first Input-phase system of every frame. It drains SDL's event
// queue and turns what it finds into engine input and application events:
//   keys      Escape (and Android's Back, SDL_SCANCODE_AC_BACK / SDLK_AC_BACK), C, Space,
//             Return (and keypad Enter), the arrows -> Input key down / up (repeats ignored)
//   mouse     the left button acts as a finger, pointer id 0: down, moves while held, up;
//             the wheel (and a trackpad's two-finger scroll) -> a Wheel pointer event where
//             the pointer is, in notches, natural scrolling undone
//   touch     each finger gets a pointer id from 1 up while it touches; positions are the
//             normalised finger positions times the back-end's pixel size
//   window    focus lost / gained -> Runtime::postFocus (losing focus also lets go of held
//             keys and pointers, whose release would go to another window); size changed ->
//             the back-end's resize
//   app       SDL_APP_WILLENTERBACKGROUND / SDL_APP_DIDENTERFOREGROUND -> Runtime::postPause
//   quit      SDL_QUIT, SDL_APP_TERMINATING -> Application::quit()
// Mouse positions are converted from window units to the back-end's pixels (they differ on
// high-DPI screens). Mouse events that SDL makes up from touches are ignored.
#include <cstdint>
#include <map>

#include "engine/core/input.hpp"
#include "engine/core/runtime.hpp"

union SDL_Event;

namespace engine {

class RenderBackend;

class SdlPlatform : public FrameSystem {
public:
    /// Runs before every other Input-phase system.
    static constexpr int kInputOrder = -1000;

    /// Starts SDL's event subsystem and registers with runtime. backend (may be null) gives
    /// pixel sizes and is told of resizes; both must outlive the platform.
    SdlPlatform(Runtime& runtime, RenderBackend* backend);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    void runPhase(FramePhase phase) override;
    /// Handles every queued event now.
    void poll();
    /// Handles one event.
    void handle(const SDL_Event& event);

private:
    Vec2 mousePixels(std::uint32_t windowId, int x, int y) const;
    Vec2 touchPixels(float x, float y) const;
    void releaseAll();
    static void redrawWhole();

    Runtime* runtime_;
    RenderBackend* backend_;
    bool mouseDown_ = false;
    Vec2 mousePosition_{};
    std::map<std::int64_t, int> fingers_; // SDL finger id -> pointer id
    std::map<int, Vec2> fingerPositions_;
};

} // namespace engine
