#pragma once
// An awaitable for work that the main thread carries on between frames: Utility's scene
// loader returns one. It completes once, either fine or faulted with the exception that ended
// the work; it never throws into the code that started it.
//
// Await it from a frame routine (co_await task.Wait()) or poll IsCompleted(). Continuations
// run in the frame's input phase, right after the scene loader's slice, on the runtime that
// was current when the work started; if that runtime is no longer the current one, the work
// is dropped and the task faults.
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/routine_handle.hpp"

class SceneLoadTask {
public:
    /// True once the work has ended, fine or faulted.
    bool IsCompleted() const;
    bool IsFaulted() const;
    /// What ended a faulted task; empty otherwise.
    std::exception_ptr Exception() const;
    /// Rethrows the fault of a faulted task; returns for one that completed fine. Throws
    /// std::logic_error while the task is still running.
    void GetResult() const;
    /// A frame routine (not started) that waits frame by frame until the task completes,
    /// then rethrows its fault, if any.
    engine::Routine Wait() const;

    /// A task that is already faulted with error.
    static SceneLoadTask Faulted(std::exception_ptr error);
    /// A task whose work is `step`, run once now and then once per frame on the main thread
    /// until it returns true (completed) or throws (faulted).
    static SceneLoadTask Run(std::function<bool()> step);

    /// The shared progress of the work (opaque; the main thread's continuations hold it too).
    struct State;

private:
    // The routine keeps the state itself: the task value may be gone before it first runs.
    static engine::Routine WaitOn(std::shared_ptr<State> state);
    explicit SceneLoadTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};
