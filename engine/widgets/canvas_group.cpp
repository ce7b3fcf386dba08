/*
 * Combines the enabled groups on an object and its ancestors into one GroupState, walking up to
 * the top of the scene.
 */
#include "engine/widgets/canvas_group.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/widget_roles.hpp"

namespace engine {

GroupState CanvasGroup::combined() const {
    return stateOf(object());
}

GroupState CanvasGroup::stateOf(const Object& o) {
    GroupState s;
    for (const Object* p = &o; p; p = p->parent())
        combineOn(*p, s);
    return s;
}

// Adds to s without resetting it, so the caller starts from a default GroupState and may call this
// for one object after another.
void CanvasGroup::combineOn(const Object& o, GroupState& s) {
    // Every enabled group on the object counts: two with alpha 0.5 multiply s.alpha by 0.25.
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        const Component& c = o.componentAt(i);
        if (!(detail::widgetRoles(c) & detail::kRoleCanvasGroup) || !c.enabled())
            continue;
        const auto* g = static_cast<const CanvasGroup*>(&c);
        s.alpha *= effectiveGroupAlpha(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
}

void CanvasGroup::visitFields(FieldVisitor& v) {
    field(v, "alpha", alpha);
    field(v, "interactable", interactable);
    field(v, "blocksRaycasts", blocksRaycasts);
}

} // namespace engine
