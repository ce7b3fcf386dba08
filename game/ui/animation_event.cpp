/*
 * Names the fields of an event record for the visitor: its time and its callbacks.
 */
#include "game/ui/animation_event.hpp"

#include "engine/data/field_visitor.hpp"

namespace Games::UI {

void AnimationEvent::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "time", time);
    engine::field(v, "Event", Event);
}

} // namespace Games::UI
