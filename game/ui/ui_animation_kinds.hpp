#pragma once
// The four whole-view animations, each changing one property of the view's content
// (ui_animation.hpp). lerp(a, b, v) below is a + (b - a) * v, not clamped.
//
//   kind      OnAnimationRunning(v)                          OnAnimationEnded
//   UIFade    canvas group alpha = lerp(initial, target, v)  alpha = 1 (whatever targetAlpha)
//   UIRotate  rotation = finalRotation * v degrees about z   rotation = finalRotation
//   UIScale   scale = (lerp x, lerp y, 0)                    scale = finalScale (all three)
//   UISlide   anchored position = lerp of x and y            anchored position = finalPos.xy
//
// OnAnimationStarted only clears the running flag. A hide animation ends on the end values
// too, just before the animator switches the view off, so a hide fade to 0 leaves alpha 1.
#include "engine/core/math.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/ui/ui_animation.hpp"

namespace Games::UI {

class UIFade : public UIAnimation {
public:
    float initialAlpha = 0;
    float targetAlpha = 0;

    /// Base hook, then the canvas group on content (throws when content is unset).
    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

class UIRotate : public UIAnimation {
public:
    /// Degrees about z; the animation always turns from 0 towards it.
    float finalRotation = 0;

    /// Base hook, then the rect transform of content (throws when content is unset).
    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
};

class UIScale : public UIAnimation {
public:
    engine::Vec3 initScale;
    engine::Vec3 finalScale;

    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
};

class UISlide : public UIAnimation {
public:
    /// Anchored positions; only x and y are used.
    engine::Vec3 initPos;
    engine::Vec3 finalPos;

    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::RectTransform> rectTransform;
};

} // namespace Games::UI
