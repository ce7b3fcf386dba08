/*
 * Polls one animator layer once a frame and calls back when its state has played through.
 */
#include "game/utilities/utility_animation.hpp"

#include <stdexcept>

#include "engine/core/routine.hpp"

engine::Routine
UtilityAnimation::CheckForAnimationCompletion(std::function<void()> callback,
                                              engine::Ref<engine::Animator> animator,
                                              std::int32_t animationLayer) {
    co_await engine::NextFrame{};
    for (;;) {
        // Fetched anew after every wait, so an animator destroyed meanwhile is noticed here.
        const engine::Animator& a = animator.get();
        // Exactly 1.0 waits on, as does 1.2 during a transition.
        if (a.getCurrentAnimatorStateInfo(animationLayer).normalizedTime > 1.0f &&
            !a.isInTransition(animationLayer))
            break;
        co_await engine::NextFrame{};
    }
    if (!callback)
        throw std::invalid_argument("CheckForAnimationCompletion: the callback is empty");
    callback();
}
