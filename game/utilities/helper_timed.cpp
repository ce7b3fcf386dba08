#include "game/utilities/helper_timed.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "game/utilities/truncate.hpp"

namespace {

using engine::Vec3;
using Action = HelperTimed::Action;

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
    return {};
}

using Writer = void (*)(engine::Object&, Vec3);

engine::Routine Tween(engine::Ref<engine::Object> target, Vec3 from, Vec3 to, float duration,
                      std::vector<Action> actions, Writer write, const char* operation) {
    float elapsed = 0;
    while (elapsed < duration && target) {
        write(*target, from + (to - from) * engine::clamp01(elapsed / duration));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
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

} // namespace

engine::Routine HelperTimed::InvokeInSeconds(float delay, Action myAction) {
    co_await engine::WaitForSeconds{delay};
    if (!myAction)
        throw std::invalid_argument("InvokeInSeconds: the action is empty");
    myAction();
}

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
    float time = 0;
    while (time < duration) {
        Vec3 offset{};
        if (!(usePause && engine::Time::timeScale() == 0)) {
            if (mask.x)
                offset.x = engine::Random::range(-magnitude, magnitude);
            if (mask.y)
                offset.y = engine::Random::range(-magnitude, magnitude);
            if (mask.z)
                offset.z = engine::Random::range(-magnitude, magnitude);
        }
        engine::Transform& t = transform->transform();
        const Vec3 before = t.position();
        t.setPosition(before + offset);
        const Vec3 shaken = t.position();

        co_await engine::EndOfFrame{};

        // Take the offset off again. When nothing else moved the object meanwhile, put it
        // back exactly where it was (adding and subtracting a float offset can drift a bit);
        // otherwise keep the other move and remove only the offset.
        engine::Transform& after = transform->transform();
        if (after.position() == shaken)
            after.setPosition(before);
        else
            after.setPosition(after.position() - offset);

        time += usePause ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    }
}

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

engine::Routine HelperTimed::CountTo(TextSetter text, std::int32_t from, std::int32_t to,
                                     float duration, std::string prefix, std::string postFix) {
    if (!text)
        throw std::invalid_argument("CountTo: there is no text to write to");
    const float span = static_cast<float>(static_cast<std::int64_t>(to) - from);
    float timer = 0;
    while (timer < duration) {
        const float n = engine::clamp01(timer / duration) * span + static_cast<float>(from);
        text(prefix + std::to_string(HelperDetail::TruncateToInt32(n)) + postFix);
        co_await engine::NextFrame{};
        timer += engine::Time::deltaTime();
    }
    text(prefix + std::to_string(to) + postFix);
    co_await engine::NextFrame{};
}
