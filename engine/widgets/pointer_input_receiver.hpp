#pragma once
// A pointer-input receiver: the switch for pointer input into a subtree, usually on a view's
// canvas. While it is switched off (setEnabled(false)) nothing on its object or below takes a
// tap: rays pass through as if the subtree were not there. While it is on, it also receives
// the presses inside its subtree that no nearer handler takes, and tells its listeners.
// A canvas without one takes input as usual.
#include "engine/core/component.hpp"
#include "engine/data/event_list.hpp"
#include "engine/widgets/pointer_events.hpp"

namespace engine {

class PointerInputReceiver : public Component,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler {
public:
    Signal<const PointerEventData&> onPointerDownEvent;
    Signal<const PointerEventData&> onPointerUpEvent;
    Signal<const PointerEventData&> onPointerClickEvent;

    /// False when a switched-off receiver sits on o or above it.
    static bool inputAllowed(const Object& o);

    void onPointerDown(const PointerEventData& data) override { onPointerDownEvent.invoke(data); }
    void onPointerUp(const PointerEventData& data) override { onPointerUpEvent.invoke(data); }
    void onPointerClick(const PointerEventData& data) override { onPointerClickEvent.invoke(data); }
};

} // namespace engine
