#pragma once
// The event system: turns the frame's pointer events (engine::Input, window pixels) into
// pointer notifications for user-interface elements (pointer_events.hpp). It is a frame
// system of the Input phase, ordered after the back-end's polling (kInputOrder).
//
// Hit test. A window point is tried against the enabled root canvases from the top down
// (highest sortingOrder first, then the last in tree order); in each, the elements from the
// last drawn to the first. The first graphic that takes rays wins: raycastTarget on, enabled
// on an active object, under no canvas group with blocksRaycasts off and no switched-off
// pointer-input receiver or canvas, and containing the point in its element's rect as turned
// and scaled on screen. A point in the bars beside a letterboxed canvas hits nothing there.
//
// Routing. From the hit graphic's object, a notification goes to the nearest object, itself
// or a parent, that has a component implementing its interface; every such component of
// that object (enabled, on an active object) is called, in component order.
//
//   Event        | State                       | What happens
//   -------------+-----------------------------+----------------------------------------------
//   down at p    | p hits graphic G            | press target T := nearest down handler from
//                |                             | G (else nearest click handler); T's down
//                |                             | handlers get down; drag target := nearest
//                |                             | drag handler; scroll target S := nearest
//                |                             | scroll handler from G, which gets scroll
//                |                             | begin; the pointer is captured by T
//   down at p    | p hits nothing              | nothing is told; the pointer is captured by
//                |                             | nothing (its up clicks nothing)
//   down         | pointer already captured    | first released as an up at the same place
//   move to p    | captured, drag target D     | D's drag handlers get drag; overPressTarget
//                |                             | says whether p leads back to T; then S's
//                |                             | scroll handlers get scroll drag
//   move         | not captured                | nothing
//   up at p      | captured by T               | T's up handlers get up, wherever p is
//   up at p      | nearest click handler from  | then T's click handlers get click
//                | p's hit is T                |
//   up at p      | p hits something else or    | no click
//                | nothing                     |
//   up at p      | scroll target S             | after up and click, S gets scroll end
//   up           | not captured                | nothing
//   wheel at p   | p hits graphic G            | the nearest scroll handler from G gets
//                |                             | scroll wheel; no press, no capture
//   wheel at p   | p hits nothing              | nothing
//   claimPress   | captured by T               | T's up handlers get up now, at the last
//                |                             | place the pointer was; T and D are dropped
//                |                             | (no more drags, the release clicks nothing);
//                |                             | S keeps the press to its end
//   any          | T destroyed meanwhile       | nothing is sent to it
//
// Canvas groups with interactable off do not stop notifications: the controls below them
// (buttons, toggles, sliders) ignore them (selectable.hpp), and so should any handler that
// honours interactability. Each handler call runs inside the failure boundary.
#include <cstdint>
#include <map>
#include <type_traits>

#include "engine/core/enum_info.hpp"
#include "engine/core/input.hpp"
#include "engine/core/runtime.hpp"
#include "engine/widgets/canvas.hpp"
#include "engine/widgets/pointer_events.hpp"
#include "engine/widgets/widget_roles.hpp"

namespace engine {

/// What a tap through the event system came to.
enum class TapResult : std::int32_t {
    /// The click reached the widget (or a handler inside it) and the control there took it.
    Clicked,
    /// Something else lies over the widget's centre and took the tap instead.
    Covered,
    /// The tap reached the widget's control, which is not interactable and ignored it.
    NotInteractable,
    /// The tap reached the widget, but nothing there handles clicks.
    NoHandler,
    /// Nothing takes a tap at the widget's centre: it is inactive, off its canvas or off
    /// screen, has no size, or its canvas is switched off.
    Unreachable
};
PENNANTIA_ENUM(TapResult, Clicked, Covered, NotInteractable, NoHandler, Unreachable)

class EventSystem : public FrameSystem {
public:
    /// After the back-end's polling in the Input phase.
    static constexpr int kInputOrder = 100;
    /// The pointer id tap() uses, apart from any real finger.
    static constexpr int kTapPointerId = -1;

    /// Registers with runtime for the Input phase and becomes the current event system until
    /// destroyed. runtime must outlive it.
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current event system, or nullptr.
    static EventSystem* find() { return CurrentInstance<EventSystem>::find(); }
    /// The current event system; throws std::logic_error when there is none.
    static EventSystem& current();

    /// The runtime whose pointer events this system routes.
    Runtime& runtime() const { return *runtime_; }

    /// Routes this frame's pointer events (Input phase).
    void runPhase(FramePhase phase) override;
    /// Routes one pointer event now, by the table above.
    void dispatch(const PointerEvent& event);

    /// Presses the widget as a finger would: a down and an up at the centre of its rect, now,
    /// through the same hit test and routing (so a covered or non-interactable widget is not
    /// clicked). For the autoplay driver and tests.
    [[nodiscard]] TapResult tap(const RectTransform& widget);
    /// What tap(widget) would come to now, without pressing anything: Clicked when a tap would
    /// reach an interactable control there. The autoplay driver waits on it before each tap.
    [[nodiscard]] TapResult probe(const RectTransform& widget) const;

    /// The topmost graphic under a window point over every root canvas.
    static RaycastHit raycastAll(Vec2 windowPoint);
    /// The nearest object, o itself or a parent, with an enabled component (on an active
    /// object) implementing H; nullptr when there is none.
    template <class H> static Object* findHandler(Object* o);
    /// findHandler's walk: components with the role, or (role 0) those is() accepts.
    static Object* findHandlerIn(Object* o, std::uint32_t role, bool (*is)(Component&));

    /// A scroll handler takes the pointer's press over (see the table): the element that took
    /// the press is released without a click. Ignored when the pointer holds no press.
    void claimPress(int pointerId);

    /// The object that holds the pointer's press, or nullptr.
    Object* pressTarget(int pointerId) const;
    bool isCaptured(int pointerId) const { return presses_.count(pointerId) != 0; }
    /// Forgets every held press; their handlers get no up.
    void reset() { presses_.clear(); }

private:
    struct Press {
        Ref<Object> target;
        Ref<Object> dragTarget;
        Ref<Object> scrollTarget;
        Vec2 pressPosition;
        /// Where the pointer was last (the press or the latest move).
        Vec2 position;
    };
    /// Routes the event; returns the object that got a click, if any.
    Object* route(const PointerEvent& event);
    /// The tap's aim at a widget: its window centre and what lies there; Unreachable in
    /// `result` when nothing takes a tap at the centre.
    struct Aim {
        TapResult result = TapResult::Unreachable;
        Vec2 centre;
        bool covered = false;
        bool interactable = true;
        Object* hit = nullptr;
    };
    static Aim aimAt(const RectTransform& widget);
    static bool leadsTo(Object* hit, Object* target);

    Runtime* runtime_;
    std::map<int, Press> presses_;
    CurrentInstance<EventSystem> current_{*this};
};

namespace detail {
template <class H> constexpr std::uint32_t handlerRole() {
    if constexpr (std::is_same_v<H, IPointerDownHandler>)
        return kRoleDownHandler;
    else if constexpr (std::is_same_v<H, IPointerUpHandler>)
        return kRoleUpHandler;
    else if constexpr (std::is_same_v<H, IPointerClickHandler>)
        return kRoleClickHandler;
    else if constexpr (std::is_same_v<H, IDragHandler>)
        return kRoleDragHandler;
    else if constexpr (std::is_same_v<H, IScrollHandler>)
        return kRoleScrollHandler;
    else
        return 0;
}
} // namespace detail

template <class H> Object* EventSystem::findHandler(Object* o) {
    return findHandlerIn(o, detail::handlerRole<H>(),
                         [](Component& c) { return dynamic_cast<H*>(&c) != nullptr; });
}

} // namespace engine
