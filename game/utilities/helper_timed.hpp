#pragma once
// The timed family of Helper: a scaled-time delay, a schedule of actions, a positional shake,
// tweens of position, scale and colour, and a counting text. Each operation returns a frame
// routine without starting it; start it on a component (component.startRoutine(...)). A
// routine stops early, without invoking its actions, when its owner's object is deactivated or
// destroyed or when it is stopped through its handle. Reached through Helper (helper.hpp).
//
// The delayed action on real time, Helper::Execute, lives in helper_execute.hpp.
//
// Targets are handles to objects, so a routine notices when its target is destroyed. An action
// or callback that is empty raises std::invalid_argument when the routine reaches it; the
// routine ends there (the engine logs it) after the earlier ones ran.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/enum_info.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_handle.hpp"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class HelperTimed {
public:
    HelperTimed() = delete;

    /// Which position components a shake moves.
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };

    using Action = std::function<void()>;
    /// Where CountTo writes its text (the label's text setter).
    using TextSetter = std::function<void(const std::string&)>;

    /// Waits delay seconds of scaled game time, then invokes myAction once.
    static engine::Routine InvokeInSeconds(float delay, Action myAction);
    /// For each action in turn: waits delay[i] seconds of scaled time (from the previous
    /// action, the first from the start), then invokes myActions[i]; ends after the last
    /// action. Raises std::out_of_range on reaching an action without a delay.
    static engine::Routine Schedule(std::vector<Action> myActions, std::vector<float> delay);
    /// Jitters the object's world position for duration seconds: each frame a random offset
    /// of up to magnitude on the components axis names (engine generator, x then y then z) is
    /// added and taken off again at the end of the frame, so the object ends where it would
    /// have been; a shake stopped early takes its last offset off as it goes. With usePause the
    /// time is scaled and a time scale of 0 holds the object still; otherwise the time is
    /// unscaled. An axis outside the enumeration moves nothing.
    static engine::Routine Shake(engine::Ref<engine::Object> transform, float duration,
                                 float magnitude, Axis axis, bool usePause = true);

    /// The tweens below write from + (to - from) * Clamp01(elapsed / duration) each frame,
    /// elapsed growing by the scaled time step, while elapsed < duration and the object
    /// exists; then write `to` exactly (raising engine::MissingReferenceError when the object
    /// has been destroyed), invoke myActions in order, and end one frame later. A duration of
    /// 0 writes `to` and invokes the actions in the first step.
    ///
    /// Moves the object's world position.
    static engine::Routine SmoothMove(engine::Ref<engine::Object> transform, engine::Vec3 fromPos,
                                      engine::Vec3 toPos, float duration,
                                      std::vector<Action> myActions = {});
    /// Moves the element's anchored position (x and y; z is ignored).
    static engine::Routine SmoothMove(engine::Ref<engine::RectTransform> transform,
                                      engine::Vec3 fromPos, engine::Vec3 toPos, float duration,
                                      std::vector<Action> myActions = {});
    /// Changes the object's local scale.
    static engine::Routine SmoothScale(engine::Ref<engine::Object> transform,
                                       engine::Vec3 fromScale, engine::Vec3 toScale, float duration,
                                       std::vector<Action> myActions = {});
    /// Changes the element's local scale.
    static engine::Routine SmoothScale(engine::Ref<engine::RectTransform> transform,
                                       engine::Vec3 fromScale, engine::Vec3 toScale, float duration,
                                       std::vector<Action> myActions = {});

    /// The message SmoothFade logs for an object without a colour target.
    static constexpr const char* kNoFadeTargetMessage =
        "Image/Sprite Rendere not found! Fade won't work.";
    /// Fades the colour of go's image, else its sprite renderer, else its text mesh (the first
    /// found, when the routine starts) from its current colour to toColor, per RGBA channel,
    /// the same way as the tweens above (while go exists). Without any of the three it only
    /// logs kNoFadeTargetMessage, then invokes myActions and ends one frame later as usual.
    /// Raises engine::MissingReferenceError when go is missing at the start.
    static engine::Routine SmoothFade(engine::Ref<engine::Object> go, engine::Color toColor,
                                      float duration, std::vector<Action> myActions = {});

    /// Counts the text from `from` to `to` over duration seconds of scaled time: each frame
    /// prefix + n + postFix, with n the 32-bit float from + Clamp01(timer / duration) * (to -
    /// from) truncated toward zero; once timer reaches duration, prefix + to + postFix, and the
    /// routine ends one frame later. Raises std::invalid_argument when text is empty.
    static engine::Routine CountTo(TextSetter text, std::int32_t from, std::int32_t to,
                                   float duration, std::string prefix = {},
                                   std::string postFix = {});
    /// The same on a text label's text. The routine holds a handle to the label: a label
    /// destroyed while it counts ends it with engine::MissingReferenceError.
    static engine::Routine CountTo(engine::Text& text, std::int32_t from, std::int32_t to,
                                   float duration, std::string prefix = {},
                                   std::string postFix = {});
};

PENNANTIA_ENUM(HelperTimed::Axis, X, Y, Z, XY, XZ, YZ, ALL)
