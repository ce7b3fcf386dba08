/*
 * Turns pointer events into handler calls on scene objects. A press is hit-tested against the
 * canvases from the top down, the search climbs from the object hit to the nearest one with a
 * fitting handler, and the targets found stay in presses_ under the pointer's id until release.
 * Moves and releases work from that record, and claimPress empties its press and drag targets so
 * that only scroll handlers go on receiving it. tap sends a press and a release through the same
 * route, while probe judges from the hit test alone.
 */
#include "engine/widgets/event_system.hpp"

#include <stdexcept>
#include <vector>

#include "engine/core/guard.hpp"
#include "engine/core/object.hpp"
#include "engine/render/screen.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine {
namespace {
/// Calls f on every component of o implementing H (enabled, on an active object).
template <class H, class F> void sendTo(Object* o, const char* what, F f) {
    // Lets callers pass on the result of a failed search or an expired handle without testing it.
    if (!o)
        return;
    // Handles: a handler may add, remove or destroy components.
    std::vector<Ref<Component>> refs;
    refs.reserve(o->componentCount());
    for (std::size_t i = 0; i < o->componentCount(); ++i)
        refs.emplace_back(&o->componentAt(i));
    // The list is fixed before the first call, so a component added by a handler does not get this
    // event. Whether one is alive and enabled is asked just before its turn, so a handler can also
    // silence those after it.
    for (std::size_t i = 0; i < refs.size(); ++i) {
        Component* c = refs[i].tryGet();
        if (!c || !c->isActiveAndEnabled())
            continue;
        // The handler interfaces are separate from the component's class chain, so a run-time cast
        // is needed to reach them.
        if (H* h = dynamic_cast<H*>(c))
            guarded(o, what, [&] { f(*h); });
    }
}

bool isWithin(const Object* o, const Object& ancestor) {
    // Starts at o itself, so an object counts as within itself.
    for (; o; o = o->parent())
        if (o == &ancestor)
            return true;
    return false;
}

Object* pressTargetFor(Object* hit) {
    // A pointer-down handler wins even when a click handler sits closer to the hit object.
    if (Object* down = EventSystem::findHandler<IPointerDownHandler>(hit))
        return down;
    return EventSystem::findHandler<IPointerClickHandler>(hit);
}
} // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(&runtime) {
    runtime_->addSystem(FramePhase::Input, this, kInputOrder);
}

EventSystem::~EventSystem() {
    // The runtime holds a plain pointer to this system and must outlive it, since it is called
    // here.
    runtime_->removeSystem(this);
}

Object* EventSystem::findHandlerIn(Object* o, std::uint32_t role, bool (*is)(Component&)) {
    for (; o; o = o->parent())
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component& c = o->componentAt(i);
            // A role of 0 means the handler type has no role bit, and the slower predicate decides
            // instead.
            const bool handles = role ? (detail::widgetRoles(c) & role) != 0 : is(c);
            // A disabled handler does not stop the climb; the search goes on to the parent.
            if (handles && c.isActiveAndEnabled())
                return o;
        }
    return nullptr;
}

EventSystem& EventSystem::current() {
    return CurrentInstance<EventSystem>::get(
        "no event system is running: construct an engine::EventSystem (or an engine::Host) "
        "first");
}

void EventSystem::runPhase(FramePhase phase) {
    if (phase != FramePhase::Input)
        return;
    // A copy, so handlers that cause new input cannot disturb the loop.
    const std::vector<PointerEvent> events = runtime_->input().pointerEvents();
    for (const PointerEvent& e : events)
        dispatch(e);
}

RaycastHit EventSystem::raycastAll(Vec2 windowPoint) {
    const std::vector<Canvas*> roots = Canvas::rootCanvases();
    // The list runs from lowest to highest, so it is read backwards. A canvas without a hit lets
    // the search fall through to the one beneath it.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (RaycastHit hit = (*it)->raycast(windowPoint))
            return hit;
    return {};
}

Object* EventSystem::pressTarget(int pointerId) const {
    auto it = presses_.find(pointerId);
    // Null has several causes: no press under this id, a press that had no target or was claimed,
    // or a target destroyed since.
    return it == presses_.end() ? nullptr : it->second.target.tryGet();
}

bool EventSystem::leadsTo(Object* hit, Object* target) {
    if (!target || !hit)
        return false;
    // Both searches are tried because a press target may have been chosen as either kind of
    // handler.
    return findHandler<IPointerClickHandler>(hit) == target || pressTargetFor(hit) == target;
}

void EventSystem::dispatch(const PointerEvent& event) {
    route(event);
}

Object* EventSystem::route(const PointerEvent& event) {
    const int id = event.id;
    switch (event.type) {
    case PointerEvent::Type::Down: {
        // A second press under the same id means the first was never released. Ending it here
        // gives its handlers their pointer up before the record is overwritten.
        if (presses_.count(id))
            route({PointerEvent::Type::Up, event.screen, id});
        const RaycastHit hit = raycastAll(event.screen);
        Object* down = findHandler<IPointerDownHandler>(hit.object);
        Object* target = down ? down : findHandler<IPointerClickHandler>(hit.object);
        PointerEventData data;
        data.pointerId = id;
        data.position = event.screen;
        data.pressPosition = event.screen;
        data.hitObject = hit.object;
        data.pressTarget = target;
        data.overPressTarget = target != nullptr;
        Press press;
        press.target = target;
        // Each kind of target is searched for separately, so one press can serve a button and the
        // scroll view around it.
        press.dragTarget = findHandler<IDragHandler>(hit.object);
        Object* scroll = findHandler<IScrollHandler>(hit.object);
        press.scrollTarget = scroll;
        press.pressPosition = event.screen;
        press.position = event.screen;
        // Stored before any handler runs, so that a handler can already claim the press or ask for
        // its target.
        presses_[id] = press;
        sendTo<IPointerDownHandler>(down, "pointer down",
                                    [&](IPointerDownHandler& h) { h.onPointerDown(data); });
        sendTo<IScrollHandler>(scroll, "scroll begin",
                               [&](IScrollHandler& h) { h.onScrollBegin(data); });
        return nullptr;
    }
    case PointerEvent::Type::Move: {
        auto it = presses_.find(id);
        if (it == presses_.end())
            return nullptr;
        // Updated even when nobody listens for drags, because claimPress reads the last position
        // from here.
        it->second.position = event.screen;
        const Press press = it->second;
        Object* drag = press.dragTarget.tryGet();
        Object* scroll = press.scrollTarget.tryGet();
        // Leaves before the hit test, which would lay out canvases for nothing.
        if (!drag && !scroll)
            return nullptr;
        const RaycastHit hit = raycastAll(event.screen);
        PointerEventData data;
        data.pointerId = id;
        data.position = event.screen;
        data.pressPosition = press.pressPosition;
        data.hitObject = hit.object;
        data.pressTarget = press.target.tryGet();
        data.overPressTarget = leadsTo(hit.object, data.pressTarget);
        sendTo<IDragHandler>(drag, "pointer drag", [&](IDragHandler& h) { h.onDrag(data); });
        // The drag handlers may have claimed or ended the press.
        it = presses_.find(id);
        if (it == presses_.end())
            return nullptr;
        // After a claim the target is empty, so the scroll handlers see no press target and
        // overPressTarget false.
        data.pressTarget = it->second.target.tryGet();
        data.overPressTarget = leadsTo(hit.object, data.pressTarget);
        sendTo<IScrollHandler>(it->second.scrollTarget.tryGet(), "scroll drag",
                               [&](IScrollHandler& h) { h.onScrollDrag(data); });
        return nullptr;
    }
    case PointerEvent::Type::Up: {
        auto it = presses_.find(id);
        if (it == presses_.end())
            return nullptr;
        const Press press = it->second;
        presses_.erase(it); // handlers may start a new press
        Object* target = press.target.tryGet();
        const RaycastHit hit = raycastAll(event.screen);
        PointerEventData data;
        data.pointerId = id;
        data.position = event.screen;
        data.pressPosition = press.pressPosition;
        data.hitObject = hit.object;
        data.pressTarget = target;
        data.overPressTarget = leadsTo(hit.object, target);
        // Sliding off a button and releasing elsewhere still sends it the pointer up below, but no
        // click.
        const bool click = target && findHandler<IPointerClickHandler>(hit.object) == target;
        sendTo<IPointerUpHandler>(target, "pointer up",
                                  [&](IPointerUpHandler& h) { h.onPointerUp(data); });
        Object* clicked = nullptr;
        // The handle is asked again because a pointer-up handler may have destroyed the target.
        if (click && press.target) {
            sendTo<IPointerClickHandler>(target, "pointer click",
                                         [&](IPointerClickHandler& h) { h.onPointerClick(data); });
            clicked = target;
        }
        // Sent after a claimed press too: claimPress leaves scrollTarget in place.
        sendTo<IScrollHandler>(press.scrollTarget.tryGet(), "scroll end",
                               [&](IScrollHandler& h) { h.onScrollEnd(data); });
        return clicked;
    }
    // Needs no press: the wheel goes to whatever scroll handler is under the pointer at that
    // moment, and presses_ is left alone.
    case PointerEvent::Type::Wheel: {
        const RaycastHit hit = raycastAll(event.screen);
        Object* scroll = findHandler<IScrollHandler>(hit.object);
        PointerEventData data;
        data.pointerId = id;
        data.position = event.screen;
        data.pressPosition = event.screen;
        data.hitObject = hit.object;
        data.wheel = event.wheel;
        sendTo<IScrollHandler>(scroll, "scroll wheel",
                               [&](IScrollHandler& h) { h.onScrollWheel(data); });
        return nullptr;
    }
    }
    return nullptr;
}

void EventSystem::claimPress(int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end())
        return;
    Object* target = it->second.target.tryGet();
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = it->second.position;
    data.pressPosition = it->second.pressPosition;
    data.hitObject = raycastAll(it->second.position).object;
    data.pressTarget = target;
    data.overPressTarget = leadsTo(data.hitObject, target);
    // Emptied before the handlers are called, so anything they trigger finds the press already
    // claimed. The later release then has no target and cannot click.
    it->second.target = Ref<Object>();
    it->second.dragTarget = Ref<Object>();
    // The former target gets its pointer up now, as the real release will no longer reach it.
    sendTo<IPointerUpHandler>(target, "pointer up",
                              [&](IPointerUpHandler& h) { h.onPointerUp(data); });
}

// Each early return leaves the result at its starting value, which tap and probe test before using
// the other members.
EventSystem::Aim EventSystem::aimAt(const RectTransform& widget) {
    Aim aim;
    if (!widget.isActiveAndEnabled())
        return aim;
    Canvas* canvas = widget.canvas();
    if (!canvas || !canvas->isActiveAndEnabled())
        return aim;
    const auto centre = widget.windowCenter();
    if (!centre || widget.rect().empty())
        return aim;
    const Rect window{0, 0, static_cast<float>(Screen::width()),
                      static_cast<float>(Screen::height())};
    if (!window.contains(*centre))
        return aim;
    const RaycastHit hit = raycastAll(*centre);
    if (!hit)
        return aim;
    aim.centre = *centre;
    aim.hit = hit.object;
    // A hit on a child, such as a label inside a button, does not count as covered.
    aim.covered = !isWithin(hit.object, widget.object());
    // Read from the object that would take the press, which may be an ancestor of the widget. One
    // locked control on it is enough to make the aim not interactable.
    if (Object* target = pressTargetFor(hit.object))
        for (Selectable* s : target->getComponents<Selectable>())
            aim.interactable = aim.interactable && s->isInteractable();
    aim.result = TapResult::Clicked;
    return aim;
}

TapResult EventSystem::tap(const RectTransform& widget) {
    // The control's state is read before the tap: the click may lock it.
    const Aim aim = aimAt(widget);
    if (aim.result == TapResult::Unreachable)
        return aim.result;
    route({PointerEvent::Type::Down, aim.centre, kTapPointerId});
    Object* clicked = route({PointerEvent::Type::Up, aim.centre, kTapPointerId});
    // The events have been sent by now, so when the widget is covered, whatever lay on top
    // received the tap. This test comes first because a click reported here would belong to that
    // other object.
    if (aim.covered)
        return TapResult::Covered;
    if (!clicked)
        return TapResult::NoHandler;
    if (!aim.interactable)
        return TapResult::NotInteractable;
    return TapResult::Clicked;
}

// Gives its answers in the same order as tap but sends no events. It cannot foresee what handlers
// do: one that destroys the target on pointer up makes tap report NoHandler where this reports
// Clicked.
TapResult EventSystem::probe(const RectTransform& widget) const {
    const Aim aim = aimAt(widget);
    if (aim.result == TapResult::Unreachable)
        return aim.result;
    if (aim.covered)
        return TapResult::Covered;
    if (!findHandler<IPointerClickHandler>(aim.hit))
        return TapResult::NoHandler;
    if (!aim.interactable)
        return TapResult::NotInteractable;
    return TapResult::Clicked;
}

} // namespace engine
