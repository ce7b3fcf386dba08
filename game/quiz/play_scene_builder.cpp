/*
 * Turns one baseball play into an animated scene of figures, a ball, a bat and result marks, with
 * one timeline for the introduction and one for each answer. Builder stages the pitch and the
 * first steps up to the moment of decision, then stages every outcome from that same frozen
 * Decision, taking outs and runs from PlayRules::Resolve. Both stages fill a Choreography whose
 * clock starts at 0. In an answer the ball's route is settled first and the runners are timed
 * against it afterwards, so that order has to stay. TimelineOf turns a Choreography into tracks
 * and events, which find their objects by the names that Build gives them.
 */
#include "game/quiz/play_scene_builder.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/anim/bezier_curve.hpp"
#include "engine/anim/playable_director.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "game/quiz/ball.hpp"
#include "game/quiz/bat.hpp"
#include "game/quiz/field_geometry.hpp"
#include "game/quiz/play_rules.hpp"
#include "game/quiz/play_theme.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/result_mark.hpp"

namespace Games::Pennantia {

namespace {

using namespace FieldGeometry;
using G = GroundPoint;
using PlayRules::Start;
using Plays::Action;
using Plays::HitKind;
using Plays::HitStrength;
using Plays::Play;
using Plays::PlayOutcome;
using Plays::RunnerStart;

// -- Pace. Speeds are feet per scene second; the scene runs a little faster than the game
// would, the same for everyone, so the races keep their real proportions.
constexpr float kPace = 1.3f;
// 24 * 1.3 = 31.2 feet in one scene second. The delays below, kReaction and kRelease, are already
// scene seconds and do not scale with kPace, so a change of pace shifts their weight in a close
// race.
constexpr float kFielderSpeed = 24 * kPace;
constexpr float kThrowSpeed = 115 * kPace;
constexpr float kTossSpeed = 55 * kPace;
constexpr float kPitchSpeed = 125 * kPace;
constexpr float kReaction = 0.12f; // from contact to a fielder's first step
constexpr float kRelease = 0.22f;  // from taking the ball to letting a throw go
constexpr float kHoldAtEnd = 1.4f; // seconds the last mark is shown before the scene ends
// A runner beaten to his bag by the ball still runs into the tag or the force there (the mark
// then stands at the bag, where the out is made) when he arrives at most this long after it.
constexpr float kLongestRunIntoOut = 2.5f;

// The speeds come to 31.2, 35.1 and 39 feet per scene second, so 90 feet take about 2.88, 2.56 and
// 2.31 seconds. Any value other than Slow or Fast counts as average.
float RunnerSpeed(Plays::Speed speed) {
    if (speed == Plays::Speed::Slow)
        return 24 * kPace;
    if (speed == Plays::Speed::Fast)
        return 30 * kPace;
    return 27 * kPace;
}

// -- Actors: the nine fielders in vocabulary order, the batter, the runners by base.
constexpr int kBatter = 9;
// Actor numbers: 0 to 8 are the fielders, 9 the batter, 10 to 12 the runners from first, second
// and third. Arrays of this size are indexed by them even when a base is empty; the present flags
// tell which actors exist.
constexpr int kActorCount = 13;
// These strings serve both as the names of the objects Build creates and as the last part of the
// track paths from ActorPath, so a figure renamed in only one of the two places would lose its
// motion.
constexpr std::array<const char*, 9> kFielders = {"Pitcher",       "Catcher",       "FirstBaseman",
                                                  "SecondBaseman", "ThirdBaseman",  "Shortstop",
                                                  "LeftFielder",   "CenterFielder", "RightFielder"};
// Parts of the sprite file names, in the same order as kFielders.
constexpr std::array<const char*, 9> kFielderLetters = {"p",  "c",  "1b", "2b", "3b",
                                                        "ss", "lf", "cf", "rf"};
// Positions in kFielders; they must be changed together with that array. The three outfielders
// have no constant and appear as 6, 7 and the default case in FielderStart.
constexpr int kPitcher = 0, kCatcher = 1, kFirstBaseman = 2, kSecondBaseman = 3, kThirdBaseman = 4,
              kShortstop = 5;

/// A fielder's place in kFielders (the order of Plays::Fielder); -1 for None.
int FielderIndex(Plays::Fielder fielder) {
    // The range check turns every enum value outside the nine fielders into -1, which callers then
    // test or clamp before they index an array.
    const int f = static_cast<int>(fielder);
    return f >= 0 && f < static_cast<int>(kFielders.size()) ? f : -1;
}

// Start 0 becomes actor 9 and the runner from third, Start 3, becomes actor 12. The result indexes
// the actor arrays directly, so who has to be within 0..3.
int ActorOf(Start who) {
    return who == 0 ? kBatter : kBatter + who;
}

// Gives the path below the scene root, for example "Runners/Second" for actor 11. Build cuts the
// runner names out of the same string, which keeps objects and tracks in step.
std::string ActorPath(int actor) {
    if (actor < kBatter)
        return std::string("Fielders/") + kFielders[static_cast<std::size_t>(actor)];
    if (actor == kBatter)
        return "Runners/Batter";
    static const char* bases[] = {"", "First", "Second", "Third"};
    return std::string("Runners/") + bases[actor - kBatter];
}

// FromSpot takes an angle and a distance; small angles are on the third-base side and 45 is the
// middle of the field. The infield setting only changes the four infielders besides pitcher and
// catcher: the shortstop, for example, stands at distance 112 when in, 136 for the double play,
// 142 for a bunt and 148 otherwise.
G FielderStart(int f, Plays::Infield infield) {
    const bool in = infield == Plays::Infield::In, dp = infield == Plays::Infield::DoublePlay,
               bunt = infield == Plays::Infield::Bunt;
    switch (f) {
    case kPitcher:
        return FromSpot(45, 57);
    case kCatcher:
        return {0, -7};
    case kFirstBaseman:
        return in ? FromSpot(83, 82) : bunt ? FromSpot(84, 88) : FromSpot(84, 108);
    case kSecondBaseman:
        return in     ? FromSpot(62, 112)
               : dp   ? FromSpot(57, 136)
               : bunt ? FromSpot(64, 140)
                      : FromSpot(62, 148);
    case kThirdBaseman:
        return in ? FromSpot(8, 82) : bunt ? FromSpot(6, 88) : FromSpot(7, 108);
    case kShortstop:
        return in     ? FromSpot(30, 112)
               : dp   ? FromSpot(34, 136)
               : bunt ? FromSpot(30, 142)
                      : FromSpot(31, 148);
    case 6:
        return FromSpot(22, 280);
    case 7:
        return FromSpot(45, 310);
    default:
        return FromSpot(68, 280);
    }
}

// A play without a hit location gets the pitcher's rubber, so callers always have a usable point.
G SpotPoint(Plays::Spot location) {
    if (location == Plays::Spot::None)
        return Rubber();
    const Plays::SpotPlace& spot = Plays::PlaceOf(location);
    return FromSpot(spot.angle, spot.distance);
}

// -- Motion of one actor through one timeline: keys at times, straight between them.
struct Key {
    // Seconds from the start of the timeline the key belongs to, not from the start of the whole
    // scene.
    float t;
    G p;
};

// Holds at least one key at all times, and key times never go down. New moves are only appended:
// one requested for a time before the last move ends is put off until it has ended, so an actor is
// never in two places, but the order of the calls decides what he does first.
class Motion {
public:
    // Discards all earlier keys and puts the actor at p at time 0.
    void Start(G p) { keys_ = {{0, p}}; }
    float End() const { return keys_.back().t; }
    G Last() const { return keys_.back().p; }
    const std::vector<Key>& Keys() const { return keys_; }
    // Adds a standing key so that the next move begins at t. Without it the straight line between
    // keys would start the move at the previous key. A t that is not later than the end changes
    // nothing.
    void Wait(float t) {
        if (t > End() + 1e-4f)
            keys_.push_back({t, Last()});
    }
    /// Goes to `to` from t0 (or when the last move ends) at speed; returns the arrival.
    float MoveTo(float t0, G to, float speed) {
        // From a single key at time 0, MoveTo(1, a point 31.2 feet away, 31.2) leaves keys at 0, 1
        // and 2: he stands for a second, then runs for one.
        Wait(t0);
        const float d = Distance(Last(), to);
        // A move of almost no length adds no key, which would otherwise share its time with the
        // previous one.
        if (d < 0.01f)
            return End();
        keys_.push_back({End() + d / speed, to});
        return End();
    }
    /// Goes through points from t0 at speed; returns the arrival at the last one.
    float Run(float t0, const std::vector<G>& points, float speed) {
        // Each point gets its own key, so corners at the bases are kept. Introduction later reads
        // these keys to tell which bases a runner has touched.
        Wait(t0);
        for (G p : points)
            MoveTo(End(), p, speed);
        return End();
    }
    // Times before the first key or after the last give the first or last position, so any time
    // may be asked for.
    G At(float t) const {
        if (t <= keys_.front().t)
            return keys_.front().p;
        for (std::size_t i = 1; i < keys_.size(); ++i)
            if (t <= keys_[i].t) {
                const Key& a = keys_[i - 1];
                const Key& b = keys_[i];
                // Two keys at the same time count as already arrived, which avoids a division by
                // zero.
                const float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
                return a.p + (b.p - a.p) * u;
            }
        return Last();
    }
    /// Drops everything after t; the actor stops where he is at t.
    void CutAt(float t) {
        // The position has to be read before the later keys are dropped. With keys at 0 and 2,
        // CutAt(1) finds the midpoint, removes the key at 2 and adds one at 1 there. When t lies
        // beyond the last key, the actor simply waits until t.
        const G p = At(t);
        while (keys_.size() > 1 && keys_.back().t > t)
            keys_.pop_back();
        if (t > End() + 1e-4f)
            keys_.push_back({t, p});
        else
            keys_.back().p = p;
    }

private:
    std::vector<Key> keys_{{0, G{}}};
};

// The way from `from` through all the points; 0 when there are none. It is used to work out the
// speed that makes a runner arrive at a chosen time.
float Length(G from, const std::vector<G>& points) {
    float length = 0;
    for (G p : points) {
        length += Distance(from, p);
        from = p;
    }
    return length;
}

// -- The ball: flights along curves, and who holds it between them.
struct Flight {
    // Start and length in seconds of the timeline. A flight ends whatever holding is under way
    // when it starts, so a thrower needs no explicit release.
    float t0 = 0;
    float duration = 0;
    std::array<engine::Vec3, 4> control; // a cubic Bezier in world units
};

// Where the ball is while it is not flying. No end is stored; TimelineOf ends a holding at the
// next flight or the next holding, whichever comes first.
struct Holding {
    float t0 = 0;
    int actor = -1; // -1: nobody has it; it lies at `at`, or hangs at `world`
    G at;
    float height = 0;
    bool hangs = false;
    engine::Vec3 world;
};

// The inner control points sit at thirds of the straight line, raised by lift. The middle of the
// curve rises only three quarters of that (weights 3/8 + 3/8): a lift of 8 shows as 6.
std::array<engine::Vec3, 4> Arc(engine::Vec3 a, engine::Vec3 b, float lift) {
    const engine::Vec3 third = (b - a) * (1.0f / 3.0f);
    const engine::Vec3 up{0, lift, 0};
    return {a, a + third + up, b - third + up, b};
}

// The cubic Bezier polynomial; u runs from 0 at c[0] to 1 at c[3].
engine::Vec3 CubicPoint(const std::array<engine::Vec3, 4>& c, float u) {
    const float v = 1 - u;
    return c[0] * (v * v * v) + c[1] * (3 * v * v * u) + c[2] * (3 * v * u * u) +
           c[3] * (u * u * u);
}

/// The two halves of a cubic at the parameter that lies `share` of the way along its length.
std::pair<std::array<engine::Vec3, 4>, std::array<engine::Vec3, 4>>
SplitByLength(const std::array<engine::Vec3, 4>& c, float share) {
    // The curve is measured as 48 straight pieces, because equal steps of the parameter do not
    // cover equal lengths. lengths[i] is the distance covered up to step i.
    constexpr int kSteps = 48;
    std::array<float, kSteps + 1> lengths{};
    engine::Vec3 last = c[0];
    for (int i = 1; i <= kSteps; ++i) {
        const engine::Vec3 p = CubicPoint(c, static_cast<float>(i) / kSteps);
        lengths[static_cast<std::size_t>(i)] =
            lengths[static_cast<std::size_t>(i - 1)] + engine::distance(last, p);
        last = p;
    }
    const float wanted = lengths[kSteps] * share;
    // Finds the piece in which the wanted length falls and interpolates inside it. If piece 10
    // runs from length 20 to 22 and 21 is wanted, f is 0.5 and u = 9.5 / 48. A curve of no length
    // gives u = 0.
    float u = share;
    for (int i = 1; i <= kSteps; ++i)
        if (lengths[static_cast<std::size_t>(i)] >= wanted) {
            const float a = lengths[static_cast<std::size_t>(i - 1)];
            const float b = lengths[static_cast<std::size_t>(i)];
            const float f = b > a ? (wanted - a) / (b - a) : 0;
            u = (static_cast<float>(i - 1) + f) / kSteps;
            break;
        }
    // De Casteljau's construction: repeated mixing at u gives the control points of both halves.
    // They share mid and retrace the original curve exactly, so the ball does not jump where the
    // introduction hands over to an answer.
    const auto mix = [](engine::Vec3 p, engine::Vec3 q, float t) { return p + (q - p) * t; };
    const engine::Vec3 p01 = mix(c[0], c[1], u), p12 = mix(c[1], c[2], u), p23 = mix(c[2], c[3], u);
    const engine::Vec3 p012 = mix(p01, p12, u), p123 = mix(p12, p23, u);
    const engine::Vec3 mid = mix(p012, p123, u);
    return {{c[0], p01, p012, mid}, {mid, p123, p23, c[3]}};
}

// -- Marks
struct MarkShow {
    // When the mark appears. A timeline hides marks only at its start, so once shown a mark stays
    // to the end.
    float t = 0;
    std::string text;
    bool isOut = false;
    engine::Vec3 at;
};
// Enough for the fullest answer: one mark each for the batter and three runners, one for the
// infield fly and one for the double or triple play. TimelineOf shows no more than this many, so a
// new kind of mark may need another slot.
constexpr int kMarkSlots = 6;
constexpr float kMarkCharacterSize = 42 * kUnitsPerPixel;
constexpr float kMarkHeight = 62 * kUnitsPerPixel;

// -- One timeline being made
struct Choreography {
    // Indexed by actor number. Entries of absent actors keep the default single key and are
    // skipped when present is false.
    std::array<Motion, kActorCount> actors;
    std::array<bool, kActorCount> present{};
    std::vector<Flight> flights;
    std::vector<Holding> holdings; // in time order; each lasts until the next flight or holding
    std::vector<MarkShow> marks;
    std::vector<std::pair<float, float>> batRotation; // (time, degrees)
    std::vector<std::pair<float, bool>> batShown;
    float end = 0;

    // Hold, Lie and Hang each replace what held the ball before, from time t on.
    void Hold(float t, int actor) { holdings.push_back({t, actor, {}, 0, false, {}}); }
    void Lie(float t, G at, float height = 0) {
        holdings.push_back({t, -1, at, height, false, {}});
    }
    void Hang(float t, engine::Vec3 world) { holdings.push_back({t, -1, {}, 0, true, world}); }
    /// A flight of the ball from t0; what holds it afterwards is added by the caller.
    float Fly(float t0, std::array<engine::Vec3, 4> control, float duration) {
        // Only the flight is recorded. The caller must follow it with Hold, Lie or Hang at the
        // returned time, or the ball is shown nowhere after landing.
        flights.push_back({t0, duration, control});
        return t0 + duration;
    }
    G Where(int actor, float t) const { return actors[static_cast<std::size_t>(actor)].At(t); }
    Motion& Of(int actor) { return actors[static_cast<std::size_t>(actor)]; }
    // Marks are stacked in the order of the calls, not by time: the first one keeps the lowest
    // place. Since marks are not taken away again, one that appears much earlier still takes up
    // its place.
    void Mark(float t, std::string text, bool isOut, engine::Vec3 over) {
        // Lift a mark clear of the ones already shown near it.
        engine::Vec3 at = over + engine::Vec3{0, 100 * kUnitsPerPixel, 0};
        at.z = -1;
        // Every shift can bring the mark close to another one, so the search starts over until
        // nothing overlaps. A shift always goes upward, to 68 pixels above the mark in the way
        // while the test asks for 66, so the loop ends.
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& m : marks)
                if (std::fabs(m.at.y - at.y) < kMarkHeight + 4 * kUnitsPerPixel &&
                    std::fabs(m.at.x - at.x) < 160 * kUnitsPerPixel) {
                    at.y = m.at.y + kMarkHeight + 6 * kUnitsPerPixel;
                    moved = true;
                }
        }
        marks.push_back({t, std::move(text), isOut, at});
    }
};

/// Where a figure holds the ball: at his glove, beside the middle of the figure.
engine::Vec3 HandPoint(G p) {
    return ToWorld(p) + engine::Vec3{16 * kUnitsPerPixel, 30 * kUnitsPerPixel, -0.01f};
}

// -- The situation at the moment of the decision, shared by every answer.
struct Decision {
    // The introduction's own motion. Its final positions are the starting positions of every
    // answer, which is why answers are built from a Decision and not from the play alone.
    Choreography intro;
    float time = 0;
    /// The ball's last leg, still to come when the introduction stops (a batted ball just
    /// short of the fielder); none when someone holds it.
    bool ballComing = false;
    // Starts exactly where the introduction left the ball hanging. Answers copy it and may bend
    // its end, for a drop or a ball that rolls on.
    std::array<engine::Vec3, 4> remainder{};
    float remainderTime = 0;
    // Stays -1 while ballComing is true; Answer then sets its own holder once somebody takes the
    // ball.
    int holder = -1; // who has the ball (when it is not coming)
    // Runners: the last base each has touched and whether he is running on.
    std::array<int, 4> lastBase{};
    // Indexed by Start, with the batter at 0. It is false again for a runner who reached his
    // target before the decision, so Answer also compares lastBase to find out whether he ran.
    std::array<bool, 4> running{};
};

class Builder {
public:
    // Only a reference to the play is kept, so the play must outlive the builder. Missing names
    // get defaults: the player becomes the pitcher, and the fielder becomes the player on a ball
    // in play or the catcher on a pitch that is not hit.
    explicit Builder(const Play& play) : play_(play) {
        player_ = std::max(FielderIndex(play.player), 0);
        fielder_ = FielderIndex(play.hit.fielder);
        if (fielder_ < 0)
            fielder_ = PlayRules::InPlay(play) ? player_ : kCatcher;
        for (Start who = 0; who <= 3; ++who)
            present_[static_cast<std::size_t>(ActorOf(who))] =
                who == 0 || PlayRules::RunnerOn(play, who);
        for (int f = 0; f < 9; ++f)
            present_[static_cast<std::size_t>(f)] = true;
    }

    Decision Introduction() const;
    Choreography Answer(const Decision& d, const PlayOutcome& o) const;
    const std::array<bool, kActorCount>& Present() const { return present_; }
    int Player() const { return player_; }

private:
    float SpeedOf(Start who) const {
        if (who == 0)
            return RunnerSpeed(play_.batter.speed);
        const auto* r = PlayRules::RunnerAt(play_, who);
        return RunnerSpeed(r ? r->speed : Plays::Speed::Average);
    }
    /// Who would take a throw at base (1..4), other than those excluded.
    int Coverer(int base, int a, int b) const;

    // Not owned; Build keeps the play alive for as long as it uses the builder.
    const Play& play_;
    int player_ = 0;
    int fielder_ = 0;
    std::array<bool, kActorCount> present_{};
};

// Takes the first fielder in the base's row who is neither a nor b; -1 excludes nobody. Each row
// names three different fielders, so two exclusions still leave one. With the first baseman
// throwing to first, for example, the second baseman covers. Row 0 repeats home, as row 4 does.
int Builder::Coverer(int base, int a, int b) const {
    static const std::array<std::array<int, 3>, 5> preference = {{
        {kCatcher, kPitcher, kFirstBaseman},
        {kFirstBaseman, kSecondBaseman, kPitcher},
        {kShortstop, kSecondBaseman, kThirdBaseman},
        {kThirdBaseman, kShortstop, kPitcher},
        {kCatcher, kPitcher, kFirstBaseman},
    }};
    for (int f : preference[static_cast<std::size_t>(std::clamp(base, 0, 4))])
        if (f != a && f != b)
            return f;
    return kPitcher;
}

/// Where a fielder stands to take a throw at a base, and where a runner stands on it: apart,
/// so that both stay in view (the figures are drawn larger than life).
G Bag(int base) {
    switch (base) {
    case 1:
        return Base(1) + G{-4, 3};
    case 2:
        return Base(2) + G{-5, -3};
    case 3:
        return Base(3) + G{4, 3};
    default:
        return {2, -2};
    }
}

// Any base other than 1 to 3 means home, so RunnerBag(b + 1) also works for a runner on third.
G RunnerBag(int base) {
    switch (base) {
    case 1:
        return Base(1) + G{8, -5};
    case 2:
        return Base(2) + G{9, 1};
    case 3:
        return Base(3) + G{-8, -5};
    default:
        return {-6, 2};
    }
}

/// The bases from `from` (exclusive) to `to` (inclusive), going round or back.
std::vector<G> BasePath(int from, int to) {
    // From 1 to 3 gives second and third; from 2 back to 1 gives first only. Equal bases give an
    // empty path, so a runner who only has to return to his own bag needs that point added by the
    // caller.
    std::vector<G> points;
    if (to >= from)
        for (int b = from + 1; b <= to; ++b)
            points.push_back(RunnerBag(b));
    else
        for (int b = from - 1; b >= to; --b)
            points.push_back(RunnerBag(b));
    return points;
}

Decision Builder::Introduction() const {
    Decision d;
    Choreography& c = d.intro;
    c.present = present_;
    for (int f = 0; f < 9; ++f)
        c.Of(f).Start(FielderStart(f, play_.infield));
    c.Of(kBatter).Start({-3.5f, 0.5f});
    for (Start b = 1; b <= 3; ++b)
        if (const auto* r = PlayRules::RunnerAt(play_, b)) {
            // A lead of a few steps toward the next base; a runner caught in a rundown stands
            // between his base and the next.
            const bool trapped = r->start == RunnerStart::Caught;
            c.Of(ActorOf(b)).Start(Toward(RunnerBag(b), RunnerBag(b + 1), trapped ? 45 : 8));
            d.lastBase[static_cast<std::size_t>(b)] = b;
            // A runner caught between the bases counts as running from the start, since he has no
            // base to stay on.
            d.running[static_cast<std::size_t>(b)] = trapped;
        }

    // The pitch.
    const float windup = 0.45f;
    const G rubber = Rubber();
    c.Hold(0, kPitcher);
    const engine::Vec3 release = ToWorld(rubber, 6);
    const engine::Vec3 plate = ToWorld({0.5f, -1.5f}, 3);
    const float pitchTime = Distance(rubber, {0, 0}) / kPitchSpeed;
    // The moment the pitch reaches the plate. Everything after it, swing, fielders and runners, is
    // timed from here, whether or not the ball is hit.
    const float contact = c.Fly(windup, Arc(release, plate, 5 * kUnitsPerPixel), pitchTime);
    // The bat stays at 55 degrees until 0.1 s before contact. On a swing the next key is -115 at
    // 0.08 s after it, so at contact the bat has turned 5/9 of the way, to about -39 degrees.
    c.batRotation = {{0, 55}, {contact - 0.1f, 55}};
    c.batShown = {{0, true}};
    // The pitcher's follow-through, 6 feet at 31.2 feet per second, lasts about 0.19 s. If he also
    // fields the ball, his run to it is queued behind this move and starts later than kReaction
    // alone would have it.
    c.Of(kPitcher).MoveTo(contact, Toward(c.Of(kPitcher).Last(), {0, 0}, 6), kFielderSpeed);
    // Corner infielders charge from the windup on a bunt defence. The one who takes the ball is
    // left out, because this move would come before his run to the spot and send him a roundabout
    // way.
    if (play_.infield == Plays::Infield::Bunt)
        for (int f : {kFirstBaseman, kThirdBaseman})
            if (f != fielder_)
                c.Of(f).MoveTo(windup, Toward(c.Of(f).Last(), {0, 0}, 22), kFielderSpeed);

    // Runners going with the pitch start on the pitcher's first move.
    auto runner = [&](Start b) -> const Plays::PlayRunner* {
        return PlayRules::RunnerAt(play_, b);
    };
    // These runners are set off before the ball is dealt with, because the steal below needs their
    // running flags.
    for (Start b = 1; b <= 3; ++b)
        if (const auto* r = runner(b); r && r->start == RunnerStart::WithPitch) {
            const int target = PlayRules::Target(play_, b);
            c.Of(ActorOf(b)).Run(0.1f, BasePath(b, target), SpeedOf(b));
            d.running[static_cast<std::size_t>(b)] = true;
        }

    float decision = 0;
    if (!PlayRules::InPlay(play_)) {
        // The catcher takes the pitch; a throw on a steal goes to the base the runner steals
        // when the player is one who covers it.
        c.batRotation.push_back({contact + 0.2f, 55});
        // The catcher, unless the play names another fielder.
        const int holder = fielder_;
        c.Hold(contact, holder);
        decision = contact + 0.35f;
        d.holder = holder;
        // The loop ends at first base and later hits overwrite earlier ones, so with several
        // runners going the one from the lowest base decides where the throw goes.
        int stolen = 0;
        for (Start b = 3; b >= 1; --b)
            if (d.running[static_cast<std::size_t>(b)])
                stolen = PlayRules::Target(play_, b);
        // The throw is shown before the decision only when it is the player who takes it. At
        // second either middle infielder may do so, although Coverer would name just the shortstop
        // first.
        if (stolen > 0 && holder != player_ &&
            (Coverer(stolen, holder, -1) == player_ ||
             (stolen == 2 && (player_ == kShortstop || player_ == kSecondBaseman)))) {
            const float there = c.Of(player_).MoveTo(contact - 0.3f, Bag(stolen), kFielderSpeed);
            const G from = c.Where(holder, contact);
            const float flight = Distance(from, Bag(stolen)) / kThrowSpeed;
            // The catcher needs kRelease after the pitch, and the ball must not get there before
            // the player does. With contact at 0.8, the player there at 2.0 and a flight of 0.9,
            // the throw leaves at 1.15 and arrives at 2.05.
            const float throwAt = std::max(contact + kRelease, there - flight + 0.05f);
            const float arrive = c.Fly(
                throwAt, Arc(HandPoint(from), HandPoint(Bag(stolen)), 12 * kUnitsPerPixel), flight);
            c.Hold(arrive, player_);
            d.holder = player_;
            decision = arrive + 0.1f;
        }
    } else {
        // The swing, and the batted ball to where it is taken.
        c.batRotation.push_back({contact + 0.08f, -115});
        c.batShown.push_back({contact + 0.45f, false});
        const G spot = SpotPoint(play_.hit.location);
        const HitKind kind = play_.hit.kind;
        const bool air = PlayRules::AirBall(play_);
        // Feet per game second; kPace is applied when the flight time is worked out. The tests run
        // in order, so a bunt or a line drive replaces the speed chosen by strength. An ordinary
        // grounder over 130 feet takes 130 / (95 * 1.3), about 1.05 s.
        float speed = 95;
        if (play_.hit.strength == HitStrength::Soft)
            speed = 60;
        else if (play_.hit.strength == HitStrength::Hard)
            speed = 125;
        if (kind == HitKind::Bunt)
            speed = 32;
        if (kind == HitKind::LineDrive)
            speed = 150;
        const float distance = Distance({0, 0}, spot);
        float flight = distance / (speed * kPace);
        float lift = 2 * kUnitsPerPixel;
        if (kind == HitKind::FlyBall) {
            // At 330 feet the ball is up for 2.4 + 1.5 = 3.9 game seconds, which is 3.0 scene
            // seconds.
            flight = (2.4f + distance / 220) / kPace;
            // flight * kPace is the time in game seconds again, so 3.9 gives 4 * 15.21, about 61
            // feet, before scaling. The factor 1.3 largely makes up for Arc, whose middle reaches
            // three quarters of the lift: 1.3 * 0.75 = 0.975.
            lift = 4 * flight * flight * kPace * kPace * kHeightSquash * kUnitsPerFoot * 1.3f;
        } else if (kind == HitKind::PopUp) {
            // A pop-up stays up about 2.54 s however far it goes, since distance plays no part
            // here.
            flight = 3.3f / kPace;
            lift = 55 * kHeightSquash * kUnitsPerFoot * 1.6f;
        } else if (kind == HitKind::LineDrive) {
            lift = 6 * kHeightSquash * kUnitsPerFoot;
        }
        // The fielder goes to the ball; the ball waits for him (a slower roll, a higher fly).
        const float reached =
            c.Of(fielder_).MoveTo(contact + kReaction, spot, kFielderSpeed * (air ? 1.05f : 1));
        // Stretches the flight so that the ball comes 0.05 s after the fielder. The lift was fixed
        // before, so a delayed ball flies slower but no higher.
        flight = std::max(flight, reached - contact + 0.05f);
        // The part of the flight shown before the question is asked. Length and time are divided
        // by the same share: of a 2 s grounder, 1.76 s belong to the introduction and 0.24 s to
        // the answer.
        const float share = air ? 0.85f : 0.88f;
        const auto whole =
            Arc(ToWorld({0.5f, 1}, 3), air ? HandPoint(spot) : ToWorld(spot, 0.5f), lift);
        const auto [first, rest] = SplitByLength(whole, share);
        c.Fly(contact, first, flight * share);
        decision = contact + flight * share;
        d.ballComing = true;
        d.remainder = rest;
        d.remainderTime = flight * (1 - share);
        // Keeps the ball visible where the first part ends. Its time equals the end of the
        // timeline, a case TimelineOf treats separately.
        c.Hang(decision, rest[0]);

        // The batter runs; runners go on contact, tag up or hold.
        const int batterTarget = PlayRules::Target(play_, 0);
        // Target 0 means the batter does not run; he then stays at the plate and his running flag
        // stays false.
        if (batterTarget > 0) {
            c.Of(kBatter).Run(contact + 0.15f, BasePath(0, batterTarget), SpeedOf(0));
            d.running[0] = true;
        }
        for (Start b = 1; b <= 3; ++b) {
            const auto* r = runner(b);
            if (!r)
                continue;
            if (r->start == RunnerStart::OnContact || r->start == RunnerStart::LeftEarly) {
                // A runner who left early moves just like one going on contact; the difference
                // shows only in Answer, when he is put out on appeal.
                c.Of(ActorOf(b)).Run(contact, BasePath(b, PlayRules::Target(play_, b)), SpeedOf(b));
                d.running[static_cast<std::size_t>(b)] = true;
            } else if (r->start == RunnerStart::TagUp || r->start == RunnerStart::Holds) {
                c.Of(ActorOf(b)).MoveTo(contact + 0.1f, RunnerBag(b), SpeedOf(b) * 0.6f);
            }
            // A delayed runner waits at his lead for the first throw; one caught between the
            // bases stays there (he is placed between them from the start).
        }
        // The player, when the ball is not his, takes a few steps toward it.
        if (player_ != fielder_)
            c.Of(player_).MoveTo(contact + kReaction, Toward(c.Of(player_).Last(), spot, 12),
                                 kFielderSpeed * 0.6f);
    }

    // Stop everyone at the decision.
    d.time = decision;
    // Gives every present actor a last key at the decision, whether he was standing or in
    // mid-stride, so that all of them freeze together and the answers can carry on from those
    // points.
    for (int a = 0; a < kActorCount; ++a) {
        if (!present_[static_cast<std::size_t>(a)])
            continue;
        c.Of(a).CutAt(decision);
    }
    for (Start who = 0; who <= 3; ++who) {
        const int a = ActorOf(who);
        if (!present_[static_cast<std::size_t>(a)] || !d.running[static_cast<std::size_t>(who)])
            continue;
        const auto& keys = c.Of(a).Keys();
        // Run leaves a key at each base passed, so a key within half a foot of a bag means the
        // base was touched. A runner from first bound for third and cut off after second gets
        // lastBase 2 and is still running; at third he would be marked as no longer running.
        int touched = who;
        const int target = PlayRules::Target(play_, who);
        for (int b = who + 1; b <= target; ++b)
            for (const Key& k : keys)
                if (Distance(k.p, RunnerBag(b)) < 0.5f && k.t <= decision + 1e-4f)
                    touched = b;
        d.lastBase[static_cast<std::size_t>(who)] = touched;
        if (touched >= target)
            d.running[static_cast<std::size_t>(who)] = false;
    }
    c.end = decision;
    return d;
}

// Works in a fixed order: the ball's last leg, the player's action, throws still needed for the
// outs, then the runners, and the closing marks. Each step relies on the holder and the times left
// by the one before.
Choreography Builder::Answer(const Decision& d, const PlayOutcome& o) const {
    Choreography c;
    c.present = present_;
    // Time 0 of the answer is the decision, and all moves start from the frozen positions.
    for (int a = 0; a < kActorCount; ++a)
        if (present_[static_cast<std::size_t>(a)])
            c.Of(a).Start(d.intro.Where(a, d.time));
    c.batShown = {{0, d.intro.batShown.back().second}};
    c.batRotation = {{0, d.intro.batRotation.back().second}};

    // Settles who is out and who scores. Everything below only finds times and paths that show
    // this result; no race decides it.
    const PlayRules::Resolution res = PlayRules::Resolve(play_, o);
    const int base = BaseOrder(o.base);
    const bool air = PlayRules::AirBall(play_);
    int holder = d.holder;
    // The time at which the current holder has the ball under control. It moves on with each throw
    // or step, and the next action starts from it.
    float now = 0;
    // When the ball reaches each base (the first time), and the outs already made.
    std::map<int, float> ballAt;
    // When each put-out participant is out. The runners' loop fits arrivals to these times.
    std::map<Start, float> outAt;
    // Filled only for tags between the bases; being in this map is what marks such an out later.
    std::map<Start, G> outWhere;
    // -1 means no catch. Runners tagging up wait for this time.
    float caughtAt = -1;

    // Throws from the current holder, who must be a valid actor, and makes the receiver the new
    // holder. The ball leaves after kRelease, or later if it would beat the receiver to the spot.
    // Over 90 feet with ready 1.0 and the receiver there at 1.5, the flight takes 0.60 s, the
    // release is at 1.22 and the arrival at 1.82.
    auto throwTo = [&](int receiver, G target, float ready, float receiverThere) {
        const G from = c.Where(holder, ready);
        const float dist = Distance(from, target);
        // Short throws are tossed at 71.5 feet per second, longer ones go at 149.5.
        const float speed = dist < 45 ? kTossSpeed : kThrowSpeed;
        // The minimum keeps a throw over almost no distance visible and its duration above zero.
        const float flight = std::max(dist / speed, 0.12f);
        const float release = std::max(ready + kRelease, receiverThere - flight + 0.05f);
        // Holds the thrower in place until the ball has left his hand, since any later move is
        // appended from his last key.
        c.Of(holder).Wait(release);
        const float arrive = c.Fly(release,
                                   Arc(HandPoint(from), HandPoint(target),
                                       std::min(dist, 200.0f) * 0.09f * kUnitsPerPixel),
                                   flight);
        // A receiver who is there early must also wait for the ball before his next move.
        c.Of(receiver).Wait(arrive);
        c.Hold(arrive, receiver);
        holder = receiver;
        return arrive;
    };
    // Returns the arrival time. If the actor is still busy at from, he sets off once his last move
    // ends.
    auto goTo = [&](int actor, G target, float from) {
        return c.Of(actor).MoveTo(from, target, kFielderSpeed);
    };
    // Records only the first time the ball gets within 6 feet of a base's fielding spot; a later
    // visit must not delay an out already possible there.
    auto noteBase = [&](G p, float t) {
        for (int b = 1; b <= 4; ++b)
            if (Distance(p, Bag(b)) < 6 && !ballAt.count(b))
                ballAt[b] = t;
    };

    // The ball's last leg: into the glove, or left alone.
    if (d.ballComing) {
        const G spot = SpotPoint(play_.hit.location);
        // The usual fielder, the teammate a ball is left to, or -1 when it is left to nobody.
        const int taker = !res.ballLeft ? fielder_ : FielderIndex(res.takenBy);
        // On a ball in the air that is not caught although outs follow, the usual fielder does not
        // pick it up here; it drops and the branch below finds somebody else to fetch it.
        if (taker >= 0 && (!air || res.caught || o.outsMade == 0 || taker != fielder_)) {
            const bool drop = air && !res.caught;
            // A copy, because the same Decision serves every answer.
            auto leg = d.remainder;
            if (drop)
                leg[3] = ToWorld(spot, 0);
            float legTime = d.remainderTime;
            if (taker != fielder_) {
                // A teammate the ball is left to comes over for it; the ball hangs for him.
                const float there = goTo(taker, spot, 0);
                legTime = std::max(legTime, there + 0.05f);
            }
            now = c.Fly(0, leg, legTime);
            if (drop) {
                c.Lie(now, spot);
                // The ball first lies on the ground, then the fielder needs 0.3 s after reaching
                // it to have it in hand.
                now = goTo(taker, spot, now) + 0.3f;
            }
            c.Hold(now, taker);
            holder = taker;
            if (res.caught)
                caughtAt = now;
        } else {
            // Nobody takes it: it rolls on (or drops) until someone runs it down.
            G stop = spot;
            if (res.foul) {
                // Angles above 45 are on the first-base side. The ball ends at 97 or -7 degrees,
                // the same amount wide on either side, and 6 feet farther out than the hit
                // location.
                const bool firstSide = play_.hit.location != Plays::Spot::None &&
                                       Plays::PlaceOf(play_.hit.location).angle > 45;
                const float angle = firstSide ? 97.0f : -7.0f;
                stop = FromSpot(angle, Distance({0, 0}, spot) + 6);
            } else if (!air) {
                // Home plate is the origin, so spot * 2 lies straight on in the same direction;
                // the ball rolls past the fielder's spot by 10 feet on a bunt, otherwise 45.
                stop = Toward(spot, spot * 2.0f, play_.hit.kind == HitKind::Bunt ? 10 : 45);
            }
            auto leg = d.remainder;
            leg[3] = ToWorld(stop, 0);
            // The inner control point follows halfway to the new end, so the changed leg bends
            // gradually instead of hooking at its end.
            leg[2] = (leg[2] + leg[3]) * 0.5f;
            now = c.Fly(0, leg, d.remainderTime * (air ? 1 : 2.5f));
            c.Lie(now, stop);
            // A foul ball is dead: nobody fetches it, holder stays -1, and the action, the throws
            // and the races are passed over below.
            if (res.foul) {
                c.Mark(now + 0.1f, "FOUL BALL", false, ToWorld({0, 127}, 0));
            } else {
                // The nearest fielder other than the player, who has chosen not to take this ball.
                int nearest = -1;
                float best = 1e9f;
                for (int f = 0; f < 9; ++f) {
                    const float dist = Distance(c.Where(f, 0), stop);
                    if (f != player_ && dist < best) {
                        best = dist;
                        nearest = f;
                    }
                }
                now = goTo(nearest, stop, 0.25f) + 0.25f;
                // The only flight so far is the ball's roll. The pickup waits until 0.2 s after it
                // stops, even if the fielder gets there first.
                now = std::max(now, c.flights.back().t0 + c.flights.back().duration + 0.2f);
                c.Hold(now, nearest);
                holder = nearest;
            }
        }
    }
    // Reached with no holder only after a foul ball; the index must be valid for the code that
    // follows.
    if (holder < 0)
        holder = fielder_;

    const Action action = o.action;
    // Actions that need the ball in the player's hands. If somebody else has it, a throw to where
    // the player stands comes first.
    const bool ballAction = action == Action::Throw || action == Action::StepOnBase ||
                            action == Action::Tag || action == Action::Hold ||
                            action == Action::Catch;
    if (!res.foul && ballAction && holder != player_)
        now = throwTo(player_, c.Where(player_, now), now, now);

    // A named receiver counts only for a throw and only if he is not the player himself; otherwise
    // the usual cover man for the base is used.
    auto receiverFor = [&](int b) {
        const int named = FielderIndex(o.fielder);
        if (action == Action::Throw && named >= 0 && named != player_)
            return named;
        return Coverer(b, player_, holder);
    };

    if (!res.foul) {
        if (action == Action::Throw && base > 0) {
            const int receiver = receiverFor(base);
            // The receiver leaves at time 0, while the ball is still being fielded, and throwTo
            // holds the ball back if he is not there yet.
            const float there = goTo(receiver, Bag(base), 0);
            now = throwTo(receiver, Bag(base), now, there);
            noteBase(Bag(base), now);
        } else if (action == Action::StepOnBase && base > 0) {
            now = goTo(player_, Bag(base), now) + 0.05f;
            noteBase(Bag(base), now);
        } else if (action == Action::Cover && base > 0) {
            // The player runs for the base at once and leaves the fielding to others.
            const float there = goTo(player_, Bag(base), 0);
            if (!res.ballLeft || holder != player_) {
                now = throwTo(player_, Bag(base), now, there);
                noteBase(Bag(base), now);
            }
        } else if ((action == Action::BackUp || action == Action::CutOff ||
                    action == Action::Relay) &&
                   base > 0) {
            int thrower = holder;
            const int named = FielderIndex(o.fielder);
            if (named >= 0 && named != player_ && named != holder && action != Action::BackUp) {
                // On a cutoff or relay, a named teammate first takes the ball where his last move
                // ended and becomes the thrower.
                const float there = c.Of(named).End();
                now = throwTo(named, c.Where(named, there), now, there);
                thrower = named;
            }
            const G from = c.Where(thrower, now);
            const G bag = Bag(base);
            if (action == Action::BackUp) {
                // A point 16 feet beyond the bag on the line of the throw. From 80 feet away the
                // factor is 16 / 80 = 0.2. The lower limit of 1 avoids a division by zero when the
                // thrower stands on the bag.
                const G behind = bag + (bag - from) * (16 / std::max(Distance(from, bag), 1.0f));
                goTo(player_, behind, 0);
                const int receiver = Coverer(base, player_, holder);
                const float there = goTo(receiver, bag, 0);
                // The ball goes to the cover man; the player behind him only stands ready.
                now = throwTo(receiver, bag, now, there);
                noteBase(bag, now);
            } else {
                const float share = action == Action::Relay ? 0.45f : 0.7f;
                // The cutoff man stands 70 percent of the way to the bag, the relay man 45 percent
                // but no more than 170 feet from it. A throw of 340 feet would leave the relay man
                // 187 feet out, so he moves in to 170.
                G spot = from + (bag - from) * share;
                if (action == Action::Relay && Distance(spot, bag) > 170)
                    spot = Toward(bag, from, 170);
                const float there = goTo(player_, spot, 0);
                now = throwTo(player_, spot, now, there);
                // The cut-off man throws on only when there is an out to make there.
                const bool outThere =
                    std::any_of(res.outs.begin(), res.outs.end(), [&](const PlayRules::Out& out) {
                        return out.base == base && !out.onCatch;
                    });
                if (action == Action::Relay || outThere) {
                    const int receiver = Coverer(base, player_, -1);
                    const float at = goTo(receiver, bag, 0);
                    now = throwTo(receiver, bag, now, at);
                    noteBase(bag, now);
                }
            }
        } else if (action == Action::Tag) {
            // The full name is needed because RunnerStart alone is the enum brought in from Plays
            // by the using line above.
            const int named = FieldGeometry::RunnerStart(o.runner);
            if (named >= 0 && present_[static_cast<std::size_t>(ActorOf(named))] && base > 0) {
                now = goTo(player_, Bag(base), now) + 0.05f;
                noteBase(Bag(base), now);
            }
        }
    }

    // The outs, in order: at the bases the ball has reached, or with throws still to make.
    for (const auto& out : res.outs) {
        if (out.onCatch) {
            const float t = caughtAt >= 0 ? caughtAt : now;
            outAt[out.who] = t;
            continue;
        }
        if (out.base == 0 || !present_[static_cast<std::size_t>(ActorOf(out.who))]) {
            // A tag between the bases: the holder runs him down.
            const G at = c.Where(ActorOf(out.who), now + 0.6f);
            now = goTo(holder, at, now) + 0.05f;
            outAt[out.who] = now;
            outWhere[out.who] = at;
            continue;
        }
        // Only a base the ball has not reached needs another play. A holder within 20 feet of the
        // bag carries the ball there himself; from farther away he throws to the cover man.
        if (!ballAt.count(out.base)) {
            const G bag = Bag(out.base);
            if (Distance(c.Where(holder, now), bag) < 20) {
                now = goTo(holder, bag, now) + 0.05f;
            } else {
                const int receiver = Coverer(out.base, holder, -1);
                const float there = goTo(receiver, bag, 0);
                now = throwTo(receiver, bag, now, there);
            }
            ballAt[out.base] = now;
        }
        // The out falls when the ball gets to the base, even if that was during the player's own
        // action earlier on.
        outAt[out.who] = ballAt[out.base];
    }

    // The runners race the ball; a delayed runner breaks on the first throw after the ball
    // is taken.
    float firstThrow = now;
    // The ball's last leg starts at 0 and is passed over, so this finds the first real throw.
    // Without one, a delayed runner leaves at now.
    for (const auto& f : c.flights)
        if (f.t0 > 1e-3f) {
            firstThrow = f.t0;
            break;
        }
    float lastMark = now;
    if (res.batterOutByRule) {
        const float t =
            (caughtAt >= 0 ? caughtAt : (c.flights.empty() ? 0.3f : c.flights.front().duration)) +
            0.1f;
        c.Mark(t, "INFIELD FLY", true,
               ToWorld({0, 0}, 0) + engine::Vec3{0, 10 * kUnitsPerPixel, 0});
        lastMark = t;
    }
    // t is when the mark appears, and when is the time at which the actor's position is read, so a
    // mark can stand where he will stop. The actor's moves must therefore be added before this is
    // called.
    auto mark = [&](float t, const std::string& text, bool isOut, int actor, float when) {
        c.Mark(t, text, isOut, ToWorld(c.Where(actor, when)));
        lastMark = std::max(lastMark, t);
    };
    // Each participant leaves the loop after at most one mark. The batter comes first, so his mark
    // gets the lowest place where several meet.
    for (Start who = 0; who <= 3; ++who) {
        const int a = ActorOf(who);
        if (!present_[static_cast<std::size_t>(a)])
            continue;
        const auto* r = who > 0 ? PlayRules::RunnerAt(play_, who) : nullptr;
        // The second test catches a runner who reached his target during the introduction and so
        // is no longer flagged as running.
        const bool ran = d.running[static_cast<std::size_t>(who)] ||
                         d.lastBase[static_cast<std::size_t>(who)] != who;
        const int touched = d.lastBase[static_cast<std::size_t>(who)];
        Motion& m = c.Of(a);
        const float speed = SpeedOf(who);
        const bool tagsUp = r && r->start == RunnerStart::TagUp;
        const bool delayed = r && r->start == RunnerStart::Delayed;
        const bool goes = who == 0 ? PlayRules::InPlay(play_) && PlayRules::Target(play_, 0) > 0
                                   : r && r->start != RunnerStart::Holds;

        // Everybody walks back at half speed, the runners to their bases and the batter to the
        // plate if he had set off. No safe or out marks follow.
        if (res.foul) {
            if (who > 0)
                m.MoveTo(0.2f, RunnerBag(who), speed * 0.5f);
            else if (ran)
                m.MoveTo(0.2f, {-3.5f, 0.5f}, speed * 0.5f);
            continue;
        }
        // A runner tagging up may leave only once the ball is caught. If it was not caught he goes
        // at once, like the others.
        float leave = tagsUp && caughtAt >= 0 ? caughtAt + 0.05f : 0;
        if (delayed)
            leave = firstThrow;
        if (outAt.count(who)) {
            const float tOut = outAt.at(who);
            const auto it = std::find_if(res.outs.begin(), res.outs.end(),
                                         [&](const PlayRules::Out& out) { return out.who == who; });
            if (it->onCatch) {
                m.CutAt(std::min(tOut + 0.35f, m.End()));
                mark(tOut + 0.1f, "OUT", true, a, tOut + 0.35f);
                continue;
            }
            if (outWhere.count(who)) {
                m.Run(leave, BasePath(touched, std::max(PlayRules::Target(play_, who), touched)),
                      speed);
                m.CutAt(tOut);
                mark(tOut, "OUT", true, a, tOut);
                continue;
            }
            // Forward to the bag he is put out at, or back to the one he left; a runner who
            // left early is out on the appeal wherever he stands.
            const int bag = it->base;
            // Put out on appeal at the base he left too soon: he is not sent back, he keeps
            // running, and the mark appears over wherever he is at that moment.
            if (r && r->start == RunnerStart::LeftEarly && bag == who) {
                m.Run(leave, BasePath(touched, std::max(PlayRules::Target(play_, who), touched)),
                      speed);
                mark(tOut + 0.1f, "OUT", true, a, tOut);
                continue;
            }
            // The third case is a runner who must return to the bag he last touched. BasePath
            // would be empty there, so the bag itself is the path.
            std::vector<G> path = bag > touched ? BasePath(touched, bag)
                                                : (bag < touched ? BasePath(touched, bag)
                                                                 : std::vector<G>{RunnerBag(bag)});
            const float length = Length(m.Last(), path);
            const float t0 = std::max(leave, m.End());
            // Timed to be out by a step: held back when he would beat the ball, hurried (as a
            // runner does who sees the throw coming) when he is far behind it.
            float arrive = t0 + length / speed;
            if (arrive < tOut + 0.18f)
                arrive = tOut + 0.18f;
            else if (arrive > tOut + 0.18f)
                arrive = std::max(tOut + 0.18f, t0 + length / (speed * 1.35f));
            if (arrive > tOut + kLongestRunIntoOut) {
                // Out by so far that running on would keep the scene waiting: he pulls up.
                m.Run(t0, path, speed);
                // He runs on for 0.6 s after the out and stops there, short of the bag, so the
                // mark stands over him in the open.
                m.CutAt(tOut + 0.6f);
                mark(tOut + 0.1f, "OUT", true, a, tOut + 0.6f);
                continue;
            }
            // The speed follows from the chosen arrival. The lower limit of 0.05 s keeps the
            // divisor above zero.
            m.Run(t0, path, length / std::max(arrive - t0, 0.05f));
            mark(arrive + 0.05f, "OUT", true, a, arrive);
            continue;
        }
        if (res.Scores(who)) {
            const float t0 = std::max(leave, m.End());
            const auto path = BasePath(touched, 4);
            float arrive = t0 + Length(m.Last(), path) / speed;
            // A scoring runner has to be home 0.15 s before the ball, as far as a speed-up of 1.6
            // allows. With 90 feet at 35.1 and the ball home at 2.2, he arrives at 2.05 instead of
            // 2.56.
            if (ballAt.count(4) && arrive > ballAt.at(4) - 0.15f)
                arrive =
                    std::max(ballAt.at(4) - 0.15f, t0 + Length(m.Last(), path) / (speed * 1.6f));
            m.Run(t0, path, Length(m.Last(), path) / std::max(arrive - t0, 0.05f));
            mark(m.End() + 0.05f, "RUN SCORES", false, a, m.End());
            continue;
        }
        if (!goes && !ran)
            continue; // he stays where he is: no mark
        int stop =
            who == 0 ? std::max(PlayRules::Target(play_, 0), 1) : PlayRules::Target(play_, who);
        // He was heading home but the resolution does not let him score, so he is held at third.
        if (stop >= 4)
            stop = 3;
        if (res.caught && !tagsUp && who > 0)
            stop = who; // back to his base after the catch
        if (who == 0 && !PlayRules::InPlay(play_))
            continue;
        stop = std::max(stop, who == 0 ? 1 : std::min(stop, touched));
        const auto path = stop >= touched ? BasePath(touched, stop) : BasePath(touched, stop);
        const float t0 = std::max(leave, m.End());
        const float length = Length(m.Last(), path);
        float arrive = t0 + length / speed;
        // The same race as for a run: a safe runner is hurried to beat the ball by 0.15 s, by a
        // factor of 1.6 at most.
        if (ballAt.count(stop) && arrive > ballAt.at(stop) - 0.15f)
            arrive = std::max(ballAt.at(stop) - 0.15f, t0 + length / (speed * 1.6f));
        // A runner already at his base does not move; his mark waits until the ball's part of the
        // play is over.
        if (length > 0.5f)
            m.Run(t0, path, length / std::max(arrive - t0, 0.05f));
        else
            arrive = std::max(t0, now);
        mark(std::max(arrive + 0.05f, 0.3f), "SAFE", false, a, arrive);
    }

    // Goes by the outs the outcome states, not by the marks shown, so an infield fly with one more
    // out also counts as a double play. It comes 0.25 s after the last mark.
    if (o.outsMade >= 2 && !res.outs.empty()) {
        const float t = lastMark + 0.25f;
        c.Mark(t, o.outsMade >= 3 ? "TRIPLE PLAY" : "DOUBLE PLAY", true,
               ToWorld(Base(2), 0) + engine::Vec3{0, 140 * kUnitsPerPixel, 0});
        lastMark = t;
    }
    // Makes sure an answer never ends without a result, for example when a pitch is taken and
    // nobody runs.
    if (c.marks.empty()) {
        c.Mark(std::max(now, 0.3f) + 0.1f, "NO OUT", false, ToWorld(Base(2), 0));
        lastMark = std::max(now, 0.3f) + 0.1f;
    }
    // The last mark stays for 1.4 s, and longer if someone is still moving or the ball still
    // flying; both get another 0.3 s.
    float end = lastMark + kHoldAtEnd;
    for (int a = 0; a < kActorCount; ++a)
        end = std::max(end, c.Of(a).End() + 0.3f);
    for (const auto& f : c.flights)
        end = std::max(end, f.t0 + f.duration + 0.3f);
    c.end = end;
    return c;
}

// -- Turning a choreography into a timeline, and the scene's objects.

engine::TimelineKey KeyOf(float t, std::vector<float> value) {
    engine::TimelineKey k;
    k.time = t;
    k.value = std::move(value);
    return k;
}

engine::TimelineEvent EventOf(float t, std::string target, std::string component,
                              std::string operation, std::vector<engine::TimelineArgument> args) {
    engine::TimelineEvent e;
    e.time = t;
    e.target = std::move(target);
    e.component = std::move(component);
    e.operation = std::move(operation);
    e.arguments = std::move(args);
    return e;
}

// An argument carries its kind and fills only the matching member; this helper and the next three
// exist so that the two cannot be set apart by mistake.
engine::TimelineArgument Number(float n) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Number;
    a.number = n;
    return a;
}
engine::TimelineArgument Text(std::string s) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Text;
    a.text = std::move(s);
    return a;
}
engine::TimelineArgument Flag(bool b) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Bool;
    a.flag = b;
    return a;
}
engine::TimelineArgument ObjectArg(std::string path) {
    engine::TimelineArgument a;
    a.kind = engine::TimelineArgumentKind::Object;
    a.path = std::move(path);
    return a;
}

engine::TimelineTrack TrackOf(std::string target, engine::TimelineProperty property) {
    engine::TimelineTrack t;
    t.target = std::move(target);
    t.property = property;
    // Linear on purpose: Motion::At also reads positions straight between keys, so the times
    // worked out in Builder fit what the track shows.
    t.interpolation = engine::TimelineInterpolation::Linear;
    return t;
}

std::vector<float> Values(engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

/// Makes the timeline of c; its flights use curves named prefix0, prefix1... under Curves.
std::shared_ptr<engine::TimelineAsset> TimelineOf(const Choreography& c, const std::string& prefix,
                                                  engine::Object& curves) {
    auto tl = std::make_shared<engine::TimelineAsset>();
    tl->duration = c.end;
    for (int a = 0; a < kActorCount; ++a) {
        if (!c.present[static_cast<std::size_t>(a)])
            continue;
        // The directors sit on children of the scene root, so each path goes up one level with
        // "../" before it names a figure.
        auto track = TrackOf("../" + ActorPath(a), engine::TimelineProperty::Position);
        for (const Key& k : c.actors[static_cast<std::size_t>(a)].Keys())
            track.keys.push_back(KeyOf(k.t, Values(ToWorld(k.p))));
        tl->tracks.push_back(std::move(track));
    }
    // The bat.
    auto bat = TrackOf("../Bat", engine::TimelineProperty::Rotation);
    for (auto [t, deg] : c.batRotation)
        bat.keys.push_back(KeyOf(t, {deg}));
    tl->tracks.push_back(std::move(bat));
    auto batShown = TrackOf("../Bat", engine::TimelineProperty::Active);
    for (auto [t, on] : c.batShown)
        batShown.keys.push_back(KeyOf(t, {on ? 1.0f : 0.0f}));
    tl->tracks.push_back(std::move(batShown));

    // The ball in flight: one curve per flight.
    struct Span {
        float t0, t1;
    };
    std::vector<Span> flying;
    for (std::size_t i = 0; i < c.flights.size(); ++i) {
        const Flight& f = c.flights[i];
        // All timelines put their curves under the same parent, so the prefix has to keep the
        // names apart.
        const std::string name = prefix + std::to_string(i);
        engine::Object& curve = curves.createChild(name);
        curve.addComponent<engine::BezierCurve>();
        engine::Object& a = curve.createChild("Start");
        a.transform().localPosition = f.control[0];
        // Handles are offsets from their anchor, while the control points are positions, hence the
        // subtraction. The start uses its outgoing handle, the end its incoming one.
        a.addComponent<engine::BezierAnchor>().handle2 = f.control[1] - f.control[0];
        engine::Object& b = curve.createChild("End");
        b.transform().localPosition = f.control[3];
        b.addComponent<engine::BezierAnchor>().handle1 = f.control[2] - f.control[3];
        // Pushed before the move: both events share one time, and MoveBall receives only the
        // curve, not how long to take.
        tl->events.push_back(EventOf(f.t0, "../Ball", "Ball", "SetMoveTime", {Number(f.duration)}));
        tl->events.push_back(
            EventOf(f.t0, "../Ball", "Ball", "MoveBall", {ObjectArg("../Curves/" + name)}));
        flying.push_back({f.t0, f.t0 + f.duration});
    }

    // The ball held or lying between flights.
    auto held = TrackOf("../HeldBall", engine::TimelineProperty::Position);
    auto shown = TrackOf("../HeldBall", engine::TimelineProperty::Active);
    shown.keys.push_back(KeyOf(0, {0}));
    std::vector<Holding> holdings = c.holdings;
    // Stable, so holdings that begin together keep the order they were added in. The earlier one
    // then lasts no time and is dropped below.
    std::stable_sort(holdings.begin(), holdings.end(),
                     [](const Holding& a, const Holding& b) { return a.t0 < b.t0; });
    for (std::size_t i = 0; i < holdings.size(); ++i) {
        const Holding& h = holdings[i];
        // Ends at the first of three things: the end of the timeline, the next holding, or the
        // next flight. The pitcher's holding from 0, for example, ends at 0.45 when the pitch
        // starts.
        float t1 = c.end;
        if (i + 1 < holdings.size())
            t1 = holdings[i + 1].t0;
        for (const Span& s : flying)
            if (s.t0 >= h.t0 - 1e-4f && s.t0 < t1)
                t1 = s.t0;
        // A holding that begins as the timeline ends has no length but must be kept, or the ball
        // would vanish in the frozen picture at the decision.
        const bool atTheEnd = h.t0 >= c.end - 1e-4f;
        if (t1 <= h.t0 && !atTheEnd)
            continue;
        auto place = [&](float t) {
            if (h.actor >= 0)
                return HandPoint(c.actors[static_cast<std::size_t>(h.actor)].At(t));
            if (h.hangs)
                return h.world;
            return ToWorld(h.at, h.height + 0.5f);
        };
        held.keys.push_back(KeyOf(h.t0, Values(place(h.t0))));
        if (atTheEnd) {
            // Taken (or left hanging) as the timeline stops: shown from its last frame on.
            shown.keys.push_back(KeyOf(h.t0, {1}));
            continue;
        }
        // The ball needs a key wherever its holder changes direction or pace; between those keys
        // both move in straight lines, so it stays at his glove.
        if (h.actor >= 0)
            for (const Key& k : c.actors[static_cast<std::size_t>(h.actor)].Keys())
                if (k.t > h.t0 && k.t < t1)
                    held.keys.push_back(KeyOf(k.t, Values(place(k.t))));
        held.keys.push_back(KeyOf(t1, Values(place(t1))));
        shown.keys.push_back(KeyOf(h.t0, {1}));
        // Hidden when the ball flies or changes hands, but left visible if the holding lasts to
        // the end of the timeline.
        if (t1 < c.end)
            shown.keys.push_back(KeyOf(t1, {0}));
    }
    // Keys must rise in time; equal times keep the later value.
    auto& keys = held.keys;
    std::vector<engine::TimelineKey> rising;
    for (auto& k : keys) {
        // A key at the same time as the one before is moved 0.0001 s past it, so 1.2 and 1.2
        // become 1.2 and 1.2001. A change of holder therefore looks like a jump and not a slide.
        if (!rising.empty() && k.time <= rising.back().time + 1e-5f)
            k.time = rising.back().time + 1e-4f;
        rising.push_back(k);
    }
    keys = std::move(rising);
    if (!held.keys.empty())
        tl->tracks.push_back(std::move(held));
    tl->tracks.push_back(std::move(shown));

    // The marks: every slot hidden at the start, then shown in turn where its runner ended.
    for (int s = 0; s < kMarkSlots; ++s)
        tl->events.push_back(
            EventOf(0, "../Marks/Mark" + std::to_string(s), "ResultMark", "Hide", {}));
    std::vector<MarkShow> marks = c.marks;
    std::stable_sort(marks.begin(), marks.end(),
                     [](const MarkShow& a, const MarkShow& b) { return a.t < b.t; });
    for (std::size_t i = 0; i < marks.size() && i < kMarkSlots; ++i) {
        const MarkShow& m = marks[i];
        const std::string slot = "../Marks/Mark" + std::to_string(i);
        // Leaves at least 0.05 s for the mark to come on before the timeline stops.
        const float t = std::min(m.t, c.end - 0.05f);
        auto pos = TrackOf(slot, engine::TimelineProperty::Position);
        pos.keys.push_back(KeyOf(t, Values(m.at)));
        tl->tracks.push_back(std::move(pos));
        auto scale = TrackOf(slot, engine::TimelineProperty::Scale);
        // The mark pops up: from 0.3 of its size to 1.15 in 0.12 s, then back to full size 0.1 s
        // later.
        scale.keys.push_back(KeyOf(t, {0.3f, 0.3f, 1}));
        scale.keys.push_back(KeyOf(t + 0.12f, {1.15f, 1.15f, 1}));
        scale.keys.push_back(KeyOf(t + 0.22f, {1, 1, 1}));
        tl->tracks.push_back(std::move(scale));
        tl->events.push_back(EventOf(t, slot, "ResultMark", "Show", {Text(m.text), Flag(m.isOut)}));
    }
    return tl;
}

/// Binds the reference field of that name among a component's authored fields (for fields
/// that are not public, as a scene file would set them).
class RefFieldSetter : public engine::FieldVisitor {
public:
    // Keeps a view of the name and a reference to the target, so both have to live until the visit
    // is over.
    RefFieldSetter(std::string_view name, engine::Component& target)
        : name_(name), target_(target) {}
    bool done() const { return done_; }
    bool reading() const override { return true; }
    void visit(std::string_view, bool&) override {}
    void visit(std::string_view, std::int32_t&) override {}
    void visit(std::string_view, float&) override {}
    void visit(std::string_view, double&) override {}
    void visit(std::string_view, std::string&) override {}
    void visitEnum(std::string_view, std::int64_t&, const engine::EnumTable&) override {}
    void visitRef(std::string_view name, engine::RefBase& ref) override {
        // Stays true once a binding has succeeded, even if another field of the same name refuses
        // the target.
        if (name == name_)
            done_ = ref.bindTo(target_) || done_;
    }
    void visitAsset(std::string_view, engine::AssetRefBase&) override {}
    bool beginRecord(std::string_view) override { return false; }
    void endRecord() override {}
    bool beginArray(std::string_view, std::size_t&) override { return false; }
    void endArray() override {}

private:
    std::string_view name_;
    engine::Component& target_;
    bool done_ = false;
};

// Throws std::logic_error when no reference field of that name was visited or none accepted the
// target, so a renamed field is noticed when the scene is built.
void SetRefField(engine::Component& owner, std::string_view field, engine::Component& target) {
    RefFieldSetter setter(field, target);
    owner.visitFields(setter);
    if (!setter.done())
        throw std::logic_error("cannot set the field '" + std::string(field) + "' of " +
                               owner.typeName());
}

/// The size of something lying flat on the field, pixels across at the reference.
engine::Vec2 Flat(float pixels) {
    // The height is squashed by the same kDepthSquash as the field picture, so bases and mound
    // appear to lie on the ground.
    return {pixels * kUnitsPerPixel, pixels * kUnitsPerPixel * kDepthSquash};
}

engine::SpriteRenderer& AddSprite(engine::Object& o, std::string sprite, engine::Vec2 size,
                                  int order, engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = size;
    r.sortingOrder = order;
    r.pivot = pivot;
    return r;
}

constexpr engine::Vec2 kFigureSize{80 * kUnitsPerPixel, 90 * kUnitsPerPixel};
// The figure's position is a tenth of the way up the picture, 9 of its 90 pixels, so it stands
// with its feet near its ground point.
constexpr engine::Vec2 kFigurePivot{0.5f, 0.1f};

void AddField(engine::Object& root) {
    engine::Object& field = root.createChild("Field");
    const float width = 2 * kFieldHalfWidth * kUnitsPerFoot;
    const float height = (kFieldFar - kFieldNear) * kUnitsPerFoot * kDepthSquash;
    // The picture hangs from the middle of its lower edge, placed at the near end of the field.
    // Depth 1 keeps it apart from the mound and bases at 0.9.
    field.transform().localPosition = {0, ToWorld({0, kFieldNear}).y, 1};
    AddSprite(field, "sprites/plays/field.svg", {width, height}, 0, {0.5f, 0});

    engine::Object& mound = root.createChild("Mound");
    mound.transform().localPosition = ToWorld(Rubber());
    mound.transform().localPosition.z = 0.9f;
    AddSprite(mound, "sprites/plays/mound.svg", Flat(62), 1);
    engine::Object& plate = root.createChild("HomePlate");
    plate.transform().localPosition = ToWorld({0, 0});
    plate.transform().localPosition.z = 0.9f;
    AddSprite(plate, "sprites/plays/home_plate.svg", Flat(26), 1);
    static const char* names[] = {"", "FirstBase", "SecondBase", "ThirdBase"};
    for (int b = 1; b <= 3; ++b) {
        engine::Object& bag = root.createChild(names[b]);
        bag.transform().localPosition = ToWorld(Base(b));
        bag.transform().localPosition.z = 0.9f;
        AddSprite(bag, "sprites/plays/base.svg", Flat(28), 1);
    }
}

// Builds the slots that the timelines address as Mark0, Mark1 and so on. They start inactive, so
// nothing shows before a timeline's Show event.
void AddMarks(engine::Object& root) {
    const PlayTheme& theme = PlayTheme::Current();
    engine::Object& marks = root.createChild("Marks");
    for (int s = 0; s < kMarkSlots; ++s) {
        engine::Object& m = marks.createChild("Mark" + std::to_string(s));
        m.setActive(false);
        auto& body = AddSprite(m.createChild("Body"), "", {1, kMarkHeight}, 9);
        body.color = theme.navy;
        // The left cap is placed by its right edge and the right cap by its left edge, so each can
        // sit flush against an end of the body.
        auto& left = AddSprite(m.createChild("LeftCap"), "sprites/plays/badge_cap_left.svg",
                               {kMarkHeight / 2, kMarkHeight}, 9, {1, 0.5f});
        auto& right = AddSprite(m.createChild("RightCap"), "sprites/plays/badge_cap_right.svg",
                                {kMarkHeight / 2, kMarkHeight}, 9, {0, 0.5f});
        engine::Object& labelObject = m.createChild("Label");
        labelObject.transform().localPosition = {0, -1 * kUnitsPerPixel, 0};
        auto& label = labelObject.addComponent<engine::TextMesh>();
        label.color = theme.chalk;
        label.characterSize = kMarkCharacterSize;
        label.bold = true;
        auto& mark = m.addComponent<ResultMark>();
        mark.label = label;
        mark.body = body;
        mark.leftCap = left;
        mark.rightCap = right;
        mark.outColor = theme.wrong;
        mark.otherColor = theme.navy;
    }
}

} // namespace

std::string PlaySceneBuilder::FielderSprite(Plays::Fielder fielder) {
    // None becomes 0 and so gives the pitcher's picture; the shortstop gives
    // "sprites/plays/fielder_ss.svg".
    const int f = std::max(FielderIndex(fielder), 0);
    return std::string("sprites/plays/fielder_") + kFielderLetters[static_cast<std::size_t>(f)] +
           ".svg";
}

std::shared_ptr<engine::Template> PlaySceneBuilder::Build(const Play& play,
                                                          const std::string& path) {
    // Refused early, since the message can name the asset and a question without answers would
    // have nothing to play.
    if (play.outcomes.empty())
        throw std::invalid_argument(path + ": the play has no outcomes to show");
    Builder builder(play);
    // Built once and shared, so every answer continues from the same picture.
    const Decision decision = builder.Introduction();

    auto root = std::make_unique<engine::Object>("Play");
    auto& visual = root->addComponent<QuestionVisualPlayer>();
    AddField(*root);

    // The figures, placed where the introduction starts them.
    engine::Object& fielders = root->createChild("Fielders");
    for (int f = 0; f < 9; ++f) {
        engine::Object& o = fielders.createChild(kFielders[static_cast<std::size_t>(f)]);
        // Placed as at time 0 of the introduction, so the figures do not jump when it begins.
        o.transform().localPosition = ToWorld(decision.intro.Where(f, 0));
        AddSprite(o, FielderSprite(static_cast<Plays::Fielder>(f)), kFigureSize, 4, kFigurePivot);
        if (f == builder.Player()) {
            // A gold ring under the fielder the question is asked of.
            engine::Object& ring = o.createChild("YouRing");
            // A child of the figure, so it moves along with him. Its sorting order 2 lies below
            // the runners at 3 and the fielders at 4.
            AddSprite(ring, "sprites/plays/player_ring.svg", Flat(100), 2);
            ring.transform().localPosition = {0, 2 * kUnitsPerPixel, 0};
        }
    }
    engine::Object& runners = root->createChild("Runners");
    for (int a = kBatter; a < kActorCount; ++a) {
        // No object for an empty base; TimelineOf skips the same actors, so no track points at a
        // missing figure.
        if (!builder.Present()[static_cast<std::size_t>(a)])
            continue;
        const std::string name = ActorPath(a).substr(std::string("Runners/").size());
        engine::Object& o = runners.createChild(name);
        o.transform().localPosition = ToWorld(decision.intro.Where(a, 0));
        AddSprite(o, "sprites/plays/runner.svg", kFigureSize, 3, kFigurePivot);
    }
    engine::Object& bat = root->createChild("Bat");
    bat.transform().localPosition =
        ToWorld({-1.5f, 0.5f}, 4) + engine::Vec3{0, 12 * kUnitsPerPixel, -0.05f};
    // Matches the first bat key of the introduction. The pivot near the lower end of the sprite
    // makes the bat turn about its handle.
    bat.transform().localEulerAngles = {0, 0, 55};
    bat.addComponent<Bat>();
    AddSprite(bat, "sprites/plays/bat.svg", {9 * kUnitsPerPixel, 56 * kUnitsPerPixel}, 5,
              {0.5f, 0.04f});

    engine::Object& ballObject = root->createChild("Ball");
    auto& ballSprite = AddSprite(ballObject, "sprites/plays/ball.svg",
                                 {24 * kUnitsPerPixel, 24 * kUnitsPerPixel}, 6);
    ballSprite.setEnabled(false);
    // Ball moves along the curves; the renderer it is given starts disabled. HeldBall is a second
    // object for the times the ball is held or lying, so the two have separate visibility.
    SetRefField(ballObject.addComponent<Ball>(), "meshRenderer", ballSprite);
    engine::Object& heldBall = root->createChild("HeldBall");
    heldBall.setActive(false);
    AddSprite(heldBall, "sprites/plays/ball.svg", {24 * kUnitsPerPixel, 24 * kUnitsPerPixel}, 6);
    AddMarks(*root);

    engine::Object& curves = root->createChild("Curves");
    // Each director gets its own child of the root and a timeline asset named after it, such as
    // path + "/Intro". The lambda refers to local objects and must be used before root is moved
    // away at the end.
    auto makeDirector = [&](const std::string& name, std::shared_ptr<engine::TimelineAsset> tl) {
        engine::Object& o = root->createChild(name);
        auto& director = o.addComponent<engine::PlayableDirector>();
        director.timeline =
            engine::AssetRef<engine::TimelineAsset>(std::move(tl), path + "/" + name);
        return engine::Ref<engine::PlayableDirector>(director);
    };
    visual.initialPlayableDirector = makeDirector("Intro", TimelineOf(decision.intro, "I", curves));
    for (std::size_t i = 0; i < play.outcomes.size(); ++i) {
        const Choreography answer = builder.Answer(decision, play.outcomes[i]);
        // Pushed in the order of the outcomes, so director i belongs to outcome i. The underscore
        // keeps curve names apart: without it, answer 1 with flight 10 and answer 11 with flight 0
        // would both be "A110".
        visual.optionsPlayableDirector.push_back(
            makeDirector("Answer" + std::to_string(i),
                         TimelineOf(answer, "A" + std::to_string(i) + "_", curves)));
    }
    return engine::makeTemplate(std::move(root), path);
}

} // namespace Games::Pennantia
