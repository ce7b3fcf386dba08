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
// OnAnimationStarted is the base's: it only clears the running flag. A hide animation ends on the
// end values too, just before the animator switches the view off, so a hide fade to 0 leaves
// alpha 1.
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
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

/// The kinds that move the content's rect transform, which they find on creation.
class UIRectAnimation : public UIAnimation {
public:
    /// Base hook, then the rect transform of content (throws when content is unset).
    void awake() override;

protected:
    engine::Ref<engine::RectTransform> rectTransform;
};

class UIRotate : public UIRectAnimation {
public:
    /// Degrees about z; the animation always turns from 0 towards it.
    float finalRotation = 0;

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

class UIScale : public UIRectAnimation {
public:
    engine::Vec3 initScale;
    engine::Vec3 finalScale;

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

class UISlide : public UIRectAnimation {
public:
    /// Anchored positions; only x and y are used.
    engine::Vec3 initPos;
    engine::Vec3 finalPos;

    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::UI
