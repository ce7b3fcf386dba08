#pragma once
// The animation family of Utility: waiting until an animator's current state has played
// through. Reached through Utility (utility.hpp).
#include <cstdint>
#include <functional>

#include "engine/anim/animator.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_handle.hpp"

class UtilityAnimation {
public:
    UtilityAnimation() = delete;

    /// A frame routine, returned without starting it: it waits for the next frame, then checks
    /// once a frame until the current state of the animator's layer animationLayer has a
    /// normalized time above 1 while the layer is not in a transition, and then invokes
    /// callback once. A state that never gets past 1 (a paused animator) or a transition that
    /// never ends keeps it waiting. An empty callback raises std::invalid_argument at
    /// completion; a missing or destroyed animator raises engine::MissingReferenceError, and a
    /// layer the animator does not have std::out_of_range, at the check.
    static engine::Routine CheckForAnimationCompletion(std::function<void()> callback,
                                                       engine::Ref<engine::Animator> animator,
                                                       std::int32_t animationLayer);
};
