#pragma once
// Records shared by the view animator, the whole-view animations and the element tweens.
#include <cstdint>

#include "engine/core/enum_info.hpp"
#include "engine/data/event_list.hpp"

namespace Games::UI {

/// Which sequence of a view something belongs to.
enum class UIAnimationType : std::int32_t {
    Show = 0,
    Hide = 1,
};
PENNANTIA_ENUM(UIAnimationType, Show, Hide)

/// A callback list that becomes due `time` seconds into a show or hide sequence (the view
/// animator compares the time; the element tweens invoke their events on every step).
struct AnimationEvent {
    float time = 0;
    engine::EventList Event;

    void visitFields(engine::FieldVisitor& v);
};

} // namespace Games::UI
