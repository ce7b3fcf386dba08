/*
 * Switches a view between shown and hidden, at once through its canvas or over time through an
 * animator. awake must run first, because the other operations use the handles it caches.
 */
#include "game/ui/base_ui.hpp"

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/ui/ui_animation.hpp"
#include "game/ui/ui_animator.hpp"

namespace Games::UI {

BaseUI::BaseUI() = default;
BaseUI::~BaseUI() = default;

void BaseUI::awake() {
    content = &object().child(0);
    CacheViewComponents();
}

void BaseUI::CacheViewComponents() {
    canvas = getComponent<engine::Canvas>();
    canvasGroup = content->getComponent<engine::CanvasGroup>();
    uiAnimator = getComponent<UIAnimator>();
    uiAnimation = getComponent<UIAnimation>();
}

void BaseUI::Disable() {
    canvas->setEnabled(false);
    isActive = false;
}

void BaseUI::Enable() {
    canvas->setEnabled(true);
    isActive = true;
}

void BaseUI::Show() {
    if (isActive)
        return;
    canvasGroup->interactable = true;
    if (uiAnimator) {
        // The opposite sequence is stopped first, so a hide still playing does not run on into the
        // new show.
        uiAnimator->StopHide();
        uiAnimator->StartShow();
    } else {
        Enable();
    }
    isActive = true;
    Redraw();
}

void BaseUI::Hide() {
    if (!isActive)
        return;
    canvasGroup->interactable = false;
    if (uiAnimator) {
        uiAnimator->StopShow();
        uiAnimator->StartHide();
    } else {
        Disable();
    }
    // Cleared at once, even while the hide sequence still plays, so a Show in that time is
    // accepted and can interrupt it.
    isActive = false;
}

void BaseUI::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "isActive", isActive);
}

} // namespace Games::UI
