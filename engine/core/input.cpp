/*
 * Turns key and pointer events into state that can be polled during a frame. beginFrame drops the
 * last frame's presses and pointer events, then replays the queues through keyDown, keyUp and
 * pointer. Events fed directly must therefore come after it, or their presses are wiped.
 */
#include "engine/core/input.hpp"

namespace engine {
namespace {
std::size_t idx(Key k) {
    return static_cast<std::size_t>(k);
}
} // namespace

bool Input::getKeyDown(Key key) const {
    return key < Key::Count && down_[idx(key)];
}
bool Input::getKey(Key key) const {
    return key < Key::Count && held_[idx(key)];
}

void Input::queueKeyDown(Key key) {
    queuedKeys_.emplace_back(key, true);
}
void Input::queueKeyUp(Key key) {
    queuedKeys_.emplace_back(key, false);
}
void Input::queuePointer(PointerEvent event) {
    queuedPointer_.push_back(event);
}

void Input::keyDown(Key key) {
    if (key >= Key::Count)
        return;
    // A repeated down while the key is held is no new press.
    if (!held_[idx(key)])
        down_[idx(key)] = true;
    held_[idx(key)] = true;
}

void Input::keyUp(Key key) {
    // down_ stays set, so a press and release within one frame still shows in getKeyDown.
    if (key < Key::Count)
        held_[idx(key)] = false;
}

void Input::pointer(PointerEvent event) {
    pointer_.push_back(event);
    // Scrolling leaves the position and held state alone.
    if (event.type == PointerEvent::Type::Wheel)
        return;
    position_ = event.screen;
    if (event.type == PointerEvent::Type::Down)
        pointerHeld_ = true;
    else if (event.type == PointerEvent::Type::Up)
        pointerHeld_ = false;
}

void Input::beginFrame() {
    down_.fill(false);
    pointer_.clear();
    auto keys = std::move(queuedKeys_);
    queuedKeys_.clear();
    for (auto [key, pressed] : keys)
        pressed ? keyDown(key) : keyUp(key);
    auto events = std::move(queuedPointer_);
    queuedPointer_.clear();
    for (const auto& e : events)
        pointer(e);
}

} // namespace engine
