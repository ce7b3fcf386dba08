#pragma once
// The timeline family of Utility: waiting for a timeline director to play to its end.
// Reached through Utility (utility.hpp).
#include <functional>

#include "engine/anim/playable_director.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine_handle.hpp"

class UtilityTimeline {
public:
    UtilityTimeline() = delete;

    /// A frame routine (not started: the caller starts it on a component of its choice) that
    /// waits for the next frame, then waits frame by frame while the director is playing, and
    /// then calls Callback once, without testing it for empty. So a director that ends in the
    /// Animate phase of frame F is seen in frame F + 1; one never started, or stopped at once,
    /// completes one frame after the routine starts; one that holds or loops never does. A
    /// director that is destroyed meanwhile ends the routine with a missing-reference error.
    static engine::Routine
    CheckForTimelineCompletion(engine::Ref<engine::PlayableDirector> director,
                               std::function<void()> Callback);
};
