#pragma once
// A toggle: a control (selectable.hpp) with an on/off state that a click flips. Its graphic
// (a check mark) shows while it is on. Changing the state through setIsOn invokes
// onValueChanged with the new state; setIsOnWithoutNotify changes it silently.
//
// In a toggle group (toggle_group.hpp) at most one toggle is on: switching one on switches
// the others off (each notifying its own listeners when the change notifies), and unless the
// group allows switching off, the toggle that is on cannot be switched off.
#include "engine/data/event_list.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    // -- Authored fields (after the control's)
    /// Shown while the toggle is on (its tint alpha is 1 when on, 0 when off).
    Ref<Graphic> graphic;
    ValueEventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the state; invokes onValueChanged when it changes.
    void setIsOn(bool on);
    /// Sets the state without invoking onValueChanged (the group's rule still holds, and the
    /// other toggles it switches off are not notified either).
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.tryGet(); }
    /// Joins group (nullptr: none); a toggle that is on switches the others off.
    void setGroup(ToggleGroup* group);

    /// The control's look, and the graphic shown or hidden by the state.
    void applyLook(bool groupsAllow) override;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    ~Toggle() override;

protected:
    void clicked(const PointerEventData& data) override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    ToggleGroup* joined_ = nullptr;
};

} // namespace engine
