#pragma once
// The press behaviour shared by buttons, toggles and sliders (a control).
//
// A control takes a press only while it is interactable: its own flag and that of every
// canvas group above it (canvas_group.hpp). A press taken arms the control; the release over
// it (the event system's click) fires the control's action if it is still interactable then.
// A press that began while the control was not interactable never fires it, even if the
// control becomes interactable before the release.
//
// Looks: the control tints its target graphic with one colour of its ColorBlock, at once:
//   disabled  not interactable (own flag or a group)
//   pressed   a press it took is held and the pointer is over it
//   normal    otherwise
// The canvas applies the look when it lays its tree out, before drawing.
#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/widgets/graphic.hpp"
#include "engine/widgets/pointer_events.hpp"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    void visitFields(FieldVisitor& v);
};

enum class SelectionState : std::int32_t { Normal, Pressed, Disabled };
PENNANTIA_ENUM(SelectionState, Normal, Pressed, Disabled)

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IDragHandler {
public:
    // -- Authored fields
    /// The graphic the looks tint; the graphic on the control's own object when none is set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// Accepts interaction now: its own flag and every canvas group above it.
    bool isInteractable() const;
    /// A press it took is held (over it or not).
    bool isHeld() const { return held_; }
    SelectionState state() const;
    /// Applies the look for the state; groupsAllow: the canvas groups above allow interaction.
    virtual void applyLook(bool groupsAllow);

    // -- Pointer handlers (the event system calls these)
    void onPointerDown(const PointerEventData& data) final;
    void onPointerUp(const PointerEventData& data) final;
    void onPointerClick(const PointerEventData& data) final;
    void onDrag(const PointerEventData& data) final;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onDisable() override;

protected:
    /// A press was taken (the control is interactable).
    virtual void pressed(const PointerEventData&) {}
    /// The pointer moved while a press it took is held.
    virtual void dragged(const PointerEventData&) {}
    /// The press it took was released over it and it is still interactable.
    virtual void clicked(const PointerEventData&) {}

private:
    SelectionState stateFor(bool groupsAllow) const;

    bool interactable_ = true;
    bool held_ = false;
    bool over_ = false;
    bool armed_ = false;
};

} // namespace engine
