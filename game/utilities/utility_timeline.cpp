/*
 * Polls a director once a frame and calls back as soon as it is no longer playing.
 */
#include "game/utilities/utility_timeline.hpp"

#include "engine/core/routine.hpp"

engine::Routine
UtilityTimeline::CheckForTimelineCompletion(engine::Ref<engine::PlayableDirector> director,
                                            std::function<void()> Callback) {
    co_await engine::NextFrame{};
    while (director->state() == engine::PlayState::Playing)
        co_await engine::NextFrame{};
    Callback();
}
