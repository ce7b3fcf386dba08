/*
 * Keeps a toggle's state, its graphic and its group in step. Clicks and the public setters go
 * through one private setter, which applies the group's rule, stores the state, lets the group
 * switch the others off, and then notifies. A toggle and its group hold raw pointers to each other
 * while joined, so leaving, disabling and either destructor must clear the other side.
 */
#include "engine/widgets/toggle.hpp"

#include <algorithm>

#include "engine/widgets/toggle_group.hpp"

namespace engine {

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on)
        return;
    // Uses the group actually joined, not the authored reference, so a toggle that has not joined
    // is free of the group's rule.
    ToggleGroup* g = joined_;
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The group's last toggle that is on stays on.
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn)
            return;
    }
    // Stored before any listener runs, so the others' listeners, which are invoked first, already
    // see this toggle on.
    isOn_ = on;
    if (on && g)
        g->toggleSwitchedOn(*this, notify);
    showGraphic();
    if (notify)
        onValueChanged.invoke(isOn_, &object());
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.tryGet()) {
        Color t = g->tint();
        // Only alpha follows the state; the tint's colour channels are kept.
        t.a = isOn_ ? 1.0f : 0.0f;
        g->setTint(t);
    }
}

void Toggle::applyLook(bool groupsAllow) {
    Selectable::applyLook(groupsAllow);
    // Comes after the base look so that the state decides the alpha even if both tint the same
    // graphic.
    showGraphic();
}

void Toggle::setGroup(ToggleGroup* group) {
    // Recorded even while inactive; onEnable does the joining then.
    group_ = group;
    if (joined_ && joined_ != group) {
        joined_->remove(*this);
        joined_ = nullptr;
    }
    if (group && !joined_ && isActiveAndEnabled()) {
        joined_ = group;
        group->add(*this);
        if (isOn_)
            group->toggleSwitchedOn(*this, false);
    }
}

void Toggle::clicked(const PointerEventData&) {
    setIsOn(!isOn_);
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group_.tryGet(); g && !joined_) {
        joined_ = g;
        g->add(*this);
        if (isOn_)
            g->toggleSwitchedOn(*this, false);
    }
    showGraphic();
}

// The authored group reference stays, so the next onEnable joins again.
void Toggle::onDisable() {
    Selectable::onDisable();
    if (joined_) {
        joined_->remove(*this);
        joined_ = nullptr;
    }
}

Toggle::~Toggle() {
    if (joined_)
        joined_->remove(*this);
}

void Toggle::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    field(v, "isOn", isOn_);
    field(v, "graphic", graphic);
    field(v, "group", group_);
    field(v, "onValueChanged", onValueChanged);
    // Reading writes isOn_ directly, without the group or listeners, so the graphic must be
    // refreshed here.
    if (v.reading())
        showGraphic();
}

// -- ToggleGroup

void ToggleGroup::add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end())
        toggles_.push_back(&t);
}

void ToggleGroup::remove(Toggle& t) {
    toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), &t), toggles_.end());
}

bool ToggleGroup::anyTogglesOn() const {
    return firstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::firstActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::toggleSwitchedOn(Toggle& on, bool notify) {
    // A copy: listeners may change the membership.
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        // Members already off are skipped, so they send no needless notification.
        if (t == &on || !t->isOn_)
            continue;
        t->isOn_ = false;
        t->showGraphic();
        if (notify)
            t->onValueChanged.invoke(false, &t->object());
    }
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    const std::vector<Toggle*> members = toggles_;
    for (Toggle* t : members) {
        if (!t->isOn_)
            continue;
        // Written directly because setIsOn(false) would refuse to switch off the last toggle when
        // allowSwitchOff is false.
        t->isOn_ = false;
        t->showGraphic();
        if (notify)
            t->onValueChanged.invoke(false, &t->object());
    }
}

void ToggleGroup::ensureValidState() {
    if (!allowSwitchOff && !anyTogglesOn() && !toggles_.empty())
        toggles_.front()->setIsOn(true);
}

void ToggleGroup::start() {
    ensureValidState();
}

ToggleGroup::~ToggleGroup() {
    // Without this, a toggle outliving its group would call remove on a destroyed object.
    for (Toggle* t : toggles_)
        t->joined_ = nullptr;
}

void ToggleGroup::visitFields(FieldVisitor& v) {
    field(v, "allowSwitchOff", allowSwitchOff);
}

} // namespace engine
