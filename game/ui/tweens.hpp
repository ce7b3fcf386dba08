#pragma once
// The element tweens that blend one property (animatable.hpp has the timing). lerp(a, b, v)
// is a + (b - a) * v, not clamped; every hook also keeps isAnimationRunning as the base does.
//
//   kind             OnAnimationStarted        OnAnimationRunning(v)        OnAnimationEnded
//   Fade             image alpha = fromAlpha   alpha = lerp(from, to, v)    alpha = finalAlpha
//   FadeCanvasGroup  group alpha = fromAlpha   alpha = lerp(from, to, v)    alpha = finalAlpha
//   Rotate           rotation = finalRotation  rotation = targetRotation*v  rotation = final
//   Scale            scale = fromScale         scale = lerp(from, to, v)    scale = finalScale
//   Translate        position = from.xy        position = lerp of x and y   position = final.xy
//
// Fade keeps the image colour's red, green and blue. Rotations are degrees about z; Rotate
// has no start angle of its own (it shows finalRotation during the delay, then turns from
// targetRotation * curve(0)). Positions are anchored positions.
#include "engine/core/math.hpp"
#include "engine/widgets/canvas_group.hpp"
#include "engine/widgets/image.hpp"
#include "game/ui/animatable.hpp"

namespace Games::UI {

class Fade : public Animatable {
public:
    float fromAlpha = 0;
    float toAlpha = 0;
    float finalAlpha = 0;

    /// The base's creation hook, then the image on the element's object.
    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    void SetAlpha(float alpha);
    engine::Ref<engine::Image> image;
};

class FadeCanvasGroup : public Animatable {
public:
    float fromAlpha = 0;
    float toAlpha = 0;
    float finalAlpha = 0;

    /// The base's creation hook, then the canvas group on the element's object.
    void awake() override;
    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
};

class Rotate : public Animatable {
public:
    float targetRotation = 0;
    float finalRotation = 0;

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

class Scale : public Animatable {
public:
    engine::Vec3 fromScale;
    engine::Vec3 toScale;
    engine::Vec3 finalScale;

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

class Translate : public Animatable {
public:
    /// Anchored positions; x and y are used.
    engine::Vec3 fromPosition;
    engine::Vec3 toPosition;
    engine::Vec3 finalPosition;

    void OnAnimationStarted() override;
    void OnAnimationEnded() override;
    void OnAnimationRunning(float percentage) override;
    void visitFields(engine::FieldVisitor& v) override;
};

} // namespace Games::UI
