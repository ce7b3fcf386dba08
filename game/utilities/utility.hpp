#pragma once
// Utility: static helpers the game's screens share, gathered from one class per family so that
// each family keeps its own small header and source:
//   UtilityTime       the time text (GetFormattedTimeString)
//   UtilityAnimation  waiting for an animator's state to play through
//                     (CheckForAnimationCompletion)
//   UtilityTimeline   waiting for a timeline director to end (CheckForTimelineCompletion)
//   UtilityScene      an awaitable scene loader with progress (LoadSceneAsync)
// Call everything through Utility, e.g. Utility::GetFormattedTimeString(95).
#include "game/utilities/utility_animation.hpp"
#include "game/utilities/utility_scene.hpp"
#include "game/utilities/utility_time.hpp"
#include "game/utilities/utility_timeline.hpp"

class Utility final : public UtilityTime,
                      public UtilityAnimation,
                      public UtilityTimeline,
                      public UtilityScene {
public:
    Utility() = delete;
};
