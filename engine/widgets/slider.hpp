#pragma once
// A slider: a control (selectable.hpp) holding a value between minValue and maxValue (0..1 by
// default). Its fill rect is stretched from the start edge to the value's place (its anchors
// along the slider's axis become 0 and the normalised value); its handle rect stands at that
// place. A press or drag on it, while it is interactable, moves the value to the pointer's
// place along the fill rect's parent (else the handle's parent, else the slider itself).
// Values are clamped to the range (a value that is not a number counts as minValue); a
// change through setValue invokes onValueChanged, setValueWithoutNotify changes it silently.
#include <cstdint>

#include "engine/core/enum_info.hpp"
#include "engine/data/event_list.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/selectable.hpp"

namespace engine {

enum class SliderDirection : std::int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
PENNANTIA_ENUM(SliderDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

class Slider : public Selectable {
public:
    // -- Authored fields (after the control's)
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ValueEventList<float> onValueChanged;

    SliderDirection direction() const { return direction_; }
    void setDirection(SliderDirection d);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Sets the range (swapped when given the wrong way round) and clamps the value into it,
    /// notifying when the value changes.
    void setRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float n);

    /// The value a raw input becomes (clamped, rounded with wholeNumbers).
    float clampValue(float v) const;

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;

protected:
    void pressed(const PointerEventData& data) override;
    void dragged(const PointerEventData& data) override;

private:
    void set(float v, bool notify);
    void updateVisuals();
    void moveTo(const PointerEventData& data);

    SliderDirection direction_ = SliderDirection::LeftToRight;
    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

} // namespace engine
