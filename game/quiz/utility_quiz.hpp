#pragma once
// The quiz core's part of the game's static utility class: the timeline completion wait and
// the time text. The game's `Utility` gathers these with the other subsystems' parts.
#include <functional>
#include <string>

#include "engine/anim/playable_director.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

struct UtilityQuiz {
    /// A frame routine (not started: the caller starts it on a component of its choice) that
    /// waits for the next frame, then waits frame by frame while the director is playing, and
    /// then calls Callback once, without testing it for empty. So a director that ends in the
    /// Animate phase of frame F is seen in frame F + 1; one never started, or stopped at once,
    /// completes one frame after the routine starts; one that holds or loops never does. A
    /// director that is destroyed meanwhile ends the routine with a missing-reference error.
    static engine::Routine
    CheckForTimelineCompletion(engine::Ref<engine::PlayableDirector> director,
                               std::function<void()> Callback);

    /// Seconds as "mm:ss", or "h:mm:ss" from one hour on; every number has at least two digits
    /// ("01:35" for 95, "100:00:00" for 100 hours). Worked in 32-bit floats with fractions of a
    /// second dropped, never rounded. A time that is not a number counts as 0; numbers beyond
    /// the 32-bit range are clamped to it.
    static std::string GetFormattedTimeString(float time);
};
