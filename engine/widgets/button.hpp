#pragma once
// A button: a control (selectable.hpp) whose click invokes onClick, the authored calls and
// then the code listeners (event_list.hpp).
#include "engine/data/event_list.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine {

class Button : public Selectable {
public:
    EventList onClick;

    void visitFields(FieldVisitor& v) override;

protected:
    void clicked(const PointerEventData& data) override;
};

} // namespace engine
