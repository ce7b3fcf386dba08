/*
 * Finds which child of a view its animations act on and keeps the basic running flag. Derived
 * kinds depend on awake having set content before they take components from it; visitFields passes
 * on just the authored type and curve.
 */
#include "game/ui/ui_animation.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/ui/nav_bar.hpp"
#include "game/ui/popup.hpp"
#include "game/ui/screen.hpp"

namespace Games::UI {

void UIAnimation::awake() {
    if (getComponent<Popup>()) {
        content = &object().child(1);
        overlay = &object().child(0);
    } else if (getComponent<Screen>() || getComponent<NavBar>()) {
        overlay = nullptr;
        content = &object().child(0);
    } else {
        engine::Log::info("No Base UI on : " + object().name());
    }
    // Looked up in all three cases, so a Module still gets its baseUI although content stays
    // unset.
    canvas = getComponent<engine::Canvas>();
    baseUI = getComponent<BaseUI>();
}

void UIAnimation::OnAnimationStarted() {
    isAnimationRunning = false;
}

void UIAnimation::OnAnimationEnded() {
    isAnimationRunning = false;
}

void UIAnimation::OnAnimationRunning(float) {
    isAnimationRunning = true;
}

void UIAnimation::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "uIAnimationType", uIAnimationType);
    engine::field(v, "animationCurve", animationCurve);
}

} // namespace Games::UI
