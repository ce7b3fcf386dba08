#pragma once
// The delayed action: run an action once after a number of seconds of real time, on a
// component's frame routines (so it dies with the component's object).
#include <functional>

#include "engine/core/component.hpp"
#include "engine/core/routine_handle.hpp"

class HelperExecute {
public:
    /// Starts, on monoBehaviour, a routine that waits `time` seconds of real time (the time
    /// scale does not matter) and then calls action once; returns the routine's handle. The
    /// action never runs if the routine is stopped first, or if the object is deactivated or
    /// destroyed. An empty action raises std::invalid_argument when the wait is over (the
    /// engine logs it with the owner's name).
    static engine::RoutineHandle Execute(engine::Component& monoBehaviour,
                                         std::function<void()> action, float time);

private:
    static engine::Routine DelayedAction(std::function<void()> action, float time);
};
