#pragma once
// Keys and pointer events of the current frame, for one runtime (Runtime::input()). A back-end
// feeds them during the input phase; tests and the scripted player queue them before a frame.
// The mouse acts as a finger (pointer id 0). Components reach it through their runtime
// (Component::runtime()).
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key { Escape, C, Space, Return, Left, Right, Up, Down, Count };

struct PointerEvent {
    /// Wheel: a mouse wheel or a trackpad's two-finger scroll over `screen`, by `wheel`.
    enum class Type { Down, Move, Up, Wheel } type;
    Vec2 screen; // window pixels, origin top-left
    int id = 0;
    /// Wheel: notches (fractions from a trackpad); y above 0 rolls away from the player, to
    /// see what is above, x above 0 to the right. Zero for the other types.
    Vec2 wheel{};
};

class Input {
public:
    /// Whether the key went down in this frame.
    [[nodiscard]] bool getKeyDown(Key key) const;
    /// Whether the key is held.
    [[nodiscard]] bool getKey(Key key) const;
    /// Pointer events of this frame, in order.
    [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const { return pointer_; }
    [[nodiscard]] Vec2 pointerPosition() const { return position_; }
    [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }

    // -- Feeding (a wheel event is a pointer event that presses nothing)
    /// Applies in the next frame's input phase.
    void queueKeyDown(Key key);
    void queueKeyUp(Key key);
    void queuePointer(PointerEvent event);
    /// Applies at once (back-ends call these while they poll).
    void keyDown(Key key);
    void keyUp(Key key);
    void pointer(PointerEvent event);
    /// Clears this frame's transient state and applies the queue (the runtime calls it).
    void beginFrame();

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::vector<PointerEvent> pointer_;
    Vec2 position_{};
    bool pointerHeld_ = false;

    std::vector<std::pair<Key, bool>> queuedKeys_;
    std::vector<PointerEvent> queuedPointer_;
};

} // namespace engine
