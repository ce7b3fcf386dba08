#pragma once
// SafeArea: fits a user-interface element to the part of the screen not covered by notches or
// rounded corners, once, when the component is created (later changes of orientation or safe
// area are not followed). Put it on the full-screen content of a screen or popup.
//
// The element's anchors are set to the safe area taken as fractions of the element's parent:
// the parent's rect transform, or the root canvas for a canvas object without one (the nearest
// such ancestor counts). So on a window whose shape differs from the canvas's reference, where
// the canvas stands centred with bars beside it, a notch that falls in a bar leaves the element
// its whole parent; the parts of the safe area outside the parent are cut off (anchors stay in
// 0..1). An element outside any canvas takes fractions of the whole screen. The anchored
// position and size delta are not touched (leave them at 0 so the element is exactly the safe
// area). A turned parent gets the box around the turned safe area.
//
// On a desktop the safe area is the whole window, so the element fills its parent.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "engine/widgets/rect_transform.hpp"

class SafeArea : public engine::Component {
public:
    /// Fits the element. Throws std::runtime_error (the element keeps its anchors) when the
    /// object has no rect transform or the parent's rect has no area.
    void awake() override;

private:
    // Not saved with the scene.
    engine::Ref<engine::RectTransform> rectTransform;
    /// The screen's safe area: x, y, width, height in pixels, origin bottom-left.
    engine::Rect safeArea;
    /// The anchors computed from it.
    engine::Vec2 minAnchor;
    engine::Vec2 maxAnchor;
};
