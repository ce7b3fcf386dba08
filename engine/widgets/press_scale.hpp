#pragma once
// Press feedback for any control (a Toggle, a Slider, a Button): while a press on its object is
// held the element swells to `pressedScale` times the scale it was authored at, and on release
// it settles back, each over `duration` seconds of real time with an ease-out. A press is
// ignored while a control on the same object does not accept interaction.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/widgets/pointer_events.hpp"

namespace engine {

class PressScale : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // -- Authored fields
    float pressedScale = 1.05f;
    /// Length of the swell and of the settle, in seconds.
    float duration = 0.2f;

    void awake() override;
    void update() override;
    void onDisable() override;
    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;

    bool isPressed() const { return pressed_; }

    void visitFields(FieldVisitor& v) override;

private:
    void moveTo(float factor);
    void apply(float factor);

    Vec3 restScale_{1, 1, 1};
    float from_ = 1;
    float to_ = 1;
    float current_ = 1;
    float elapsed_ = 0;
    bool pressed_ = false;
};

} // namespace engine
