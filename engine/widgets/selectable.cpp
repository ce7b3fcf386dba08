/*
 * Keeps the state of one press in three flags and derives both the look and the click from them.
 * held_ and over_ choose the pressed look, while armed_ decides whether a click may fire. Derived
 * controls act through the pressed, dragged and clicked hooks, which are called after the checks
 * here have passed.
 */
#include "engine/widgets/selectable.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/canvas_group.hpp"

namespace engine {

void ColorBlock::visitFields(FieldVisitor& v) {
    field(v, "normalColor", normalColor);
    field(v, "pressedColor", pressedColor);
    field(v, "disabledColor", disabledColor);
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on)
        return;
    interactable_ = on;
    // Dropping the press here means that switching interaction back on before the release neither
    // restores the pressed look nor lets the click fire.
    if (!on) {
        held_ = false;
        armed_ = false;
    }
}

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::stateOf(object()).interactable;
}

SelectionState Selectable::stateFor(bool groupsAllow) const {
    if (!interactable_ || !groupsAllow)
        return SelectionState::Disabled;
    if (held_ && over_)
        return SelectionState::Pressed;
    return SelectionState::Normal;
}

SelectionState Selectable::state() const {
    return stateFor(CanvasGroup::stateOf(object()).interactable);
}

// Takes the groups' answer from the caller, whereas state() looks it up itself.
void Selectable::applyLook(bool groupsAllow) {
    Graphic* g = targetGraphic.tryGet();
    if (!g)
        return;
    switch (stateFor(groupsAllow)) {
    case SelectionState::Disabled:
        g->setTint(colors.disabledColor);
        break;
    case SelectionState::Pressed:
        g->setTint(colors.pressedColor);
        break;
    case SelectionState::Normal:
        g->setTint(colors.normalColor);
        break;
    }
}

void Selectable::onPointerDown(const PointerEventData& data) {
    // Cleared before the checks, so a refused press cannot inherit the arming of an earlier one.
    armed_ = false;
    if (!isActiveAndEnabled() || !isInteractable())
        return;
    held_ = true;
    over_ = true;
    armed_ = true;
    pressed(data);
}

// armed_ stays set, since a click that follows the release still needs it.
void Selectable::onPointerUp(const PointerEventData&) {
    held_ = false;
    over_ = false;
}

void Selectable::onPointerClick(const PointerEventData& data) {
    const bool fire = armed_ && isActiveAndEnabled() && isInteractable();
    armed_ = false;
    if (fire)
        clicked(data);
}

void Selectable::onDrag(const PointerEventData& data) {
    if (!held_)
        return;
    // Updated even when interaction is blocked, so the look is right once a group allows it again.
    over_ = data.overPressTarget;
    if (isInteractable())
        dragged(data);
}

void Selectable::visitFields(FieldVisitor& v) {
    field(v, "interactable", interactable_);
    field(v, "targetGraphic", targetGraphic);
    field(v, "colors", colors);
}

void Selectable::awake() {
    if (!targetGraphic)
        targetGraphic = getComponent<Graphic>();
}

void Selectable::onDisable() {
    held_ = false;
    over_ = false;
    armed_ = false;
    if (Graphic* g = targetGraphic.tryGet())
        g->setTint(colors.normalColor);
}

} // namespace engine
