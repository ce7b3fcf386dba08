/*
 * Builds frame routines that change an object's position, scale or colour over time, count a text
 * up or down, or fire callbacks after delays. Moves and scalings of both target types share one
 * template, Tween, which receives a plain write function for the property concerned; a fade has
 * its own loop of the same shape because it must first pick a component. The work starts when a
 * component runs the returned routine, so what it needs is kept in the routine's frame as values
 * or engine::Ref handles. In tweens and fades the callbacks come last, so a target destroyed on
 * the way keeps them from running.
 */
#include "game/utilities/helper_timed.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "game/utilities/truncate.hpp"

namespace {

using engine::Vec3;
using Action = HelperTimed::Action;

// Each callback is tested just before its own call, so the ones ahead of an empty one have already
// run and the ones behind it never do. An exception thrown by a callback ends the sequence in the
// same way.
void InvokeAll(const std::vector<Action>& actions, const char* operation) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i])
            throw std::invalid_argument(std::string(operation) + ": callback " + std::to_string(i) +
                                        " is empty");
        actions[i]();
    }
}

/// Whether axis moves the x, y and z components.
struct AxisMask {
    bool x = false, y = false, z = false;
};

AxisMask MaskOf(HelperTimed::Axis axis) {
    using Axis = HelperTimed::Axis;
    switch (axis) {
    case Axis::X:
        return {true, false, false};
    case Axis::Y:
        return {false, true, false};
    case Axis::Z:
        return {false, false, true};
    case Axis::XY:
        return {true, true, false};
    case Axis::XZ:
        return {true, false, true};
    case Axis::YZ:
        return {false, true, true};
    case Axis::ALL:
        return {true, true, true};
    }
    // Reached only by a value cast from outside the enumeration. With no axis set, Shake still
    // runs for its full duration but adds a zero offset.
    return {};
}

// Each step is computed from the fixed endpoints and not from the target's present value, so
// rounding does not build up and moves made by other code are overwritten. For example, x going
// from 2 to 10 over 2 seconds is 2 + 8 * 0.25 = 4 at elapsed 0.5. The operation name is kept as a
// bare pointer across the waits, so it must be a string that outlives the routine, such as a
// literal.
template <class T>
engine::Routine Tween(engine::Ref<T> target, Vec3 from, Vec3 to, float duration,
                      std::vector<Action> actions, void (*write)(T&, Vec3), const char* operation) {
    float elapsed = 0;
    // A duration of 0 or less skips the loop, which also keeps the division below from ever seeing
    // a zero.
    while (elapsed < duration && target) {
        write(*target, from + (to - from) * engine::clamp01(elapsed / duration));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop seldom lands on the end value: with a duration of 1, elapsed may go from 0.98 to
    // 1.01 and leave before writing the last step. A target destroyed during the loop makes get()
    // throw here, ahead of the callbacks.
    write(target.get(), to);
    InvokeAll(actions, operation);
    co_await engine::NextFrame{};
}

void WriteWorldPosition(engine::Object& o, Vec3 v) {
    o.transform().setPosition(v);
}
void WriteLocalScale(engine::Object& o, Vec3 v) {
    o.transform().localScale = v;
}
void WriteAnchoredPosition(engine::RectTransform& rt, Vec3 v) {
    rt.setAnchoredPosition(v.xy());
}
void WriteRectScale(engine::RectTransform& rt, Vec3 v) {
    rt.setLocalScale(v);
}

/// The component whose colour a fade changes: an image, a sprite renderer or a text mesh.
class FadeTarget {
public:
    /// The first of the three on go; an empty target when it has none.
    static FadeTarget On(engine::Object& go) {
        FadeTarget t;
        if (auto* image = go.getComponent<engine::Image>()) {
            t.kind_ = Kind::Image;
            t.image_ = image;
        } else if (auto* sprite = go.getComponent<engine::SpriteRenderer>()) {
            t.kind_ = Kind::Sprite;
            t.sprite_ = sprite;
        } else if (auto* mesh = go.getComponent<engine::TextMesh>()) {
            t.kind_ = Kind::Mesh;
            t.mesh_ = mesh;
        }
        return t;
    }
    bool found() const { return kind_ != Kind::None; }
    /// Both throw engine::MissingReferenceError once the component is gone.
    engine::Color color() const { return slot(); }
    void setColor(engine::Color c) const { slot() = c; }

private:
    enum class Kind { None, Image, Sprite, Mesh };

    // None shares the mesh path, where the handle was never set, so callers must check found()
    // before reading or writing the colour.
    engine::Color& slot() const {
        switch (kind_) {
        case Kind::Image:
            return image_->color;
        case Kind::Sprite:
            return sprite_->color;
        case Kind::Mesh:
        case Kind::None:
            break;
        }
        return mesh_->color;
    }

    Kind kind_ = Kind::None;
    engine::Ref<engine::Image> image_;
    engine::Ref<engine::SpriteRenderer> sprite_;
    engine::Ref<engine::TextMesh> mesh_;
};

/// The offset a shake has put on its object, taken off again by TakeOff or, when the routine
/// is stopped while it is on, by the destructor.
class ShakeOffset {
public:
    explicit ShakeOffset(engine::Ref<engine::Object> target) : target_(std::move(target)) {}
    // A copy would hold the same offset and take it off a second time in its destructor.
    ShakeOffset(const ShakeOffset&) = delete;
    ShakeOffset& operator=(const ShakeOffset&) = delete;
    // The target is tested first because TakeOff dereferences it, and an exception leaving a
    // destructor would end the program.
    ~ShakeOffset() {
        if (on_ && target_)
            TakeOff();
    }

    /// Adds offset to the world position (throws engine::MissingReferenceError when the
    /// object is gone).
    void Apply(Vec3 offset) {
        engine::Transform& t = target_->transform();
        before_ = t.position();
        t.setPosition(before_ + offset);
        // Read back from the transform, so that TakeOff compares like with like when it looks for
        // a move made by other code.
        shaken_ = t.position();
        offset_ = offset;
        on_ = true;
    }
    /// Takes the offset off again. When nothing else moved the object meanwhile it goes back
    /// exactly where it was (adding and subtracting a float offset can drift a bit); otherwise
    /// the other move is kept and only the offset removed.
    void TakeOff() {
        // Cleared before the transform is touched, so the destructor will not remove the same
        // offset again. As an example of the two cases below, take x at 2 with an offset of 0.5:
        // if it still reads 2.5 it returns to exactly 2, but if other code has moved it to 6
        // meanwhile it becomes 5.5.
        on_ = false;
        engine::Transform& t = target_->transform();
        if (t.position() == shaken_)
            t.setPosition(before_);
        else
            t.setPosition(t.position() - offset_);
    }

private:
    engine::Ref<engine::Object> target_;
    Vec3 before_{}, shaken_{}, offset_{};
    bool on_ = false;
};

engine::Color FadeStep(engine::Color from, engine::Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
}

// Unlike Tween, the timer grows after the wait, by the time step of the frame in which the routine
// resumes. Counting from 10 to 20 over 2 seconds shows 12 at timer 0.5, since 0.25 * 10 + 10 =
// 12.5 is truncated.
engine::Routine CountOn(HelperTimed::TextSetter text, std::int32_t from, std::int32_t to,
                        float duration, std::string prefix, std::string postFix) {
    // The subtraction is done in 64 bits because the distance may not fit in 32: from -2000000000
    // to 2000000000 it is 4000000000.
    const float span = static_cast<float>(static_cast<std::int64_t>(to) - from);
    float timer = 0;
    while (timer < duration) {
        const float n = engine::clamp01(timer / duration) * span + static_cast<float>(from);
        text(prefix + std::to_string(HelperDetail::TruncateToInt32(n)) + postFix);
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    // Written from the integer itself, since a 32-bit float cannot hold every whole number above
    // 16777216 and the computed value could miss the target.
    text(prefix + std::to_string(to) + postFix);
    co_await engine::NextFrame{};
}

} // namespace

engine::Routine HelperTimed::InvokeInSeconds(float delay, Action myAction) {
    co_await engine::WaitForSeconds{delay};
    if (!myAction)
        throw std::invalid_argument("InvokeInSeconds: the action is empty");
    myAction();
}

// Delays add up: with delays of 1 and 2 seconds the actions run about 1 and 3 seconds after the
// start. The lists are checked only as they are reached, so a missing delay or an empty action is
// reported after the earlier actions have run. Surplus delays are ignored.
engine::Routine HelperTimed::Schedule(std::vector<Action> myActions, std::vector<float> delay) {
    for (std::size_t i = 0; i < myActions.size(); ++i) {
        if (i >= delay.size())
            throw std::out_of_range("Schedule: action " + std::to_string(i) + " has no delay");
        co_await engine::WaitForSeconds{delay[i]};
        if (!myActions[i])
            throw std::invalid_argument("Schedule: action " + std::to_string(i) + " is empty");
        myActions[i]();
    }
}

engine::Routine HelperTimed::Shake(engine::Ref<engine::Object> transform, float duration,
                                   float magnitude, Axis axis, bool usePause) {
    const AxisMask mask = MaskOf(axis);
    // Lives in the routine's frame, so a shake stopped while its offset is on (through its
    // handle, or with its owner) still takes the offset off.
    ShakeOffset applied{transform};
    float time = 0;
    while (time < duration) {
        Vec3 offset{};
        // While paused, a zero offset is applied and no random numbers are drawn. Otherwise one
        // number is drawn per moving axis, so the chosen axis also decides how far the shared
        // generator advances each frame.
        if (!(usePause && engine::Time::timeScale() == 0)) {
            if (mask.x)
                offset.x = engine::Random::range(-magnitude, magnitude);
            if (mask.y)
                offset.y = engine::Random::range(-magnitude, magnitude);
            if (mask.z)
                offset.z = engine::Random::range(-magnitude, magnitude);
        }
        applied.Apply(offset);
        co_await engine::EndOfFrame{};
        // Must come before the next Apply, which records the current position as the one to return
        // to; an offset left on would be taken for the object's own place and the shakes would
        // pile up.
        applied.TakeOff();
        time += usePause ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    }
}

// This overload and the three after it are not coroutines themselves: they only pick the write
// function and move their arguments into the Tween they return.
engine::Routine HelperTimed::SmoothMove(engine::Ref<engine::Object> transform, Vec3 fromPos,
                                        Vec3 toPos, float duration, std::vector<Action> myActions) {
    return Tween(std::move(transform), fromPos, toPos, duration, std::move(myActions),
                 WriteWorldPosition, "SmoothMove");
}

engine::Routine HelperTimed::SmoothScale(engine::Ref<engine::Object> transform, Vec3 fromScale,
                                         Vec3 toScale, float duration,
                                         std::vector<Action> myActions) {
    return Tween(std::move(transform), fromScale, toScale, duration, std::move(myActions),
                 WriteLocalScale, "SmoothScale");
}

engine::Routine HelperTimed::SmoothMove(engine::Ref<engine::RectTransform> transform, Vec3 fromPos,
                                        Vec3 toPos, float duration, std::vector<Action> myActions) {
    return Tween(std::move(transform), fromPos, toPos, duration, std::move(myActions),
                 WriteAnchoredPosition, "SmoothMove");
}

engine::Routine HelperTimed::SmoothScale(engine::Ref<engine::RectTransform> transform,
                                         Vec3 fromScale, Vec3 toScale, float duration,
                                         std::vector<Action> myActions) {
    return Tween(std::move(transform), fromScale, toScale, duration, std::move(myActions),
                 WriteRectScale, "SmoothScale");
}

engine::Routine HelperTimed::SmoothFade(engine::Ref<engine::Object> go, engine::Color toColor,
                                        float duration, std::vector<Action> myActions) {
    float elapsed = 0;
    FadeTarget target = FadeTarget::On(go.get());
    if (!target.found()) {
        engine::Log::info(kNoFadeTargetMessage);
    } else {
        // Read once, so each step blends from the original colour; blending from the current one
        // would bend the straight-line fade. An alpha going from 1 to 0 is 0.75 after a quarter of
        // the duration.
        const engine::Color startColor = target.color();
        while (elapsed < duration && go) {
            target.setColor(FadeStep(startColor, toColor, engine::clamp01(elapsed / duration)));
            elapsed += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        }
        target.setColor(toColor);
    }
    // Also reached when no colour target was found; the callbacks then run at once, without
    // waiting for the duration.
    InvokeAll(myActions, "SmoothFade");
    co_await engine::NextFrame{};
}

engine::Routine HelperTimed::CountTo(TextSetter text, std::int32_t from, std::int32_t to,
                                     float duration, std::string prefix, std::string postFix) {
    if (!text)
        throw std::invalid_argument("CountTo: there is no text to write to");
    co_await CountOn(std::move(text), from, to, duration, std::move(prefix), std::move(postFix));
}

engine::Routine HelperTimed::CountTo(engine::Text& text, std::int32_t from, std::int32_t to,
                                     float duration, std::string prefix, std::string postFix) {
    // The handle is made during the call itself, while the reference is known to be valid. A
    // coroutine taking the label by reference would keep only that reference in its frame, and it
    // could dangle by the time the routine runs.
    engine::Ref<engine::Text> label(text);
    return CountOn([label](const std::string& s) { label->text = s; }, from, to, duration,
                   std::move(prefix), std::move(postFix));
}
