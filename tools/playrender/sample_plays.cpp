/*
 * Builds four plays by hand as finished timelines, without running the simulation. Each sample
 * lays its introduction from the start to the moment of decision with a Lay, closes it with Done,
 * and then starts a new Lay through From for every answer, with the clock back at zero. Answers
 * are added in the order of the options, which readers match by index. Outs, runs and fates are
 * written by hand beside the events, and nothing here compares them, so a change to one side must
 * be carried to the other.
 */
#include "tools/playrender/sample_plays.hpp"

#include <algorithm>
#include <cmath>

#include "game/plays/field.hpp"

namespace Games::Pennantia::Plays::Samples {

namespace {

constexpr float kRunner = 27;  // ft/s, an average runner
constexpr float kFielder = 24; // ft/s
constexpr float kThrow = 120;  // ft/s, about 80 mph

// Angles sweep across the field from the third-base line near 0 through centre at 45 to the
// first-base side, as the fielders' places show; a negative angle lies on the foul side of third.
Point Spot(float angle, float distance) {
    return Field::FromAngle(angle, distance);
}
using Field::Distance;
using Field::Toward;
const Point kHome = Field::BagOf(Base::Home);
const Point kFirst = Field::BagOf(Base::First);
const Point kSecond = Field::BagOf(Base::Second);
const Point kThird = Field::BagOf(Base::Third);

/// Lays out one timeline.
class Lay {
public:
    // Open to the samples, which fill in the result directly and add ready-made ball legs to it.
    PlayTimeline tl;

    // Replaces the whole track with one key at time 0, so it must come before any movement of that
    // actor. Putting an actor a second time simply moves the start, as PickOff does with the first
    // baseman.
    Lay& Put(Actor a, Point p) {
        tl.present[static_cast<std::size_t>(a)] = true;
        tl.tracks[static_cast<std::size_t>(a)].keys = {{0, p}};
        return *this;
    }
    // The place after all movement laid so far, not the place at some time. The actor must have
    // been put on the field first, since an empty track has no last key.
    Point Where(Actor a) const { return tl.tracks[static_cast<std::size_t>(a)].keys.back().p; }
    /// Runs to `to` from t0 at speed; returns the arrival.
    float Run(Actor a, float t0, Point to, float speed) {
        auto& keys = tl.tracks[static_cast<std::size_t>(a)].keys;
        // A second key at the old place makes the actor stand still until t0; without it the
        // movement would be spread over the wait as well.
        if (t0 > keys.back().t + 1e-4f)
            keys.push_back({t0, keys.back().p});
        // A run asked to start before the previous one is over starts when that one ends. From a
        // standing start at 1.0, 54 ft at 27 ft/s arrives at 3.0.
        const float arrive = std::max(t0, keys.back().t) + Distance(keys.back().p, to) / speed;
        keys.push_back({arrive, to});
        return arrive;
    }
    /// Runs to `to` so as to be there at `arrive`.
    void Reach(Actor a, float t0, Point to, float arrive) {
        // Here the arrival is given and the speed follows from it. The arrival must lie after the
        // last key, because Done does not sort the keys of a track.
        auto& keys = tl.tracks[static_cast<std::size_t>(a)].keys;
        if (t0 > keys.back().t + 1e-4f)
            keys.push_back({t0, keys.back().p});
        keys.push_back({arrive, to});
    }
    void Leg(BallLegKind kind, float t0, float t1, Point from, Point to, float h0, float h1,
             float peak) {
        // The peak is raised to the higher end if need be, so a rolling ball can pass 0 and no leg
        // peaks below its own ends.
        tl.ball.push_back({kind, t0, t1, from, to, h0, h1, std::max({peak, h0, h1})});
    }
    void Hold(float t, Actor a) { tl.holdings.push_back({t, a}); }
    // Leaves the event's other actor unset; a place that is not given is the default Point.
    void Event(float t, PlayEventKind kind, std::optional<Actor> actor = {},
               std::optional<Actor> subject = {}, Base base = Base::None, Point at = {}) {
        PlayEvent e;
        e.t = t;
        e.kind = kind;
        e.actor = actor;
        e.subject = subject;
        e.base = base;
        e.at = at;
        tl.events.push_back(e);
    }
    // Key moments are a separate list. Marking one adds no event, so a sample that wants both
    // calls both.
    void Key(float t, PlayEventKind kind) { tl.keyMoments.push_back({t, kind}); }
    /// A throw from the holder to a receiver's glove, taken there.
    float Throw(Actor from, Actor to, float release, float speed = kThrow) {
        // Both ends are the last places laid, so a receiver who runs to take the ball must have
        // that run laid before the throw, even if the run happens later in the code's telling.
        const Point a = Where(from), b = Where(to);
        const float d = Distance(a, b);
        // The flight time is distance over speed: 60 ft at the usual 120 ft/s takes 0.5 s, and the
        // arc peaks at 5 + 2.4 = 7.4. Anything shorter than 40 ft is laid as a toss.
        const float arrive = release + d / speed;
        Event(release, PlayEventKind::Release, from, {}, Base::None, a);
        Leg(d < 40 ? BallLegKind::Toss : BallLegKind::Throw, release, arrive, a, b, 5, 5,
            5 + d * 0.04f);
        // The receive and the change of holder share the arrival time, which is returned so that
        // the caller can place a force or the next throw on it.
        Event(arrive, PlayEventKind::Receive, to, {}, Base::None, b);
        Hold(arrive, to);
        return arrive;
    }
    // Closes the timeline. Events, holdings and key moments may be laid in any order, but ball
    // legs and track keys are not sorted and have to be laid in time order.
    PlayTimeline Done(float end) {
        tl.end = end;
        const auto byTime = [](const auto& a, const auto& b) { return a.t < b.t; };
        // Stability matters for equal times: a force is laid at the very moment of the receive and
        // has to stay behind it.
        std::stable_sort(tl.events.begin(), tl.events.end(), byTime);
        std::stable_sort(tl.holdings.begin(), tl.holdings.end(), byTime);
        std::stable_sort(tl.keyMoments.begin(), tl.keyMoments.end(), byTime);
        // Actors who are not in the play get one key at the default point, so every track can be
        // read without testing for emptiness. They remain marked as not present.
        for (auto& track : tl.tracks)
            if (track.keys.empty())
                track.keys = {{0, {}}};
        return tl;
    }
};

void Fielders(Lay& l, Infield depth = Infield::Normal) {
    // Only the double-play depth changes anything: the two middle infielders come in from 148 to
    // 136 ft. The bunt setting uses the normal places.
    const bool dp = depth == Infield::DoublePlay;
    l.Put(Actor::Pitcher, {0, 57});
    l.Put(Actor::Catcher, {0, -6});
    l.Put(Actor::FirstBaseman, Spot(84, 108));
    l.Put(Actor::SecondBaseman, dp ? Spot(57, 136) : Spot(62, 148));
    l.Put(Actor::ThirdBaseman, Spot(7, 108));
    l.Put(Actor::Shortstop, dp ? Spot(34, 136) : Spot(31, 148));
    l.Put(Actor::LeftFielder, Spot(22, 280));
    l.Put(Actor::CenterFielder, Spot(45, 310));
    l.Put(Actor::RightFielder, Spot(68, 280));
}

/// The pitch, from the windup to contact at `contact`.
void Pitch(Lay& l, float contact) {
    // The ball leaves the hand 0.45 s before contact, so contact must not be earlier than that.
    // With the samples' 0.9 the pitcher holds it for the first 0.45 s.
    l.Hold(0, Actor::Pitcher);
    l.Event(contact - 0.45f, PlayEventKind::Pitch, Actor::Pitcher);
    l.Leg(BallLegKind::Pitch, contact - 0.45f, contact, {0, 56}, {0.5f, 1.5f}, 6, 3, 6.3f);
}

/// An answer starts where the introduction left everyone.
Lay From(const PlayTimeline& intro) {
    // Places are read at the introduction's end rather than from the last key, because many runs
    // are laid past the decision and are cut off by it. The ball and its holder are not carried
    // over; each answer has to lay them again.
    Lay l;
    for (int a = 0; a < kActorCount; ++a)
        if (intro.present[static_cast<std::size_t>(a)])
            l.Put(static_cast<Actor>(a), intro.tracks[static_cast<std::size_t>(a)].At(intro.end));
    return l;
}

void Fate(PlayResult& r, Runner who, bool out, Base endsOn, bool scored = false) {
    // Fates are indexed by runner, so a second call for the same runner overwrites the first. A
    // runner who is out ends on no base, whatever endsOn says.
    RunnerFate& f = r.fates[static_cast<std::size_t>(who)];
    f.who = ActorOf(who);
    f.present = true;
    f.out = out;
    f.endsOn = out ? Base::None : endsOn;
    f.scored = scored;
}

// -- A double play: runner on first, ground ball to the shortstop.
SamplePlay DoublePlay() {
    SamplePlay s;
    s.name = "double_play";
    s.question = "Runner on first, no outs, a ground ball to you at short. Where do you go?";
    s.options = {"Throw to second", "Throw to first", "Hold the ball"};
    s.play.player = Fielder::Shortstop;
    s.play.hit.kind = HitKind::GroundBall;
    s.play.infield = Infield::DoublePlay;

    const float contact = 0.9f;
    const Point fielded = Spot(33, 128);
    Lay l;
    Fielders(l, Infield::DoublePlay);
    l.Put(Actor::Batter, {-3.5f, 0.5f});
    l.Put(Actor::RunnerOnFirst, Toward(kFirst, kSecond, 11));
    Pitch(l, contact);
    l.Event(contact, PlayEventKind::Contact);
    l.Key(contact, PlayEventKind::Contact);
    // The hops lie 40 and 85 ft along the line from the bat to the fielding spot, and the roll
    // stops at 120. Each leg starts where and when the one before it ended: 0.9, 1.3, 1.8 and the
    // decision at 2.25.
    const Point hop1 = Toward({0, 2}, fielded, 40), hop2 = Toward({0, 2}, fielded, 85);
    l.Leg(BallLegKind::Batted, contact, contact + 0.4f, {0, 2}, hop1, 3, 0, 4);
    l.Event(contact + 0.4f, PlayEventKind::Bounce, {}, {}, Base::None, hop1);
    l.Leg(BallLegKind::Batted, contact + 0.4f, contact + 0.9f, hop1, hop2, 0, 0, 3);
    l.Event(contact + 0.9f, PlayEventKind::Bounce, {}, {}, Base::None, hop2);
    const float decision = contact + 1.35f;
    l.Leg(BallLegKind::Roll, contact + 0.9f, decision, hop2, Toward({0, 2}, fielded, 120), 0, 0, 0);
    // Reach is used so that the shortstop arrives exactly at the decision, whatever the distance.
    l.Reach(Actor::Shortstop, contact + 0.3f, Toward(Spot(34, 136), fielded, 6), decision);
    // The batter's run is laid all the way to first although the introduction stops long before he
    // gets there; From later picks up the point he has reached.
    l.Run(Actor::Batter, contact + 0.25f, kFirst, kRunner);
    l.Run(Actor::RunnerOnFirst, contact, kSecond, kRunner);
    l.Run(Actor::SecondBaseman, contact + 0.3f, Toward(kSecond, Spot(57, 136), 3), kFielder);
    l.Run(Actor::FirstBaseman, contact + 0.3f, Toward(kFirst, kHome, 2), kFielder);
    l.Run(Actor::Pitcher, contact, {6, 52}, 8);
    l.Run(Actor::Catcher, contact + 0.3f, Toward(kHome, kFirst, 30), kFielder);
    l.Run(Actor::RightFielder, contact + 0.3f, Spot(80, 160), kFielder);
    s.simulated.intro = l.Done(decision);
    const PlayTimeline& intro = s.simulated.intro;

    {
        Lay a = From(intro);
        // The ball reaches the shortstop, who feeds second; the pivot goes on to first.
        a.Leg(BallLegKind::Roll, 0, 0.15f, Toward({0, 2}, fielded, 120), a.Where(Actor::Shortstop),
              0, 0, 0);
        a.Event(0.15f, PlayEventKind::Field, Actor::Shortstop);
        a.Hold(0.15f, Actor::Shortstop);
        a.Key(0.15f, PlayEventKind::Field);
        // The force takes the time the throw returns, so moving the release moves the out with it.
        const float there = a.Throw(Actor::Shortstop, Actor::SecondBaseman, 0.5f);
        a.Event(there, PlayEventKind::Force, Actor::SecondBaseman, Actor::RunnerOnFirst,
                Base::Second, kSecond);
        a.Key(there, PlayEventKind::Force);
        // The runner from first, beaten to the bag, pulls up beside it.
        a.Run(Actor::RunnerOnFirst, 0, Toward(kSecond, kFirst, 6), kRunner);
        // The pivot takes 0.3 s from catch to release.
        const float atFirst = a.Throw(Actor::SecondBaseman, Actor::FirstBaseman, there + 0.3f);
        a.Event(atFirst, PlayEventKind::Force, Actor::FirstBaseman, Actor::Batter, Base::First,
                kFirst);
        a.Key(atFirst, PlayEventKind::Force);
        // A negative distance goes the other way from the starting point, so the batter runs
        // through to 14 ft beyond first instead of stopping on it.
        a.Run(Actor::Batter, 0, Toward(kFirst, kHome, -14), kRunner);
        a.tl.result.outsMade = 2;
        Fate(a.tl.result, Runner::Batter, true, Base::None);
        Fate(a.tl.result, Runner::First, true, Base::None);
        s.simulated.answers.push_back(a.Done(atFirst + 0.6f));
    }
    {
        Lay a = From(intro);
        a.Leg(BallLegKind::Roll, 0, 0.15f, Toward({0, 2}, fielded, 120), a.Where(Actor::Shortstop),
              0, 0, 0);
        a.Event(0.15f, PlayEventKind::Field, Actor::Shortstop);
        a.Hold(0.15f, Actor::Shortstop);
        const float atFirst = a.Throw(Actor::Shortstop, Actor::FirstBaseman, 0.55f);
        a.Event(atFirst, PlayEventKind::Force, Actor::FirstBaseman, Actor::Batter, Base::First,
                kFirst);
        a.Key(atFirst, PlayEventKind::Force);
        a.Run(Actor::Batter, 0, Toward(kFirst, kHome, -14), kRunner);
        // The arrival itself is the time of the safe call, so the two cannot drift apart when the
        // speed changes.
        const float safe = a.Run(Actor::RunnerOnFirst, 0, kSecond, kRunner);
        a.Event(safe, PlayEventKind::Safe, {}, Actor::RunnerOnFirst, Base::Second, kSecond);
        a.tl.result.outsMade = 1;
        Fate(a.tl.result, Runner::Batter, true, Base::None);
        Fate(a.tl.result, Runner::First, false, Base::Second);
        // Ends after whichever comes later, the out or the runner's arrival, so neither is cut
        // off.
        s.simulated.answers.push_back(a.Done(std::max(atFirst, safe) + 0.5f));
    }
    {
        Lay a = From(intro);
        a.Leg(BallLegKind::Roll, 0, 0.15f, Toward({0, 2}, fielded, 120), a.Where(Actor::Shortstop),
              0, 0, 0);
        a.Event(0.15f, PlayEventKind::Field, Actor::Shortstop);
        a.Hold(0.15f, Actor::Shortstop);
        const float second = a.Run(Actor::RunnerOnFirst, 0, kSecond, kRunner);
        const float first = a.Run(Actor::Batter, 0, kFirst, kRunner);
        a.Event(second, PlayEventKind::Safe, {}, Actor::RunnerOnFirst, Base::Second, kSecond);
        a.Event(first, PlayEventKind::Safe, {}, Actor::Batter, Base::First, kFirst);
        // Nobody is put out, so only the fates are written and the counts keep their initial
        // values.
        Fate(a.tl.result, Runner::Batter, false, Base::First);
        Fate(a.tl.result, Runner::First, false, Base::Second);
        s.simulated.answers.push_back(a.Done(std::max(first, second) + 0.4f));
    }
    return s;
}

// -- A fly ball to centre, runner on third tagging up.
SamplePlay TagUp() {
    SamplePlay s;
    s.name = "tag_up";
    s.question = "Runner on third, one out, a fly ball to you in centre. Where does it go?";
    s.options = {"Throw home", "Throw to second"};
    s.play.player = Fielder::CenterFielder;
    s.play.hit.kind = HitKind::FlyBall;
    s.play.outs = 1;

    const float contact = 0.9f, hang = 4.6f;
    const Point caught = Spot(47, 292);
    Lay l;
    Fielders(l);
    l.Put(Actor::Batter, {-3.5f, 0.5f});
    l.Put(Actor::RunnerOnThird, Toward(kThird, kHome, 10));
    Pitch(l, contact);
    l.Event(contact, PlayEventKind::Contact);
    l.Key(contact, PlayEventKind::Contact);
    // A quarter of a second before the catch: 0.9 + 4.6 - 0.25 = 5.25, with the catch due at 5.5.
    const float decision = contact + hang - 0.25f;
    // The whole flight is described once and cut at the decision, so the introduction and the
    // answers show two parts of the same arc.
    BallLeg fly{BallLegKind::Batted, contact, contact + hang, {0, 2}, caught, 3, 7, 105};
    l.tl.ball.push_back(SplitLeg(fly, contact, decision));
    l.Run(Actor::CenterFielder, contact + 0.3f, Toward(caught, kHome, -4), 16);
    l.Run(Actor::Batter, contact + 0.25f, Toward(kFirst, kSecond, 20), kRunner * 0.8f);
    l.Run(Actor::RunnerOnThird, contact + 0.2f, kThird, 10);
    l.Run(Actor::Shortstop, contact + 0.3f, Spot(45, 190), kFielder);
    l.Run(Actor::SecondBaseman, contact + 0.3f, Toward(kSecond, kFirst, 4), kFielder);
    // The negative distance puts the pitcher 35 ft behind home on the line from the catch, where
    // he backs up the throw.
    l.Run(Actor::Pitcher, contact + 0.3f, Toward(kHome, caught, -35), kFielder);
    l.Run(Actor::Catcher, contact + 0.3f, {2, -1}, 10);
    s.simulated.intro = l.Done(decision);
    const PlayTimeline& intro = s.simulated.intro;

    for (int option = 0; option < 2; ++option) {
        Lay a = From(intro);
        const BallLeg last = SplitLeg(fly, decision, contact + hang);
        // The second part still carries the introduction's clock, so its times are shifted to
        // start at 0 and the catch falls at 0.25.
        a.Leg(BallLegKind::Batted, 0, last.t1 - last.t0, last.from, last.to, last.h0, last.h1,
              last.peak);
        const float catchAt = last.t1 - last.t0;
        a.Event(catchAt, PlayEventKind::Catch, Actor::CenterFielder, Actor::Batter, Base::None,
                caught);
        a.Key(catchAt, PlayEventKind::Catch);
        a.Hold(catchAt, Actor::CenterFielder);
        // The runner leaves third as the ball is caught.
        const float home = a.Run(Actor::RunnerOnThird, catchAt, {-1, 3}, kRunner);
        a.Run(Actor::Batter, catchAt, Toward(kFirst, kHome, 10), 12);
        const float release = catchAt + 0.6f;
        // Laid out by hand rather than with Throw, because this throw is faster, arcs higher and
        // goes to a glove in front of the plate instead of to the catcher's last place.
        if (option == 0) {
            const Point from = a.Where(Actor::CenterFielder);
            const Point glove{1.5f, 1.5f};
            const float arrive = release + Distance(from, glove) / 125;
            a.Event(release, PlayEventKind::Release, Actor::CenterFielder, Actor::Catcher);
            a.Leg(BallLegKind::Throw, release, arrive, from, glove, 6, 3, 24);
            a.Event(arrive, PlayEventKind::Receive, Actor::Catcher);
            a.Hold(arrive, Actor::Catcher);
            a.Run(Actor::Catcher, arrive - 0.6f, {2, 2}, 6);
            // A tag needs both the ball and the runner, so it follows the later of the two by 0.05
            // s.
            const float tag = std::max(arrive, home) + 0.05f;
            a.Event(tag, PlayEventKind::Tag, Actor::Catcher, Actor::RunnerOnThird, Base::Home,
                    {0, 0});
            a.Key(tag, PlayEventKind::Tag);
            // The catch and the tag make two outs. With the one already recorded in the play that
            // is three, hence the end of the inning.
            a.tl.result.outsMade = 2;
            a.tl.result.caught = true;
            a.tl.result.inningOver = true;
            Fate(a.tl.result, Runner::Third, true, Base::None);
            s.simulated.answers.push_back(a.Done(tag + 0.4f));
        } else {
            a.Throw(Actor::CenterFielder, Actor::SecondBaseman, release);
            // The run counts from the runner's arrival; the throw to second has no bearing on it.
            a.Event(home, PlayEventKind::Scores, {}, Actor::RunnerOnThird, Base::Home, {0, 0});
            a.tl.result.outsMade = 1;
            a.tl.result.runsScored = 1;
            a.tl.result.caught = true;
            Fate(a.tl.result, Runner::Third, false, Base::Home, true);
            s.simulated.answers.push_back(a.Done(home + 0.4f));
        }
    }
    return s;
}

// -- A bunt up the third-base line, left to roll foul.
SamplePlay BuntFoul() {
    SamplePlay s;
    s.name = "bunt_foul";
    s.question = "Runner on first, a bunt rolling along the third-base line. What do you do?";
    s.options = {"Let it roll", "Throw to first"};
    s.play.player = Fielder::ThirdBaseman;
    s.play.hit.kind = HitKind::Bunt;
    s.play.infield = Infield::Bunt;

    const float contact = 0.9f;
    Lay l;
    Fielders(l, Infield::Bunt);
    l.Put(Actor::Batter, {-3.5f, 0.5f});
    l.Put(Actor::RunnerOnFirst, Toward(kFirst, kSecond, 11));
    Pitch(l, contact);
    l.Event(contact, PlayEventKind::Contact);
    l.Key(contact, PlayEventKind::Contact);
    // The angles 3, 1 and -4 take the ball from fair ground across the line, the last part only in
    // the answer that lets it roll.
    const Point land = Spot(3, 18), slow = Spot(1, 34), foul = Spot(-4, 44);
    l.Leg(BallLegKind::Batted, contact, contact + 0.35f, {0, 2}, land, 2.5f, 0, 3);
    l.Event(contact + 0.35f, PlayEventKind::Bounce, {}, {}, Base::None, land);
    const float decision = contact + 1.5f;
    l.Leg(BallLegKind::Roll, contact + 0.35f, decision, land, slow, 0, 0, 0);
    l.Reach(Actor::ThirdBaseman, contact + 0.2f, Toward(slow, kThird, 8), decision);
    l.Run(Actor::FirstBaseman, contact + 0.2f, Spot(80, 50), kFielder);
    l.Run(Actor::SecondBaseman, contact + 0.3f, Toward(kFirst, kSecond, 3), kFielder);
    l.Run(Actor::Shortstop, contact + 0.3f, Toward(kThird, kSecond, 3), kFielder);
    l.Run(Actor::Pitcher, contact + 0.1f, Spot(40, 30), kFielder);
    l.Run(Actor::Batter, contact + 0.3f, kFirst, kRunner);
    l.Run(Actor::RunnerOnFirst, contact, kSecond, kRunner);
    s.simulated.intro = l.Done(decision);
    const PlayTimeline& intro = s.simulated.intro;
    {
        Lay a = From(intro);
        a.Leg(BallLegKind::Roll, 0, 1.2f, slow, foul, 0, 0, 0);
        // Called at the end of the roll, when the ball has come to the foul spot; no fates are
        // written for a foul ball.
        a.Event(1.2f, PlayEventKind::Foul, {}, {}, Base::None, foul);
        a.Key(1.2f, PlayEventKind::Foul);
        a.Run(Actor::Batter, 0, Toward(kHome, kFirst, 50), 10);
        a.Run(Actor::RunnerOnFirst, 0, Toward(kFirst, kSecond, 50), 8);
        a.tl.result.foul = true;
        s.simulated.answers.push_back(a.Done(1.8f));
    }
    {
        Lay a = From(intro);
        a.Leg(BallLegKind::Roll, 0, 0.3f, slow, a.Where(Actor::ThirdBaseman), 0, 0, 0);
        a.Event(0.3f, PlayEventKind::Field, Actor::ThirdBaseman);
        a.Hold(0.3f, Actor::ThirdBaseman);
        // Has to come before the throw, which aims at the last place laid for the first baseman.
        a.Run(Actor::FirstBaseman, 0, Toward(kFirst, kHome, 2), kFielder);
        const float atFirst = a.Throw(Actor::ThirdBaseman, Actor::FirstBaseman, 0.75f);
        a.Event(atFirst, PlayEventKind::Force, Actor::FirstBaseman, Actor::Batter, Base::First,
                kFirst);
        a.Key(atFirst, PlayEventKind::Force);
        a.Run(Actor::Batter, 0, Toward(kFirst, kHome, -12), kRunner);
        const float second = a.Run(Actor::RunnerOnFirst, 0, kSecond, kRunner);
        a.Event(second, PlayEventKind::Safe, {}, Actor::RunnerOnFirst, Base::Second, kSecond);
        a.tl.result.outsMade = 1;
        Fate(a.tl.result, Runner::Batter, true, Base::None);
        Fate(a.tl.result, Runner::First, false, Base::Second);
        s.simulated.answers.push_back(a.Done(std::max(atFirst, second) + 0.4f));
    }
    return s;
}

// -- A pick-off throw from the pitcher to first.
SamplePlay PickOff() {
    SamplePlay s;
    s.name = "pick_off";
    s.question = "The pitcher throws over to you at first. What do you do?";
    s.options = {"Tag the runner", "Hold the ball"};
    s.play.player = Fielder::FirstBaseman;
    s.play.hit.kind = HitKind::NotInPlay;

    Lay l;
    Fielders(l);
    // Replaces the place Fielders gave him, so that he starts close to the bag.
    l.Put(Actor::FirstBaseman, Toward(kFirst, kHome, 3));
    l.Put(Actor::Batter, {-3.5f, 0.5f});
    l.Put(Actor::RunnerOnFirst, Toward(kFirst, kSecond, 3));
    // There is no pitch in this play, so the pitcher is given the ball directly.
    l.Hold(0, Actor::Pitcher);
    // The lead grows from 3 to 13 ft, 10 ft at 12 ft/s, and is complete at about 1.03 s, before
    // the dive back starts at 1.3.
    l.Run(Actor::RunnerOnFirst, 0.2f, Toward(kFirst, kSecond, 13), 12);
    l.Run(Actor::FirstBaseman, 0.9f, Toward(kFirst, kHome, 1), 6);
    // The arrival of this throw is the decision, so the introduction ends with the ball in the
    // glove.
    const float taken = l.Throw(Actor::Pitcher, Actor::FirstBaseman, 1.2f, 100);
    l.Key(1.2f, PlayEventKind::Release);
    // He dives back, a step late.
    l.Run(Actor::RunnerOnFirst, 1.3f, Toward(kFirst, kSecond, 2), 20);
    s.simulated.intro = l.Done(taken);
    const PlayTimeline& intro = s.simulated.intro;
    {
        Lay a = From(intro);
        // From does not carry the holder over, so the answer begins by giving him the ball again.
        a.Hold(0, Actor::FirstBaseman);
        a.Run(Actor::FirstBaseman, 0, Toward(kFirst, kSecond, 1.5f), 8);
        a.Event(0.2f, PlayEventKind::Tag, Actor::FirstBaseman, Actor::RunnerOnFirst, Base::First,
                kFirst);
        a.Key(0.2f, PlayEventKind::Tag);
        a.tl.result.outsMade = 1;
        Fate(a.tl.result, Runner::First, true, Base::None);
        s.simulated.answers.push_back(a.Done(0.8f));
    }
    {
        Lay a = From(intro);
        a.Hold(0, Actor::FirstBaseman);
        a.Run(Actor::RunnerOnFirst, 0, Toward(kFirst, kSecond, 0.5f), 6);
        a.Event(0.4f, PlayEventKind::Safe, {}, Actor::RunnerOnFirst, Base::First, kFirst);
        Fate(a.tl.result, Runner::First, false, Base::First);
        s.simulated.answers.push_back(a.Done(0.9f));
    }
    return s;
}

} // namespace

// Every call builds the plays afresh and returns them by value; a new sample is drawn once it is
// listed here.
std::vector<SamplePlay> All() {
    return {DoublePlay(), TagUp(), BuntFoul(), PickOff()};
}

} // namespace Games::Pennantia::Plays::Samples
