/*
 * Runs a callback once after a wait in real time, by starting a routine that owns the callback and
 * tests it for emptiness only when the wait is over.
 */
#include "game/utilities/helper_execute.hpp"

#include <stdexcept>

#include "engine/core/routine.hpp"

engine::RoutineHandle HelperExecute::Execute(engine::Component& monoBehaviour,
                                             std::function<void()> action, float time) {
    return monoBehaviour.startRoutine(DelayedAction(std::move(action), time));
}

engine::Routine HelperExecute::DelayedAction(std::function<void()> action, float time) {
    co_await engine::WaitForSecondsRealtime{time};
    if (!action)
        throw std::invalid_argument("Execute: the action is empty");
    action();
}
