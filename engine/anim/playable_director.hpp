#pragma once
// PlayableDirector: plays a TimelineAsset on the objects around it (see timeline.hpp).
//
// Frame by frame. play() starts the timeline at time 0 and evaluates it there at once, inside
// the call: the tracks take their values at 0 and the events and sounds at 0 happen, so they
// happen in the frame of play() wherever in the frame it is called. From the next frame on,
// the director advances in the Animate phase (after routines, before drawing) by that frame's
// scaled time step, sets every track to the new time and fires each event and sound whose
// time was crossed (later than the old time, up to and including the new one), in time
// order, authored order among equal times. Each fires exactly once per pass over its time.
//
// The end. When the time reaches the duration (times within a microsecond of it count as
// reached, so 50 steps of 0.02 s reach 1 s):
//   None (default)  the tracks are set to the end, what lies at the end fires, and the state
//                   turns to Stopped in that same Animate phase;
//   Hold            as None, but the state stays Playing, held at the end, until stop();
//   Loop            the time goes on from 0 (what lies at 0 fires again), Playing until stop().
// So a director played in frame N with duration D and step dt is Playing up to and including
// the routine phase of frame N + c, where c is the least whole number with c * dt >= D, and
// Stopped from the Animate phase of frame N + c on; a routine that polls it each frame (as a
// completion wait does) first sees it stopped in frame N + c + 1. A timeline of duration 0
// ends inside play() (None).
//
// stop() ends a play at once, without evaluating anything more: objects keep the values they
// were last given. Disabling the director or deactivating its object stops it too. A missing
// timeline plays as an empty one of duration 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/core/component.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/core/runtime.hpp"
#include "engine/data/asset.hpp"

namespace engine {

enum class PlayState { Stopped, Playing };

enum class DirectorWrapMode : std::int32_t { None, Hold, Loop };
PENNANTIA_ENUM(DirectorWrapMode, None, Hold, Loop)

class PlayableDirector : public Component, public FrameSystem {
public:
    // -- Authored fields, in order: timeline, wrapMode, playOnAwake
    /// A timeline file under content/ (usually content/timelines/).
    AssetRef<TimelineAsset> timeline;
    DirectorWrapMode wrapMode = DirectorWrapMode::None;
    /// Plays whenever the director becomes active and enabled.
    bool playOnAwake = false;

    PlayableDirector() = default;
    ~PlayableDirector() override;

    // -- Playing
    /// Starts from time 0 when stopped (see the top of this file); while playing it does
    /// nothing, so a restart is stop() then play(). Binds the tracks' targets now: a target
    /// that is not there is logged as an error and its track is skipped for this play.
    void play();
    void stop();
    PlayState state() const { return state_; }
    bool playing() const { return state_ == PlayState::Playing; }
    /// Seconds into the current (or last) play: 0 after stop(), the duration after an end.
    double time() const { return time_; }
    /// The timeline's duration (0 without a timeline).
    double duration() const;
    /// Times play() has started a play; for tests.
    std::int64_t playCount() const { return plays_; }

    /// Moves a playing director on by seconds (the Animate phase calls it with the frame's
    /// scaled step). Does nothing while stopped, in the frame in which play() was called, or
    /// once the director has been destroyed (the destruction itself lands at the frame's end).
    void advance(double seconds);

    // -- Component
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // -- Frame system (the Animate phase)
    void runPhase(FramePhase phase) override;

    /// Times closer than this count as equal when deciding what the director has reached.
    static constexpr double kTimeTolerance = 1e-6;

private:
    struct BoundTrack {
        const TimelineTrack* track;
        Ref<Object> target;
        std::vector<AnimationCurve> channels; // Position..Alpha
    };
    struct Cue {
        double time;
        const TimelineEvent* event;
        const TimelineSound* sound;
    };

    void bind();
    void evaluate(double t);
    /// Fires the cues with from < time <= to (from < 0: those at 0 as well).
    void fire(double from, double to);
    void fireCue(const Cue& cue);
    void finish();
    void registerSystem();
    void unregisterSystem();

    PlayState state_ = PlayState::Stopped;
    double time_ = 0;
    std::int64_t playFrame_ = -1;
    std::int64_t plays_ = 0;
    std::uint64_t generation_ = 0; // bumped by play() and stop(), to notice them mid-fire
    std::shared_ptr<TimelineAsset> playing_;
    std::vector<BoundTrack> tracks_;
    std::vector<Cue> cues_;
    Runtime* runtime_ = nullptr; // the runtime whose Animate phase this director is in
};

} // namespace engine
