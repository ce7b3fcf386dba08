#pragma once
// What the play simulation decides, in feet and seconds of real baseball time: where every
// figure is at each moment, where the ball is and how high, what happens when, and what the
// play comes to. The scene emission draws a question's scenes from these timelines alone.
//
// Ground points are in feet: x toward the first-base side, z from home plate toward centre
// field, home plate at the origin (first base at (63.6, 63.6), second at (0, 127.3), third at
// (-63.6, 63.6), the front of the rubber at (0, 60.5)).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/plays/play.hpp"

namespace Games::Pennantia::Plays {

struct Point {
    float x = 0;
    float z = 0;
    constexpr Point operator+(Point o) const { return {x + o.x, z + o.z}; }
    constexpr Point operator-(Point o) const { return {x - o.x, z - o.z}; }
    constexpr Point operator*(float s) const { return {x * s, z * s}; }
    constexpr bool operator==(const Point&) const = default;
};

/// Everyone who can take part: the nine fielders in Fielder order, then the batter and the
/// runners who start on first, second and third.
enum class Actor : std::int32_t {
    Pitcher = 0,
    Catcher,
    FirstBaseman,
    SecondBaseman,
    ThirdBaseman,
    Shortstop,
    LeftFielder,
    CenterFielder,
    RightFielder,
    Batter,
    RunnerOnFirst,
    RunnerOnSecond,
    RunnerOnThird,
};
inline constexpr int kActorCount = 13;
constexpr Actor ActorOf(Fielder f) {
    return static_cast<Actor>(static_cast<int>(f));
}
constexpr Actor ActorOf(Runner r) {
    return static_cast<Actor>(static_cast<int>(Actor::Batter) + static_cast<int>(r));
}
constexpr bool IsFielder(Actor a) {
    return static_cast<int>(a) < kFielderCount;
}

/// One figure's path: straight lines between keys, standing still before the first key and
/// after the last.
struct TrackKey {
    float t = 0;
    Point p;
};
struct Track {
    std::vector<TrackKey> keys;
    /// Where the figure is at time t.
    Point At(float t) const;
};

/// One leg of the ball between two moments: it moves over the ground in a straight line at
/// an even pace from `from` to `to`, and its height (feet) follows the parabola through h0 at
/// t0, h1 at t1 and the apex `peak` (at least max(h0, h1)). A bounce is the end of one leg and
/// the start of the next.
enum class BallLegKind : std::int32_t {
    Pitch,  ///< pitcher to catcher (or to the bat)
    Batted, ///< off the bat, in the air or on a hop
    Roll,   ///< along the ground, no height
    Throw,  ///< a throw from one fielder to another (a pick-off among them)
    Toss,   ///< an underhand flip over a few feet
};
struct BallLeg {
    BallLegKind kind = BallLegKind::Throw;
    float t0 = 0;
    float t1 = 0;
    Point from;
    Point to;
    float h0 = 0;
    float h1 = 0;
    float peak = 0;
    /// Height (feet) at time t within [t0, t1].
    float HeightAt(float t) const;
    Point GroundAt(float t) const;
};
/// The part of a leg between ta and tb (within it), on the same path.
BallLeg SplitLeg(const BallLeg& leg, float ta, float tb);

/// Who holds the ball from t until the next leg starts (or the next holding).
struct BallHolding {
    float t = 0;
    Actor holder = Actor::Pitcher; ///< a fielder
};

/// A moment of the play the picture shows and the timing rules care about.
enum class PlayEventKind : std::int32_t {
    Pitch,      ///< the pitcher releases
    Contact,    ///< bat meets ball
    Bounce,     ///< the ball touches the ground
    Catch,      ///< a fielder catches a ball in the air (`actor`)
    Field,      ///< a fielder takes a ball off the ground (`actor`)
    Release,    ///< a fielder lets a throw go (`actor`, to `other`)
    Receive,    ///< a fielder takes a throw (`actor`)
    Force,      ///< a foot on the bag with the ball: `subject` forced out at `base`
    Tag,        ///< glove to the runner: `subject` tagged out by `actor`
    Appeal,     ///< the base a runner left early touched with the ball
    Safe,       ///< `subject` reaches `base` ahead of the ball (a close race) or untouched
    Scores,     ///< `subject` crosses the plate and the run counts
    NoRun,      ///< `subject` crosses the plate but the run does not count
    Foul,       ///< the ball settles in foul ground untouched: dead ball
    InfieldFly, ///< the umpire's call, at the top of the pop-up
    Overthrow,  ///< a throw nobody takes, rolling on
};
struct PlayEvent {
    float t = 0;
    PlayEventKind kind = PlayEventKind::Pitch;
    std::optional<Actor> actor;   ///< who does it
    std::optional<Actor> other;   ///< the receiver of a throw
    std::optional<Actor> subject; ///< the runner it concerns
    Base base = Base::None;
    Point at; ///< where it happens, on the ground
};

/// A fielder's job on the play, for the picture's labels and the review ("covers second").
enum class Job : std::int32_t {
    Stand,   ///< stays at his station
    Field,   ///< goes for the ball
    Cover,   ///< goes to a base to take a throw
    BackUp,  ///< goes behind a base in line with a throw
    CutOff,  ///< lines up between an outfielder and a base
    Relay,   ///< goes out for a relay throw
    Receive, ///< takes the throw at a base
    Chase,   ///< runs down a ball nobody fielded
};
struct FielderJob {
    Actor fielder = Actor::Pitcher;
    Job job = Job::Stand;
    Base base = Base::None;
    float from = 0; ///< when he starts on it
};

/// What happens to one participant on one timeline.
struct RunnerFate {
    Actor who = Actor::Batter;
    bool present = false;
    bool out = false;
    Base outAt =
        Base::None;      ///< the base he is put out at; None for an out between bases or on a catch
    bool scored = false; ///< his run counts
    Base endsOn = Base::None; ///< the last base he stands on safely (None when out)
};

/// What an option (or the introduction up to the decision) comes to.
struct PlayResult {
    int outsMade = 0;   ///< outs on the play, a catch in the air included (not an infield fly's)
    int runsScored = 0; ///< runs that count
    bool inningOver = false;
    bool caught = false;               ///< an air ball caught
    bool batterOutByRule = false;      ///< the infield-fly rule
    bool foul = false;                 ///< the ball ends foul and dead
    std::array<RunnerFate, 4> fates{}; ///< by Runner: batter, first, second, third
};

/// A slow-down the picture applies to everyone at once around a key moment.
struct KeyMoment {
    float t = 0;
    PlayEventKind kind = PlayEventKind::Contact;
};

/// One timeline: the introduction (pitch to the moment of decision) or one answer (from the
/// decision to the end of the play). An answer timeline starts at t = 0 where the
/// introduction ended: every track's first key is where the introduction left him.
struct PlayTimeline {
    std::array<Track, kActorCount> tracks;
    std::array<bool, kActorCount> present{}; ///< fielders always; the batter; runners on base
    std::vector<BallLeg> ball;               ///< in time order
    std::vector<BallHolding> holdings;       ///< in time order
    std::vector<PlayEvent> events;           ///< in time order
    std::vector<FielderJob> jobs;
    std::vector<KeyMoment> keyMoments;
    float end = 0; ///< the timeline's length in seconds; every figure has stopped by then
    PlayResult result;

    /// Who holds the ball at t (none while it is in flight or loose).
    std::optional<Actor> HolderAt(float t) const;
};

/// A question's scenes as the simulation decides them.
struct SimulatedPlay {
    PlayTimeline intro;
    std::vector<PlayTimeline> answers; ///< one per outcome, in order
};

} // namespace Games::Pennantia::Plays
