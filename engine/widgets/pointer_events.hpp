#pragma once
// Pointer notifications: interfaces any component can derive from (besides Component) to be
// told of presses on its object's elements. The event system (event_system.hpp) sends each to
// the nearest object, from the hit element up through its parents, that has a component
// implementing it, and calls only components that are enabled on active objects.
#include "engine/core/math.hpp"

namespace engine {

class Object;

/// What a handler is told. The object pointers are valid during the call.
struct PointerEventData {
    int pointerId = 0;
    /// Window pixels (origin top-left).
    Vec2 position;
    /// Where the press began.
    Vec2 pressPosition;
    /// The object of the element under the pointer now; nullptr over nothing.
    Object* hitObject = nullptr;
    /// The object that took the press (see the routing table in event_system.hpp).
    Object* pressTarget = nullptr;
    /// Whether the element under the pointer now leads to the pressed object (a release
    /// here clicks).
    bool overPressTarget = false;
    /// A wheel's turn (PointerEvent::wheel); zero for presses.
    Vec2 wheel{};
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& data) = 0;
};

/// Pointer moves while a press that began on this object is held.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(const PointerEventData& data) = 0;
};

/// A container that scrolls when a press inside it moves (a scroll view). It hears of every
/// press that begins on an element inside it, whichever element takes the press, so that a
/// list of buttons still scrolls; once the pointer has moved far enough to be a scroll, it
/// takes the press over with EventSystem::claimPress and the element's click is off.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    /// A press began inside (after the press target's down).
    virtual void onScrollBegin(const PointerEventData& data) = 0;
    /// The pointer of that press moved (after the drag target's drag).
    virtual void onScrollDrag(const PointerEventData& data) = 0;
    /// That press ended (after the press target's up and click).
    virtual void onScrollEnd(const PointerEventData& data) = 0;
    /// A mouse wheel or trackpad scrolled over an element inside (data.wheel); no press.
    virtual void onScrollWheel(const PointerEventData& /*data*/) {}
};

} // namespace engine
