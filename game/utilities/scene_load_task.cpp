/*
 * Repeats a step function until it returns true or throws, keeping the outcome in a State shared
 * by task handles, waiting routines and the pending list. Run makes the first step itself and
 * hands only unfinished work to Continuations, which takes one step per walk. Waiters poll the
 * completed flag each frame and then rethrow the stored error. Nothing is locked, so all of this
 * belongs on one thread.
 */
#include "game/utilities/scene_load_task.hpp"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/runtime.hpp"

struct SceneLoadTask::State {
    bool completed = false;
    std::exception_ptr error;
    std::function<bool()> step;
    engine::Runtime* runtime = nullptr;

    /// Runs one step; true once the task has completed.
    bool advance() {
        try {
            if (step())
                completed = true;
        } catch (...) {
            error = std::current_exception();
            completed = true;
        }
        // Releases whatever the step captured, which task handles would otherwise keep alive. It
        // happens after the call has returned, so the function is not destroyed while running.
        if (completed)
            step = nullptr;
        return completed;
    }
};

namespace {

/// The main thread's continuations: each pending task's next step, once per frame.
class Continuations : public engine::FrameSystem {
public:
    void add(std::shared_ptr<SceneLoadTask::State> state);
    void runPhase(engine::FramePhase) override;

private:
    std::vector<std::shared_ptr<SceneLoadTask::State>> pending_;
    engine::Runtime* installedOn_ = nullptr;
};

Continuations& continuations() {
    static Continuations c;
    return c;
}

// After the scene loader's slice (order -100), so a step sees this frame's progress.
constexpr int kContinuationOrder = -90;

// The state's runtime must be set beforehand, as Run does.
void Continuations::add(std::shared_ptr<SceneLoadTask::State> state) {
    engine::Runtime& runtime = *state->runtime;
    // Removing first keeps one registration however many tasks are added; a second would step
    // every task twice a frame.
    runtime.removeSystem(this);
    runtime.addSystem(engine::FramePhase::Input, this, kContinuationOrder);
    installedOn_ = &runtime;
    // Pushed last: if registration throws, the list does not hold the state that Run then marks as
    // faulted.
    pending_.push_back(std::move(state));
}

void Continuations::runPhase(engine::FramePhase) {
    engine::Runtime* current = &engine::Runtime::current();
    // A step may start another task: walk a copy and keep what is added meanwhile.
    auto pending = std::move(pending_);
    pending_.clear();
    std::vector<std::shared_ptr<SceneLoadTask::State>> still;
    for (auto& state : pending) {
        if (state->runtime != current) {
            state->error = std::make_exception_ptr(
                std::runtime_error("the runtime this work was started on is gone"));
            state->completed = true;
            state->step = nullptr;
            continue;
        }
        if (!state->advance())
            still.push_back(std::move(state));
    }
    // Work queued by a step during the walk goes behind the survivors. Run already made its first
    // step, so its second waits for the next walk.
    still.insert(still.end(), pending_.begin(), pending_.end());
    pending_ = std::move(still);
}

} // namespace

bool SceneLoadTask::IsCompleted() const {
    return state_->completed;
}

bool SceneLoadTask::IsFaulted() const {
    return static_cast<bool>(state_->error);
}

std::exception_ptr SceneLoadTask::Exception() const {
    return state_->error;
}

void SceneLoadTask::GetResult() const {
    if (!state_->completed)
        throw std::logic_error("the task has not completed yet");
    if (state_->error)
        std::rethrow_exception(state_->error);
}

engine::Routine SceneLoadTask::Wait() const {
    return WaitOn(state_);
}

engine::Routine SceneLoadTask::WaitOn(std::shared_ptr<State> state) {
    // A task that has already completed passes straight through without costing a frame.
    while (!state->completed)
        co_await engine::NextFrame{};
    if (state->error)
        std::rethrow_exception(state->error);
}

SceneLoadTask SceneLoadTask::Faulted(std::exception_ptr error) {
    auto state = std::make_shared<State>();
    state->error = std::move(error);
    state->completed = true;
    return SceneLoadTask(std::move(state));
}

SceneLoadTask SceneLoadTask::Run(std::function<bool()> step) {
    auto state = std::make_shared<State>();
    state->step = std::move(step);
    // Work that ends in its first step is never queued and needs no current runtime.
    if (state->advance())
        return SceneLoadTask(std::move(state));
    try {
        state->runtime = &engine::Runtime::current();
        // Passed as a copy, because the catch block and the return still use state.
        continuations().add(state);
    } catch (...) {
        state->error = std::current_exception();
        state->completed = true;
        state->step = nullptr;
    }
    return SceneLoadTask(std::move(state));
}
