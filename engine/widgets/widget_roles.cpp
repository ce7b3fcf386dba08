/*
 * Works out which widget roles a component's dynamic type has, as a bit mask, and remembers the
 * answer for the life of the process. A lookup tries a 64-slot table, then a map, and only for a
 * type not met before runs the casts, whose result fills both. The caches are unsynchronised
 * statics.
 */
#include "engine/widgets/widget_roles.hpp"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/widgets/canvas.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/child_clipper.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/layout_group.hpp"
#include "engine/widgets/pointer_input_receiver.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine::detail {

std::uint32_t widgetRoles(const Component& c) {
    // Keyed by the type_info's address: one lookup per component instead of a dynamic_cast
    // per widget class. (Two addresses for one type only cost a second entry.)
    // In front of the map, a small direct-mapped table answers most lookups.
    struct Slot {
        const std::type_info* type = nullptr;
        std::uint32_t roles = 0;
    };
    // Empty slots hold a null type, which never equals a typeid address, so they always miss.
    static Slot recent[64];
    static std::unordered_map<const std::type_info*, std::uint32_t> cache;
    const std::type_info* type = &typeid(c);
    // The shift drops the low address bits, which alignment leaves mostly alike, and the mask
    // keeps the index in 0..63: 0x1230 gives 0x123, then slot 35. Types sharing a slot evict each
    // other and fall back to the map.
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (slot.type == type)
        return slot.roles;
    if (auto it = cache.find(type); it != cache.end()) {
        slot = {type, it->second};
        return it->second;
    }
    std::uint32_t roles = 0;
    // Roles combine: a graphic that also handles clicks gets 1 | 512 = 513. A new WidgetRole needs
    // its own test below, or its bit is never set.
    const auto has = [&](bool yes, WidgetRole r) { roles |= yes ? r : 0u; };
    has(dynamic_cast<const Graphic*>(&c) != nullptr, kRoleGraphic);
    has(dynamic_cast<const RectTransform*>(&c) != nullptr, kRoleRectTransform);
    has(dynamic_cast<const CanvasGroup*>(&c) != nullptr, kRoleCanvasGroup);
    has(dynamic_cast<const Selectable*>(&c) != nullptr, kRoleSelectable);
    has(dynamic_cast<const LayoutGroup*>(&c) != nullptr, kRoleLayoutGroup);
    has(dynamic_cast<const PointerInputReceiver*>(&c) != nullptr, kRoleInputReceiver);
    has(dynamic_cast<const Canvas*>(&c) != nullptr, kRoleCanvas);
    has(dynamic_cast<const IPointerDownHandler*>(&c) != nullptr, kRoleDownHandler);
    has(dynamic_cast<const IPointerUpHandler*>(&c) != nullptr, kRoleUpHandler);
    has(dynamic_cast<const IPointerClickHandler*>(&c) != nullptr, kRoleClickHandler);
    has(dynamic_cast<const IDragHandler*>(&c) != nullptr, kRoleDragHandler);
    has(dynamic_cast<const IScrollHandler*>(&c) != nullptr, kRoleScrollHandler);
    has(dynamic_cast<const ChildClipper*>(&c) != nullptr, kRoleChildClipper);
    // A result of 0 is stored too, so components without roles also skip the casts next time.
    cache.emplace(type, roles);
    slot = {type, roles};
    return roles;
}

} // namespace engine::detail
