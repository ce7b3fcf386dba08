#pragma once
// Animator: a state machine of named states on one or more layers, for code that waits on an
// animation's progress (how far the current state has played, whether a cross-fade is under
// way). It moves no properties itself: a state is authored as a name, a length in seconds and
// a loop flag.
//
// Time. Each layer plays one state at a time. A state's normalized time is the time it has
// played over its length: 0 when it is entered, 1 when it has played through once, and it goes
// on growing after that (a looping state counts its loops in the whole part; a state that does
// not loop holds its last pose while the number grows). A state of length 0 reads 0 when
// entered and +infinity as soon as any time has passed.
//
// Frame by frame. The animator advances in the Animate phase (after routines, before drawing)
// by the frame's scaled time step times speed. A layer whose state was entered or changed
// during a frame (play(), crossFade(), enabling) first advances in the next frame's Animate
// phase, so in that frame it still reads the time it was entered at.
//
// Cross-fades. crossFade(name, seconds) starts a transition toward the named state. While it
// runs the layer is in transition; its current state stays the one it came from (and goes on
// advancing), and the destination plays from 0 beside it (nextStateInfo). Once the transition
// has run its duration (times within a microsecond of it count as reached) the destination
// becomes the current state, keeping the time it has played. play() or another crossFade()
// during a transition drops the running one at once.
//
// Enabling. Whenever the animator becomes active and enabled, every layer enters its default
// state (the state named defaultState, else the first) at time 0, with no transition. A layer
// without states has no current state: its info is empty (no name, length 0, time 0). Layers
// and states authored after that are picked up when they are first used.
//
// Misuse raises: a layer index outside the layers throws std::out_of_range, a state name that
// the layer does not hold throws std::invalid_argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

/// One authored state: fields in order name, length, loop.
struct AnimatorState {
    std::string name;
    /// Seconds it takes to play through once.
    float length = 1;
    /// Whether the clip repeats (reported; the animator moves no properties).
    bool loop = false;

    void visitFields(FieldVisitor& v);
};

/// One authored layer: fields in order name, defaultState, states.
struct AnimatorLayer {
    std::string name;
    /// The state entered when the animator is enabled; empty or unknown: the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;

    void visitFields(FieldVisitor& v);
};

/// What a layer is playing now.
struct AnimatorStateInfo {
    /// Empty when the layer has no state.
    std::string name;
    /// Animator::stringToHash(name); 0 for no state.
    std::int32_t nameHash = 0;
    float length = 0;
    bool loop = false;
    /// Time played over length (see the top of the file).
    float normalizedTime = 0;

    bool isName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component, public FrameSystem {
public:
    // -- Authored fields, in order: layers, speed
    std::vector<AnimatorLayer> layers;
    /// Multiplies the time step; values below 0 count as 0 (the animator does not play
    /// backwards).
    float speed = 1;

    Animator() = default;
    ~Animator() override;

    // -- Playing
    /// Enters the named state on layer at normalizedTime (0: its start) and drops a running
    /// transition. Layer -1 means the first layer that holds a state of that name.
    void play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    /// Starts a transition of `seconds` toward the named state (see the top of the file); a
    /// duration of 0 or less (or not a number) is play(). Layer -1 as for play().
    void crossFade(std::string_view stateName, float seconds, int layer = -1);

    // -- Reading
    int layerCount() const { return static_cast<int>(layers.size()); }
    /// The state layer is playing; during a transition, the one it comes from.
    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    /// The destination of the running transition on layer; empty info without one.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    /// Seconds the running transition on layer has left; 0 without one.
    float transitionTimeLeft(int layer) const;

    /// Moves every layer on by seconds times speed (the Animate phase calls it with the
    /// frame's scaled step); layers changed in the current frame are left where they are.
    void advance(double seconds);

    /// A 32-bit hash of a state name (FNV-1a), as nameHash reports it.
    static std::int32_t stringToHash(std::string_view name);

    // -- Component
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // -- Frame system (the Animate phase)
    void runPhase(FramePhase phase) override;

    static constexpr double kTimeTolerance = 1e-6;

private:
    struct Playing {
        AnimatorState state;
        double elapsed = 0;
        bool valid = false;
    };
    struct LayerRun {
        Playing current;
        Playing next;
        bool inTransition = false;
        double transitionElapsed = 0;
        double transitionDuration = 0;
        std::int64_t changedFrame = -1;
    };

    /// Gives every authored layer a running state, entering default states where needed.
    void syncLayers() const;
    LayerRun& run(int layer) const;
    int resolveLayer(std::string_view stateName, int layer) const;
    const AnimatorState& findState(int layer, std::string_view stateName) const;
    void enterDefault(int layer) const;
    static AnimatorStateInfo infoOf(const Playing& p);
    void registerSystem();
    void unregisterSystem();

    // Lazily extended by the readers when layers are authored after enabling.
    mutable std::vector<LayerRun> runs_;
    Runtime* runtime_ = nullptr;
};

/// Registers Animator with the type registry, with the operations Play(stateName) and
/// CrossFade(stateName, seconds) for authored events.
void registerAnimatorTypes();

} // namespace engine
