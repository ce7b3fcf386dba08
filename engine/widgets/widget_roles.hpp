#pragma once
// What a component is to the widget system (a graphic, a rect transform, a handler...), found
// once per C++ type and remembered: the canvas walks every component of its tree each frame,
// and testing each against every widget class with dynamic_cast would cost most of the frame.
// Main thread only (the canvas and the event system call it; scene loading does not).
#include <cstdint>

namespace engine {

class Component;

namespace detail {

enum WidgetRole : std::uint32_t {
    kRoleGraphic = 1u << 0,
    kRoleRectTransform = 1u << 1,
    kRoleCanvasGroup = 1u << 2,
    kRoleSelectable = 1u << 3,
    kRoleLayoutGroup = 1u << 4,
    kRoleInputReceiver = 1u << 5,
    kRoleCanvas = 1u << 6,
    kRoleDownHandler = 1u << 7,
    kRoleUpHandler = 1u << 8,
    kRoleClickHandler = 1u << 9,
    kRoleDragHandler = 1u << 10,
    kRoleScrollHandler = 1u << 11,
    kRoleChildClipper = 1u << 12,
};

/// The roles of c's dynamic type (a set of WidgetRole bits).
std::uint32_t widgetRoles(const Component& c);

} // namespace detail
} // namespace engine
