#pragma once
// The runtime: owns the active scene, the routine scheduler and the clock, and runs frames.
//
// One frame, in this order:
//   0. a scene change asked for by game code between frames; then the application events
//      queued since the last frame (pause, focus) reach every component
//   1. time is sampled from the clock (Time)
//   2. input: the runtime's Input begins its frame, then the Input-phase systems (a back-end polls;
//   the event
//      system dispatches pointer events)
//   3. start hooks of components not yet started
//   4. update hooks
//   5. routines waiting for the next frame or for a time that has come
//   6. Animate-phase systems (timeline directors, animators)
//   7. Draw-phase systems
//   8. routines waiting for the end of the frame
//   9. destruction scheduled during the frame; then a scene change asked for during it
// Hooks run over the components in tree order (depth first, components in the order added).
// What start and update hooks change in the tree waits for its safe point: components added
// are first started in the next frame, destruction is applied in step 9, and a subtree moved
// out of the scene leaves the walk at once (it gets no more hooks this frame).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/current.hpp"
#include "engine/core/input.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"

namespace engine {

enum class FramePhase { Input, Animate, Draw };

/// A piece of the engine that takes part in the frame without being a component.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void runPhase(FramePhase phase) = 0;
    /// Application events reach every registered system, whatever its phase, right after the
    /// components have had them (step 0 of the frame).
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationFocus(bool /*focused*/) {}
};

class Scheduler;

class Runtime {
public:
    /// Becomes the current runtime until destroyed.
    explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<ManualClock>());
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; throws std::logic_error when none is running.
    static Runtime& current();
    /// The current runtime, or nullptr.
    static Runtime* find() { return CurrentInstance<Runtime>::find(); }

    Scene& scene() { return *scene_; }
    /// Makes scene the active one: at once outside a frame, at the end of the frame inside one.
    /// Asked for from game code running outside a frame (a hook, a routine's first step), it
    /// waits for the start of the next frame, and asked for while a change is being made (by
    /// the old scene's onDestroy, the new one's awake) it follows that change; so the scene a
    /// call runs in is never freed under it. The last scene asked for wins. The old scene is
    /// torn down (onDisable, onDestroy), the new one woken (awake, onEnable).
    void setScene(std::unique_ptr<Scene> scene);

    /// Runs one frame. Throws std::logic_error inside a frame or from game code (a hook).
    void frame();
    /// With a manual clock: moves it one step on, then runs a frame.
    void step();
    /// Steps n frames.
    void steps(int n);
    bool inFrame() const { return inFrame_; }

    Scheduler& scheduler() { return *scheduler_; }
    /// This runtime's keys and pointer events: what the back-end fed and tests queued.
    Input& input() { return input_; }
    Clock& clock() { return *clock_; }
    /// The clock as a manual one, or nullptr when it is real.
    ManualClock* manualClock() const;

    void addSystem(FramePhase phase, FrameSystem* system, int order = 0);
    void removeSystem(FrameSystem* system);

    // -- Application events, delivered at the start of the next frame
    void postPause(bool paused);
    void postFocus(bool focused);
    /// onApplicationQuit on every component, now.
    void notifyQuit();

private:
    void deliverEvents();
    void sampleTime();
    void runSystems(FramePhase phase);
    void applySceneChange();

    struct SystemEntry {
        FramePhase phase;
        int order;
        FrameSystem* system;
    };
    struct AppEvent {
        enum class Kind { Pause, Focus } kind;
        bool value;
    };

    std::shared_ptr<Clock> clock_;
    std::unique_ptr<Scheduler> scheduler_; // engine/core/scheduler.hpp, kept out of this header
    Input input_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<SystemEntry> systems_;
    std::vector<SystemEntry> walked_; // runSystems' copy of systems_
    std::vector<AppEvent> events_;
    double startClock_ = 0; // the clock's reading when the runtime started
    double lastClock_ = 0;
    bool inFrame_ = false;
    bool changingScene_ = false;
    CurrentInstance<Runtime> current_{*this}; // last: current while the others are live
};

} // namespace engine
