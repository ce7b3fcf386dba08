#include "engine/core/scheduler.hpp"

#include <stdexcept>
#include <unordered_set>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
// Timed waits compare clocks that are sums of steps against float durations (0.1f is not
// 0.1): a microsecond of slack makes "0.1 s at 0.02 s a frame" exactly five frames.
constexpr double kTimeEpsilon = 1e-6;

Routine::Handle leafOf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}
} // namespace

namespace detail {
void suspendOn(Routine::Handle h, WaitKind kind, double seconds) {
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.frame = Time::frameCount();
    const Scheduler* scheduler = h.promise().scheduler;
    w.stamp = scheduler ? scheduler->stamp() : 0;
    if (kind == WaitKind::Seconds)
        w.until = Time::timeExact() + seconds;
    else if (kind == WaitKind::SecondsRealtime)
        w.until = Time::realtimeExact() + seconds;
    else
        w.until = 0;
}
} // namespace detail

Scheduler::~Scheduler() {
    clear();
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid())
        throw std::invalid_argument("startRoutine: the routine is empty");
    if (!owner.object().activeInHierarchy())
        throw std::logic_error("cannot start a routine on '" + owner.object().path() +
                               "': the object is inactive");
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = routine.release();
    s.root.promise().scheduler = this;
    s.owner = &owner;
    s.ownerLife = owner.lifetime();
    s.running = false;
    s.stopRequested = false;
    const RoutineHandle handle{index, s.generation};
    order_.push_back(handle);
    ++live_;
    step(index);
    return handle;
}

void Scheduler::step(std::uint32_t index) {
    Routine::Handle leaf = leafOf(slots_[index].root);
    leaf.promise().wait = {};
    slots_[index].running = true;
    {
        const detail::GameCallScope scope;
        leaf.resume();
    }
    // The step may have started routines, so slots_ may have moved: index again.
    Slot& s = slots_[index];
    s.running = false;
    if (s.root.done()) {
        if (auto error = s.root.promise().error) {
            // The owner is named while it lives (a step may have freed it).
            const Object* owner =
                s.ownerLife && s.ownerLife->alive && s.owner ? &s.owner->object() : nullptr;
            const std::string& name = s.root.promise().name;
            logFailure(owner, name.empty() ? std::string("routine") : "routine '" + name + "'",
                       error);
        }
        finish(index);
    } else if (s.stopRequested) {
        finish(index);
    }
}

void Scheduler::finish(std::uint32_t index) {
    Slot& s = slots_[index];
    Routine::Handle root = s.root;
    s.root = {};
    s.owner = nullptr;
    s.ownerLife.reset();
    ++s.generation;
    freeSlots_.push_back(index);
    --live_;
    // Destroying the frame runs locals' destructors, which may call back into the scheduler;
    // the slot is already free by then.
    if (root)
        root.destroy();
}

void Scheduler::stop(const RoutineHandle& handle) {
    if (!running(handle))
        return;
    Slot& s = slots_[handle.slot];
    if (s.running)
        s.stopRequested = true;
    else
        finish(handle.slot);
}

void Scheduler::stopAll(const Component& owner) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].root && slots_[i].owner == &owner) {
            if (slots_[i].running)
                slots_[i].stopRequested = true;
            else
                finish(i);
        }
    }
}

void Scheduler::stopAllOf(const std::vector<Component*>& owners) {
    if (owners.empty() || live_ == 0)
        return;
    if (owners.size() == 1)
        return stopAll(*owners.front());
    const std::unordered_set<const Component*> set(owners.begin(), owners.end());
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].root && set.count(slots_[i].owner)) {
            if (slots_[i].running)
                slots_[i].stopRequested = true;
            else
                finish(i);
        }
    }
}

bool Scheduler::running(const RoutineHandle& handle) const {
    return handle && handle.slot < slots_.size() && slots_[handle.slot].root &&
           slots_[handle.slot].generation == handle.generation &&
           !slots_[handle.slot].stopRequested;
}

template <class Due> void Scheduler::resumeDue(Due due) {
    const std::uint64_t stampNow = ++stamp_;
    // Routines started during this phase wait for a later one: walk only those live now.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RoutineHandle h = order_[i];
        if (!running(h))
            continue;
        Slot& s = slots_[h.slot];
        // An owner destroyed during this frame takes its routines with it at once, so nothing
        // it waited for (a completion callback, say) runs after the destroy was asked for.
        if (!s.ownerLife || !s.ownerLife->alive || s.owner->destroyPending()) {
            finish(h.slot);
            continue;
        }
        const WaitState& w = leafOf(s.root).promise().wait;
        if (due(w, stampNow))
            step(h.slot);
    }
    // Drop ended routines from the start order.
    std::size_t kept = 0;
    for (const RoutineHandle& h : order_)
        if (h.slot < slots_.size() && slots_[h.slot].root &&
            slots_[h.slot].generation == h.generation)
            order_[kept++] = h;
    order_.resize(kept);
}

void Scheduler::resumeFrameWaits() {
    const std::int64_t frame = Time::frameCount();
    const double now = Time::timeExact();
    const double real = Time::realtimeExact();
    resumeDue([&](const WaitState& w, std::uint64_t) {
        if (w.frame >= frame)
            return false;
        switch (w.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return now + kTimeEpsilon >= w.until;
        case WaitKind::SecondsRealtime:
            return real + kTimeEpsilon >= w.until;
        default:
            return false;
        }
    });
}

void Scheduler::resumeEndOfFrameWaits() {
    resumeDue([](const WaitState& w, std::uint64_t stampNow) {
        return w.kind == WaitKind::EndOfFrame && w.stamp < stampNow;
    });
}

void Scheduler::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].root)
            finish(i);
    order_.clear();
}

} // namespace engine
