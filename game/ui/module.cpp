/*
 * Visits the base view's fields first, then adds the reference to the parent screen.
 */
#include "game/ui/module.hpp"

#include "engine/data/field_visitor.hpp"

namespace Games::UI {

void Module::visitFields(engine::FieldVisitor& v) {
    BaseUI::visitFields(v);
    engine::field(v, "parentScreen", parentScreen);
}

} // namespace Games::UI
