/*
 * Keeps the input state in one static struct, fed by two routes: queued events wait for
 * beginFrame, direct calls take effect at once. beginFrame must come before a frame's direct
 * calls, because it clears the presses and pointer events gathered so far; held keys and the
 * pointer position carry over.
 */
#include "engine/core/input.hpp"

#include <array>

namespace engine {
namespace {
struct State {
    std::array<bool, static_cast<std::size_t>(Key::Count)> held{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> down{};
    std::vector<PointerEvent> pointer;
    Vec2 position{};
    bool pointerHeld = false;

    std::vector<std::pair<Key, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointer;
} g;

std::size_t idx(Key k) {
    return static_cast<std::size_t>(k);
}
} // namespace

bool Input::getKeyDown(Key key) {
    return key < Key::Count && g.down[idx(key)];
}
bool Input::getKey(Key key) {
    return key < Key::Count && g.held[idx(key)];
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return g.pointer;
}
Vec2 Input::pointerPosition() {
    return g.position;
}
bool Input::pointerHeld() {
    return g.pointerHeld;
}

void Input::queueKeyDown(Key key) {
    g.queuedKeys.emplace_back(key, true);
}
void Input::queueKeyUp(Key key) {
    g.queuedKeys.emplace_back(key, false);
}
void Input::queuePointer(PointerEvent event) {
    g.queuedPointer.push_back(event);
}

void Input::keyDown(Key key) {
    if (key >= Key::Count)
        return;
    // Only the step from up to down is a press, so repeated keyDown calls for a held key add none.
    if (!g.held[idx(key)])
        g.down[idx(key)] = true;
    g.held[idx(key)] = true;
}

void Input::keyUp(Key key) {
    // down stays set, so a key pressed and released within one frame still reads as pressed in it.
    if (key < Key::Count)
        g.held[idx(key)] = false;
}

void Input::pointer(PointerEvent event) {
    g.pointer.push_back(event);
    g.position = event.screen;
    if (event.type == PointerEvent::Type::Down)
        g.pointerHeld = true;
    else if (event.type == PointerEvent::Type::Up)
        g.pointerHeld = false;
}

void Input::beginFrame() {
    g.down.fill(false);
    g.pointer.clear();
    auto keys = std::move(g.queuedKeys);
    // A moved-from vector has no promised content; clear makes it surely empty.
    g.queuedKeys.clear();
    for (auto [key, pressed] : keys)
        pressed ? keyDown(key) : keyUp(key);
    auto events = std::move(g.queuedPointer);
    g.queuedPointer.clear();
    for (const auto& e : events)
        pointer(e);
}

void Input::reset() {
    g = State{};
}

} // namespace engine
