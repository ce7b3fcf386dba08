/*
 * Drives the game frame by frame and swaps scenes between frames. Each call of frame() delivers
 * queued application events, samples the clock, then runs systems, component hooks and routines in
 * a fixed order before applying destruction. A scene asked for while game code runs waits in
 * pendingScene_ until applySceneChange can replace the old one with nothing running in it. Systems
 * and hooks may change the lists being walked, so the loops here go over copies and check again
 * before each call.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.hpp"
#include "engine/core/guard.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {
Runtime::Runtime(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), scheduler_(std::make_unique<Scheduler>()),
      scene_(std::make_unique<Scene>("Empty")) {
    if (!clock_)
        throw std::invalid_argument("Runtime needs a clock");
    // The time state is shared by the whole process, so it is reset here to keep an earlier
    // runtime's frame count and time from carrying over.
    Time::state() = {};
    // Both marks take the same reading, so the first frame measures from construction: a clock at
    // 100.0 now and 100.02 in the first frame gives a step of 0.02, not 100.02.
    startClock_ = clock_->now();
    lastClock_ = startClock_;
    Time::state().realtime = 0;
    scene_->goLive(*this);
}

Runtime::~Runtime() {
    // Teardown comes while the scheduler still exists, because the hooks it runs may start or stop
    // routines.
    scene_->teardown();
    if (pendingScene_)
        pendingScene_->teardown();
    scheduler_->clear();
    scene_.reset();
    pendingScene_.reset();
}

Runtime& Runtime::current() {
    return CurrentInstance<Runtime>::get(
        "no engine runtime is running: construct an engine::Runtime (or an engine::Host) first");
}

ManualClock* Runtime::manualClock() const {
    return dynamic_cast<ManualClock*>(clock_.get());
}

void Runtime::setScene(std::unique_ptr<Scene> scene) {
    if (!scene)
        throw std::invalid_argument("setScene: no scene");
    // Replaces, and so frees, a scene that was waiting but not yet made active.
    pendingScene_ = std::move(scene);
    if (!inFrame_ && !insideGameCall())
        applySceneChange();
}

void Runtime::applySceneChange() {
    // A change asked for while this one is made (by a hook of either scene) is made next,
    // here, rather than inside the teardown or the wake-up that asked for it.
    if (changingScene_)
        return;
    // Clears the flag on every way out, also when goLive throws; left set, it would block all
    // later scene changes.
    struct Changing {
        bool& flag;
        explicit Changing(bool& f) : flag(f) { flag = true; }
        ~Changing() { flag = false; }
    } changing(changingScene_);
    while (pendingScene_) {
        // An onDestroy that calls setScene here replaces pendingScene_ before it is moved below,
        // so the earlier choice never goes live. A call from the new scene's awake gives the loop
        // another turn instead.
        scene_->teardown();
        scheduler_->clear();
        // The old scene's object memory goes now that nothing runs in it.
        scene_ = std::move(pendingScene_);
        scene_->goLive(*this);
    }
}

void Runtime::addSystem(FramePhase phase, FrameSystem* system, int order) {
    systems_.push_back({phase, order, system});
    // Stable, so systems of equal order run as they were added: A with order 5, then B and C with
    // 0, run as B, C, A. The pointers are not owned, so a system must be removed before it is
    // destroyed.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
}

void Runtime::removeSystem(FrameSystem* system) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [&](const SystemEntry& e) { return e.system == system; }),
                   systems_.end());
}

void Runtime::runSystems(FramePhase phase) {
    // A system may add or remove systems while it runs: walk a copy (kept from frame to
    // frame, so a steady frame allocates nothing for it).
    std::vector<SystemEntry>& systems = walked_;
    // Sharing one copy is enough because frame() refuses to nest. A system added during this run
    // is not in the copy and waits for the next run of its phase.
    systems = systems_;
    for (const auto& e : systems) {
        if (e.phase != phase)
            continue;
        // An earlier system may have removed this one and freed it, so its address is looked up
        // before it is called.
        if (std::find_if(systems_.begin(), systems_.end(), [&](const SystemEntry& s) {
                return s.system == e.system;
            }) == systems_.end())
            continue;
        guarded(nullptr, "frame system", [&] { e.system->runPhase(phase); });
    }
}

void Runtime::postPause(bool paused) {
    events_.push_back({AppEvent::Kind::Pause, paused});
}
void Runtime::postFocus(bool focused) {
    events_.push_back({AppEvent::Kind::Focus, focused});
}

void Runtime::deliverEvents() {
    if (events_.empty())
        return;
    // Taken out first: an event posted by one of the hooks below lands in the emptied queue and is
    // delivered next frame.
    auto events = std::move(events_);
    events_.clear();
    for (const AppEvent& e : events) {
        // Listed anew for each event, so a component added in answer to the first event hears the
        // second.
        std::vector<Ref<Component>> refs(scene_->components().begin(), scene_->components().end());
        for (auto& r : refs) {
            Component* c = r.tryGet();
            if (!c || !c->isActiveAndEnabled())
                continue;
            if (e.kind == AppEvent::Kind::Pause)
                guardedHook(*c, "onApplicationPause", [&] { c->onApplicationPause(e.value); });
            else
                guardedHook(*c, "onApplicationFocus", [&] { c->onApplicationFocus(e.value); });
        }
        // A system registered in several phases hears each event once.
        std::vector<FrameSystem*> told;
        const auto systems = systems_;
        for (const auto& entry : systems) {
            if (std::find(told.begin(), told.end(), entry.system) != told.end())
                continue;
            told.push_back(entry.system);
            const bool stillThere =
                std::find_if(systems_.begin(), systems_.end(), [&](const SystemEntry& s) {
                    return s.system == entry.system;
                }) != systems_.end();
            if (!stillThere)
                continue;
            guarded(nullptr, "frame system", [&] {
                if (e.kind == AppEvent::Kind::Pause)
                    entry.system->onApplicationPause(e.value);
                else
                    entry.system->onApplicationFocus(e.value);
            });
        }
    }
}

void Runtime::notifyQuit() {
    scene_->notifyQuit();
}

void Runtime::sampleTime() {
    Time::State& t = Time::state();
    const double now = clock_->now();
    double dt = now - lastClock_;
    if (dt < 0)
        dt = 0;
    if (dt > Time::kMaximumDeltaTime)
        dt = Time::kMaximumDeltaTime;
    // Takes the true reading even when dt was capped, so the time cut off is dropped rather than
    // made up in later frames. realtime below still counts it.
    lastClock_ = now;
    t.frameCount += 1;
    t.unscaledDeltaTime = dt;
    // With timeScale 0.5, a dt of 0.02 gives a deltaTime of 0.01; with 0, scaled time stands still
    // while realtime goes on.
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.realtime = now - startClock_;
}

void Runtime::frame() {
    if (inFrame_)
        throw std::logic_error("Runtime::frame called from inside a frame");
    if (insideGameCall())
        throw std::logic_error("Runtime::frame called from game code");
    applySceneChange();
    inFrame_ = true;
    // Comes before sampleTime, so event hooks still see the previous frame's time values.
    deliverEvents();
    sampleTime();

    input_.beginFrame();
    runSystems(FramePhase::Input);

    // Start hooks, then update hooks, each a walk over the tree as it stands when the walk
    // begins (see Scene::walk for changes the hooks make).
    scene_->walk([](Component& c) {
        if (!c.destroyPending() && c.isActiveAndEnabled() && !c.started_) {
            // Set before the call, so start is not run a second time whatever the hook does.
            c.started_ = true;
            guardedHook(c, "start", [&] { c.start(); });
        }
    });
    scene_->walk([](Component& c) {
        // This walk lists the tree afresh and so includes components added by start hooks;
        // started_ holds back their update until their own start has run.
        if (!c.destroyPending() && c.started_ && c.isActiveAndEnabled())
            guardedHook(c, "update", [&] { c.update(); });
    });

    scheduler_->resumeFrameWaits();
    runSystems(FramePhase::Animate);
    runSystems(FramePhase::Draw);
    scheduler_->resumeEndOfFrameWaits();
    // Still counts as inside the frame, so a setScene from an onDestroy waits for the
    // applySceneChange below.
    scene_->flushDestroyed();
    inFrame_ = false;
    applySceneChange();
}

void Runtime::step() {
    // The clock moves first so that the frame measures the step; with a real clock this is just a
    // frame.
    if (ManualClock* m = manualClock())
        m->tick();
    frame();
}

void Runtime::steps(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

} // namespace engine
