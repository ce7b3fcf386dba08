/*
 * Passes a click on to onClick, with the button's own object as argument.
 */
#include "engine/widgets/button.hpp"

namespace engine {

void Button::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "onClick", onClick);
}

void Button::clicked(const PointerEventData&) {
    onClick.invoke(&object());
}

} // namespace engine
