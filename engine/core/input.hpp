#pragma once
// Keys and pointer events of the current frame. A back-end feeds them during the input phase;
// tests queue them before a frame. The mouse acts as a finger (pointer id 0).
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key { Escape, C, Space, Return, Left, Right, Up, Down, Count };

struct PointerEvent {
    enum class Type { Down, Move, Up } type;
    Vec2 screen; // window pixels, origin top-left
    int id = 0;
};

class Input {
public:
    /// Whether the key went down in this frame.
    static bool getKeyDown(Key key);
    /// Whether the key is held.
    static bool getKey(Key key);
    /// Pointer events of this frame, in order.
    static const std::vector<PointerEvent>& pointerEvents();
    static Vec2 pointerPosition();
    static bool pointerHeld();

    // -- Feeding
    /// Applies in the next frame's input phase.
    static void queueKeyDown(Key key);
    static void queueKeyUp(Key key);
    static void queuePointer(PointerEvent event);
    /// Applies at once (back-ends call these while they poll).
    static void keyDown(Key key);
    static void keyUp(Key key);
    static void pointer(PointerEvent event);
    /// Clears this frame's transient state and applies the queue (the runtime calls it).
    static void beginFrame();
    static void reset();
};

} // namespace engine
