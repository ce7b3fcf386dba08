#pragma once
// Steps the frame routines of every component, in the order they were started.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

class Component;
struct Lifetime;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Takes the routine, runs its first step, and keeps it if it has not ended.
    RoutineHandle start(Component& owner, Routine routine);
    void stop(const RoutineHandle& handle);
    void stopAll(const Component& owner);
    /// stopAll for many owners in one pass (destroying or deactivating a subtree).
    void stopAllOf(const std::vector<Component*>& owners);
    bool running(const RoutineHandle& handle) const;
    /// Routines that have not ended.
    std::size_t count() const { return live_; }

    /// The routine phase: resumes waits for the next frame and timed waits that are due.
    void resumeFrameWaits();
    /// The end-of-frame phase: resumes waits for the end of the frame.
    void resumeEndOfFrameWaits();
    /// Ends every routine (scene teardown).
    void clear();

    /// The phase stamp that a suspending routine records.
    std::uint64_t stamp() const { return stamp_; }

private:
    struct Slot {
        Routine::Handle root;
        Component* owner = nullptr;
        std::shared_ptr<Lifetime> ownerLife;
        std::uint32_t generation = 0;
        bool running = false;
        bool stopRequested = false;
    };

    void step(std::uint32_t index);
    void finish(std::uint32_t index);
    template <class Due> void resumeDue(Due due);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> order_; // started routines in start order (stale ones skipped)
    std::size_t live_ = 0;
    std::uint64_t stamp_ = 1;
};

} // namespace engine
