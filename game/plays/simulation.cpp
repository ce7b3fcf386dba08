#include "game/plays/simulation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "game/plays/baseball_figures.hpp"
#include "game/plays/choreography.hpp"
#include "game/plays/field.hpp"

namespace Games::Pennantia::Plays {

namespace {

using namespace Figures;
using Field::BagOf;
using Field::Distance;
using Field::Toward;

constexpr float kNever = 1e9f;
/// How long the picture lingers after the last thing that happens.
constexpr float kSettle = 0.8f;
/// The longest an answer runs after the decision.
constexpr float kLongestAnswer = 10;
/// The introduction stops this long before the ball reaches the fielder.
constexpr float kBeforeTheBall = 0.12f;
/// A play at a base is close (worth a slow-down) when ball and runner are this near.
constexpr float kClosePlay = 0.35f;
/// A runner put out at a bag he is still running to goes on into the tag or the force there
/// when he gets there within this long, so that he is seen out at the bag.
constexpr float kLongestRunIntoOut = 2.5f;
/// Where a batter who does not run goes: out of the box to the first-base side, clear of the
/// plate and of a runner coming home down the third-base line.
constexpr Point kBatterClear{18, -12};
/// A fielder can reach a runner with his glove from this far.
constexpr float kTagReach = 3;

PlayEvent E(float t, PlayEventKind kind, std::optional<Actor> actor = std::nullopt,
            std::optional<Actor> other = std::nullopt, std::optional<Actor> subject = std::nullopt,
            Base base = Base::None, Point at = {}) {
    PlayEvent e;
    e.t = t;
    e.kind = kind;
    e.actor = actor;
    e.other = other;
    e.subject = subject;
    e.base = base;
    e.at = at;
    return e;
}

int I(Actor a) {
    return static_cast<int>(a);
}
int I(Base b) {
    return static_cast<int>(b);
}

float RunnerSpeed(Speed s) {
    switch (s) {
    case Speed::Slow:
        return kSlowSpeed;
    case Speed::Fast:
        return kFastSpeed;
    default:
        return kAverageSpeed;
    }
}

float FielderSpeed(Fielder f) {
    switch (f) {
    case Fielder::Pitcher:
        return kPitcherSpeed;
    case Fielder::Catcher:
        return kCatcherSpeed;
    case Fielder::LeftFielder:
    case Fielder::CenterFielder:
    case Fielder::RightFielder:
        return kOutfielderSpeed;
    default:
        return kInfielderSpeed;
    }
}

float ArmOf(Fielder f) {
    switch (f) {
    case Fielder::Shortstop:
        return kShortstopArm;
    case Fielder::ThirdBaseman:
        return kThirdBaseArm;
    case Fielder::SecondBaseman:
        return kSecondBaseArm;
    case Fielder::FirstBaseman:
        return kFirstBaseArm;
    case Fielder::Pitcher:
        return kPitcherArm;
    case Fielder::Catcher:
        return kCatcherArm;
    default:
        return kOutfieldArm;
    }
}

/// Seconds a throw of that length by that fielder is in the air.
float FlightTime(Fielder thrower, float distance) {
    if (distance < kTossDistance)
        return std::max(distance / kTossSpeed, 0.15f);
    const float carry =
        std::max(0.6f, kThrowCarry - std::max(0.0f, distance - kLongThrow) * kCarryLossPerFoot);
    return distance / (ArmOf(thrower) * kMph * carry);
}

float ExchangeOf(Fielder f, bool fromTheAir) {
    if (IsOutfielder(f))
        return kOutfieldExchange;
    if (f == Fielder::Catcher)
        return kCatcherExchange;
    return fromTheAir ? kInfieldExchange * 0.8f : kInfieldExchange;
}

Fielder FielderOf(Actor a) {
    return static_cast<Fielder>(I(a));
}

// -- A figure's path as it is being made: straight legs between keys.
class Mover {
public:
    explicit Mover(Track& track) : t_(track) {}
    void Start(Point p) { t_.keys = {{0, p}}; }
    float End() const { return t_.keys.back().t; }
    Point Last() const { return t_.keys.back().p; }
    void Wait(float t) {
        if (t > End() + 1e-4f)
            t_.keys.push_back({t, Last()});
    }
    /// Goes to `to` from t0 (or when the last leg ends) at speed; returns the arrival.
    float MoveTo(float t0, Point to, float speed) {
        Wait(t0);
        const float d = Distance(Last(), to);
        if (d < 0.01f || speed <= 0)
            return End();
        t_.keys.push_back({End() + d / speed, to});
        return End();
    }
    /// Drops everything after t: he stops where he is at t.
    void CutAt(float t) {
        const Point p = t_.At(t);
        while (t_.keys.size() > 1 && t_.keys.back().t > t)
            t_.keys.pop_back();
        if (t > End() + 1e-4f)
            t_.keys.push_back({t, p});
        else
            t_.keys.back().p = p;
    }

private:
    Track& t_;
};

/// One participant on the bases (the batter or a runner).
struct RunnerState {
    bool present = false;
    Runner who = Runner::Batter;
    Base from = Base::None; ///< the base he started on (None: the batter at home)
    Base target = Base::None;
    RunnerStart start = RunnerStart::OnContact;
    float speed = kAverageSpeed;
    bool running = false;
    /// When he reaches each base on his way (kNever: not on his way, or he stopped).
    std::array<float, 5> reach{kNever, kNever, kNever, kNever, kNever};
    /// A runner going back to the base he left (after a catch).
    bool returning = false;
    float backAt = kNever;
    bool out = false;
    float outTime = kNever;
    Base outAt = Base::None;
    bool outByForce = false;
};

struct Out {
    float t = 0;
    Runner who = Runner::Batter;
    bool force = false;       ///< a force (no run scores when it is the third out)
    bool beforeFirst = false; ///< the batter before he reached first (likewise)
};

class Simulation {
public:
    explicit Simulation(const Play& play) : play_(play) {}

    /// The whole play with outcome o (nullptr: the player does nothing after the decision).
    PlayTimeline Run(const PlayOutcome* o);
    float Decision() const { return decision_; }

private:
    // -- Set-up and the common part up to the decision.
    void SetUp();
    void Introduction();
    void PlanRun(RunnerState& r, float t0, float delay, Base to);
    void StartDelayedRunners(float t);
    // -- After the decision.
    void Answer(const PlayOutcome& o);
    void BallLeftAlone(const PlayOutcome& o);
    float ThrowTo(Fielder receiver, Point at, float ready, bool fromTheAir);
    void PlayAt(Base base, float tBall, Fielder fielder, Runner aimed, bool allowTurn,
                bool tagging = true);
    bool TurnTwo(Fielder holder, float tHas, Base after);
    void TagInTheBaseline(Fielder f, float tHas, Runner aimed);
    void Rundown(Fielder f, float tHas, RunnerState& r, const PlayOutcome& o);
    void CutOffOrRelay(const PlayOutcome& o, bool relay);
    void SurePlay(Fielder f, float tHas);
    void DefaultPlay(Fielder f, float tHas);
    void AfterCatch(float tCatch);
    void Finish();

    // -- Helpers
    /// A fielder sent somewhere after the decision (from t, never before it): he leaves what he
    /// was doing. Returns his arrival.
    float Send(Fielder f, float t, Point to, float pace = 1) {
        const float from = std::max(t, decision_);
        Mover m = M(f);
        m.CutAt(from);
        return m.MoveTo(from, to, FielderSpeed(f) * pace);
    }
    Mover M(Actor a) { return Mover(tl_.tracks[static_cast<std::size_t>(I(a))]); }
    Mover M(Fielder f) { return M(ActorOf(f)); }
    Point Where(Actor a, float t) const { return tl_.tracks[static_cast<std::size_t>(I(a))].At(t); }
    Point Where(Fielder f, float t) const { return Where(ActorOf(f), t); }
    RunnerState& R(Runner r) { return runners_[static_cast<std::size_t>(static_cast<int>(r))]; }
    void Event(PlayEvent e) { tl_.events.push_back(e); }
    void Hold(float t, Fielder f) { tl_.holdings.push_back({t, ActorOf(f)}); }
    float Leg(BallLegKind kind, float t0, float t1, Point from, Point to, float h0, float h1,
              float peak) {
        tl_.ball.push_back({kind, t0, t1, from, to, h0, h1, std::max({peak, h0, h1})});
        return t1;
    }
    void MakeOut(float t, Runner who, Base at, bool force);
    bool ForcedTo(Runner who, Base base, float t) const;
    bool InningOver(float t) const;
    Fielder ReceiverAt(Base base, const PlayOutcome* o, Fielder thrower);
    void Note(float t) { last_ = std::max(last_, t); }

    const Play& play_;
    PlayTimeline tl_;
    std::array<RunnerState, 4> runners_{};
    std::vector<Assignment> jobs_;
    std::vector<Out> outs_;
    float contact_ = 0;
    float take_ = 0; ///< when the ball reaches the fielder (or is held)
    float decision_ = 0;
    Point spot_; ///< where the ball is taken
    Fielder ballFielder_ = Fielder::None;
    bool air_ = false;
    bool caught_ = false;
    bool foul_ = false;
    bool firstThrowMade_ = false;
    float last_ = 0;
    Base playBase_ = Base::None;
    /// The ball is thrown to the player before the decision (he is the second to handle it).
    bool ballToPlayer_ = false;
    /// The base where the feed to him made a force out, if it did.
    Base fedForce_ = Base::None;
};

/// True for an action with the ball in the player's hand.
bool BallAction(Action a) {
    return a == Action::Throw || a == Action::Tag || a == Action::StepOnBase ||
           a == Action::Catch || a == Action::Hold;
}

/// The right answer's action (the first outcome's when none is marked).
Action CorrectAction(const Play& play) {
    for (const PlayOutcome& o : play.outcomes)
        if (o.correct)
            return o.action;
    return play.outcomes.empty() ? Action::Hold : play.outcomes.front().action;
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Simulation::SetUp() {
    tl_ = {};
    for (int f = 0; f < kFielderCount; ++f) {
        tl_.present[static_cast<std::size_t>(f)] = true;
        M(static_cast<Fielder>(f)).Start(Field::Station(static_cast<Fielder>(f), play_.infield));
    }
    tl_.present[static_cast<std::size_t>(I(Actor::Batter))] = true;
    auto& batter = R(Runner::Batter);
    batter = {};
    batter.present = true;
    batter.who = Runner::Batter;
    batter.speed = RunnerSpeed(play_.batter.speed);
    batter.target = play_.batter.runsTo;
    // A right-handed batter in the box, on the third-base side of the plate.
    M(Actor::Batter).Start({-3, 0.5f});
    for (int b = 1; b <= 3; ++b) {
        auto& r = runners_[static_cast<std::size_t>(b)];
        r = {};
        const PlayRunner* on = play_.RunnerOn(static_cast<Base>(b));
        if (!on)
            continue;
        r.present = true;
        r.who = static_cast<Runner>(b);
        r.from = static_cast<Base>(b);
        r.target = on->runsTo == Base::None ? r.from : on->runsTo;
        r.start = on->start;
        r.speed = RunnerSpeed(on->speed);
        r.reach[static_cast<std::size_t>(b)] = 0;
        tl_.present[static_cast<std::size_t>(I(ActorOf(r.who)))] = true;
        // His lead: off the bag toward the next base; a runner caught in a rundown stands
        // between the bases.
        const float usual = b == 1 ? kLeadAtFirst : b == 2 ? kLeadAtSecond : kLeadAtThird;
        const float lead = on->start == RunnerStart::Caught ? 45
                           : on->lead == Lead::Short        ? kShortLead
                           : on->lead == Lead::Big          ? usual + kBigLeadExtra
                                                            : usual;
        Point at = Toward(BagOf(r.from), BagOf(Field::Next(r.from)), lead);
        if (b == 3) // at third he leads off in foul ground
            at = at + Point{-3, 0};
        M(ActorOf(r.who)).Start(at);
    }
    outs_.clear();
    caught_ = foul_ = firstThrowMade_ = ballToPlayer_ = false;
    fedForce_ = Base::None;
    decision_ = 0;
    playBase_ = Base::None;
    last_ = 0;
    air_ = play_.AirBall();
}

/// Plans a runner's run from where he is at t0 (after delay) through the bases to `to`,
/// recording when he reaches each.
void Simulation::PlanRun(RunnerState& r, float t0, float delay, Base to) {
    Mover m = M(ActorOf(r.who));
    m.CutAt(t0);
    m.Wait(t0 + delay);
    r.running = true;
    Base at = r.from;
    // From a lead he is already part of the way; the first base he runs to is the next one.
    float t = m.End();
    Point p = m.Last();
    Base next = Field::Next(at);
    while (next != Base::None && I(next) <= I(to)) {
        const Point bag = BagOf(next);
        t += Distance(p, bag) / r.speed;
        if (next != to)
            t += kRoundingBase;
        r.reach[static_cast<std::size_t>(I(next))] = t;
        m.MoveTo(m.End(), bag, Distance(m.Last(), bag) / std::max(0.01f, t - m.End()));
        p = bag;
        next = Field::Next(next);
    }
    Note(t);
}

// ---------------------------------------------------------------------------------------------
// The introduction: the pitch, the ball's flight to the fielder, the runners' breaks and
// everyone's jobs, up to the moment of decision.

void Simulation::Introduction() {
    const Fielder player = play_.player;
    ballFielder_ = play_.hit.fielder == Fielder::None ? player : play_.hit.fielder;
    float tBall = 0;
    bool stealing = false;
    for (int b = 1; b <= 3; ++b)
        if (runners_[static_cast<std::size_t>(b)].present &&
            runners_[static_cast<std::size_t>(b)].start == RunnerStart::WithPitch)
            stealing = true;
    const bool pitch = play_.InPlay() || stealing || ballFielder_ == Fielder::Catcher;

    Hold(0, Fielder::Pitcher);
    float release = kDelivery;
    if (pitch) {
        // Runners going with the pitch break on the pitcher's first move.
        for (int b = 3; b >= 1; --b) {
            auto& r = runners_[static_cast<std::size_t>(b)];
            if (r.present && r.start == RunnerStart::WithPitch) {
                PlanRun(r, 0, 0.15f + kRunnerAcceleration, r.target);
                if (playBase_ == Base::None)
                    playBase_ = r.target;
            }
        }
        Event(E(release, PlayEventKind::Pitch, ActorOf(Fielder::Pitcher)));
        // The others take their secondary lead, a shuffle toward the next base.
        for (int b = 1; b <= 3; ++b) {
            auto& r = runners_[static_cast<std::size_t>(b)];
            if (!r.present || r.running || r.start == RunnerStart::Caught)
                continue;
            Mover m = M(ActorOf(r.who));
            m.MoveTo(release, Toward(m.Last(), BagOf(Field::Next(r.from)), kSecondaryLead),
                     kShufflePace);
        }
        contact_ = Leg(BallLegKind::Pitch, release, release + kPitchFlight,
                       Field::Toward(Field::Rubber(), {0, 0}, 5), {0.5f, 1}, kReleaseHeight,
                       kContactHeight, kReleaseHeight + 0.5f);
        M(Fielder::Pitcher)
            .MoveTo(release, Toward(M(Fielder::Pitcher).Last(), {0, 0}, 5), kPitcherSpeed);
    } else {
        contact_ = 0.6f; // the pitcher comes set and looks the runner back
    }

    if (!play_.InPlay()) {
        // No batted ball: the catcher has the pitch (or the pitcher keeps it), and a throw
        // brings it to the fielder the question starts with.
        air_ = false;
        Fielder holder = pitch ? Fielder::Catcher : Fielder::Pitcher;
        // The batter, with nothing to run for, steps out of the box and clear of the plate.
        M(Actor::Batter).MoveTo(contact_ + kFielderReaction, kBatterClear, kShufflePace);
        // When the right answer is the player's play with the ball, the throw comes to him
        // at the bag: a steal he covers, a pick-off or a back-pick he takes.
        if (ballFielder_ != player && BallAction(CorrectAction(play_)))
            ballFielder_ = player;
        tBall = contact_;
        if (pitch) {
            Hold(contact_, Fielder::Catcher);
            Event(E(contact_, PlayEventKind::Catch, ActorOf(Fielder::Catcher), std::nullopt,
                    std::nullopt, Base::None, BagOf(Base::Home)));
        }
        if (playBase_ == Base::None) {
            // A pick-off: the base of the runner nearest the fielder who gets the throw.
            playBase_ = Base::First;
            float best = kNever;
            for (int b = 1; b <= 3; ++b)
                if (runners_[static_cast<std::size_t>(b)].present) {
                    const float d = Distance(Field::Station(ballFielder_, play_.infield),
                                             BagOf(static_cast<Base>(b)));
                    if (d < best) {
                        best = d;
                        playBase_ = static_cast<Base>(b);
                    }
                }
        }
        spot_ = Field::ReceivingPoint(playBase_, Where(holder, tBall));
        JobSituation s{&play_, ballFielder_, spot_, playBase_, playBase_};
        jobs_ = StandardJobs(s);
        for (const Assignment& a : jobs_) {
            M(a.fielder).MoveTo(tBall + kFielderReaction, a.to, FielderSpeed(a.fielder) * a.pace);
            tl_.jobs.push_back({ActorOf(a.fielder), a.job, a.base, tBall + kFielderReaction});
        }
        if (ballFielder_ != holder) {
            // The fielder goes to the bag and takes the throw there; a runner off it dives back.
            const float there =
                M(ballFielder_).MoveTo(pitch ? tBall : 0, spot_, FielderSpeed(ballFielder_));
            float ready = tBall + (pitch ? kCatcherExchange : 0.5f);
            const float flight = FlightTime(holder, Distance(Where(holder, ready), spot_));
            ready = std::max(ready, there - flight + kSettleOnBag);
            Event(E(ready, PlayEventKind::Release, ActorOf(holder), ActorOf(ballFielder_)));
            firstThrowMade_ = true;
            tBall = Leg(BallLegKind::Throw, ready, ready + flight, Where(holder, ready), spot_,
                        kReleaseHeight, kGloveHeight, kReleaseHeight + 0.06f * flight * 60);
            StartDelayedRunners(ready);
            // Runners not going dive back to their bags when the throw comes.
            for (int b = 1; b <= 3; ++b) {
                auto& r = runners_[static_cast<std::size_t>(b)];
                if (r.present && !r.running && r.start != RunnerStart::Caught) {
                    Mover m = M(ActorOf(r.who));
                    m.MoveTo(ready + kRunnerReaction, BagOf(r.from), r.speed);
                    r.backAt = m.End();
                    r.returning = true;
                }
            }
        }
        take_ = tBall;
        decision_ = tBall - (ballFielder_ != holder ? kBeforeTheBall : -0.2f);
        // A job to do (a bag to cover) is chosen as the runner goes, with the pitch.
        if (ballFielder_ != player && !BallAction(CorrectAction(play_)))
            decision_ = std::min(decision_, pitch ? contact_ - 0.15f : contact_);
        tl_.keyMoments.push_back({take_, PlayEventKind::Receive});
        return;
    }

    // The batted ball.
    Event(E(contact_, PlayEventKind::Contact, Actor::Batter));
    tl_.keyMoments.push_back({contact_, PlayEventKind::Contact});
    spot_ = Field::SpotPoint(play_.hit.location);
    const float distance = Distance({0, 0}, spot_);
    const Point start{0.5f, 1};
    const float there =
        kFielderReaction +
        Distance(Field::Station(ballFielder_, play_.infield), spot_) / FielderSpeed(ballFielder_);
    float flight = 0;
    switch (play_.hit.kind) {
    case HitKind::FlyBall:
        flight = kFlyHangBase + distance / kFlyHangPerFoot;
        break;
    case HitKind::PopUp:
    case HitKind::InfieldFly:
        flight = play_.hit.strength == HitStrength::Soft ? kSoftPopUpHang : kPopUpHang;
        break;
    case HitKind::LineDrive:
        flight = distance / kLineDrivePace;
        break;
    case HitKind::Bunt:
        flight = distance / kBuntPace;
        break;
    default: {
        const float pace = play_.hit.strength == HitStrength::Soft   ? kSoftGrounder
                           : play_.hit.strength == HitStrength::Hard ? kHardGrounder
                                                                     : kRoutineGrounder;
        flight = distance / pace;
        break;
    }
    }
    // The play says he takes the ball there; a ground ball he is still running to has slowed
    // on the grass by the time he gets to it.
    if (!air_)
        flight = std::max(flight, there + 0.05f);
    take_ = contact_ + flight;
    if (play_.hit.dropsIn) {
        // It lands in front of him and comes up on the hop into his glove.
        const float hang = play_.hit.kind == HitKind::LineDrive ? distance / kLineDrivePace
                           : play_.hit.kind == HitKind::FlyBall
                               ? kFlyHangBase + distance / kFlyHangPerFoot
                           : play_.hit.strength == HitStrength::Soft ? kSoftPopUpHang
                                                                     : kPopUpHang;
        const Point landing = spot_ + (start - spot_) * (18.0f / std::max(distance, 18.0f));
        const float landed = contact_ + hang;
        Leg(BallLegKind::Batted, contact_, landed, start, landing, kContactHeight, 0,
            play_.hit.kind == HitKind::LineDrive ? kLineDriveHeight : kGravity * hang * hang / 8);
        Event(E(landed, PlayEventKind::Bounce, std::nullopt, std::nullopt, std::nullopt, Base::None,
                landing));
        take_ = std::max(landed + 0.45f, contact_ + there);
        Leg(BallLegKind::Batted, landed, take_, landing, spot_, 0, kGloveHeight, 4);
    } else if (air_) {
        const float height = kGravity * flight * flight / 8;
        Leg(BallLegKind::Batted, contact_, take_, start, spot_, kContactHeight, kGloveHeight,
            play_.hit.kind == HitKind::LineDrive ? kLineDriveHeight : height);
        if (play_.hit.kind == HitKind::InfieldFly)
            Event(E(contact_ + flight / 2, PlayEventKind::InfieldFly, std::nullopt, std::nullopt,
                    Actor::Batter, Base::None, spot_));
    } else if (play_.hit.kind == HitKind::Bunt) {
        const float t1 = contact_ + flight * 0.15f;
        const Point p1 = start + (spot_ - start) * 0.15f;
        Leg(BallLegKind::Batted, contact_, t1, start, p1, kContactHeight, 0, kContactHeight);
        Event(
            E(t1, PlayEventKind::Bounce, std::nullopt, std::nullopt, std::nullopt, Base::None, p1));
        Leg(BallLegKind::Roll, t1, take_, p1, spot_, 0, 0, 0);
    } else {
        // Hops that shrink, then a roll into the glove.
        const float firstHop = play_.hit.strength == HitStrength::Hard   ? 7
                               : play_.hit.strength == HitStrength::Soft ? 3
                                                                         : 5;
        const float shares[] = {0.28f, 0.5f, 0.68f, 1.0f};
        const float peaks[] = {firstHop, firstHop * 0.45f, firstHop * 0.2f, 0};
        float t0 = contact_, h0 = kContactHeight;
        Point p0 = start;
        for (int i = 0; i < 4; ++i) {
            const float t1 = contact_ + flight * shares[i];
            const Point p1 = start + (spot_ - start) * shares[i];
            const bool last = i == 3;
            Leg(i == 0 ? BallLegKind::Batted
                : last ? BallLegKind::Roll
                       : BallLegKind::Batted,
                t0, t1, p0, p1, h0, last ? 1.0f : 0, peaks[i]);
            if (!last)
                Event(E(t1, PlayEventKind::Bounce, std::nullopt, std::nullopt, std::nullopt,
                        Base::None, p1));
            t0 = t1;
            p0 = p1;
            h0 = 0;
        }
    }
    M(Actor::Batter).Wait(contact_);

    // The fielder goes to the ball.
    M(ballFielder_).MoveTo(contact_ + kFielderReaction, spot_, FielderSpeed(ballFielder_));
    tl_.jobs.push_back(
        {ActorOf(ballFielder_), Job::Field, Base::None, contact_ + kFielderReaction});
    // The player, when the ball is not his, reads it: a step or two toward it.
    if (player != ballFielder_)
        M(player).MoveTo(contact_ + kFielderReaction, Toward(M(player).Last(), spot_, 6),
                         FielderSpeed(player) * 0.4f);
    // Everyone else to his job.
    JobSituation s{&play_, ballFielder_, spot_, LikelyThrowBase(play_), Base::None};
    jobs_ = StandardJobs(s);
    for (const Assignment& a : jobs_) {
        M(a.fielder).MoveTo(contact_ + kFielderReaction, a.to, FielderSpeed(a.fielder) * a.pace);
        tl_.jobs.push_back({ActorOf(a.fielder), a.job, a.base, contact_ + kFielderReaction});
    }

    // The batter runs; runners break, go back to tag up, or hold.
    auto& batter = R(Runner::Batter);
    if (batter.target == Base::None)
        M(Actor::Batter).MoveTo(contact_ + kFielderReaction, kBatterClear, kShufflePace);
    else
        // With nobody on, a bunt is a bunt for a hit and he is off as he lays it down; a
        // sacrifice bunter squares around and gets out of the box like a hitter.
        PlanRun(batter, contact_,
                play_.hit.kind == HitKind::Bunt && play_.runners.empty() ? kBuntOutOfTheBox
                                                                         : kOutOfTheBox,
                batter.target);
    for (int b = 1; b <= 3; ++b) {
        auto& r = runners_[static_cast<std::size_t>(b)];
        if (!r.present || r.running)
            continue;
        switch (r.start) {
        case RunnerStart::OnContact:
        case RunnerStart::LeftEarly:
            PlanRun(r, contact_, kRunnerReaction + kRunnerAcceleration, r.target);
            break;
        case RunnerStart::TagUp:
        case RunnerStart::Holds: {
            Mover m = M(ActorOf(r.who));
            m.MoveTo(contact_ + kRunnerReaction, BagOf(r.from), r.speed * 0.7f);
            break;
        }
        default: // delayed: he waits at his lead for the first throw; caught: he is trapped
            break;
        }
    }
    decision_ = take_ - kBeforeTheBall;
    if (ballFielder_ != player) {
        if (BallAction(CorrectAction(play_))) {
            // The ball comes to him: the fielder takes it and throws to him where his job
            // puts him (the bag he covers), and the decision is his once it is on its way.
            Play asAnyone = play_;
            asAnyone.player = Fielder::None;
            JobSituation mine{&asAnyone, ballFielder_, spot_, LikelyThrowBase(play_), Base::None};
            Point receive = Where(player, contact_);
            for (const Assignment& a : StandardJobs(mine))
                if (a.fielder == player && a.job != Job::Stand && a.job != Job::BackUp) {
                    receive = a.to;
                    tl_.jobs.push_back(
                        {ActorOf(player), a.job, a.base, contact_ + kFielderReaction});
                }
            decision_ = contact_ + kFielderReaction;
            Send(player, decision_, receive);
            Hold(take_, ballFielder_);
            if (air_)
                AfterCatch(take_);
            else
                Event(E(take_, PlayEventKind::Field, ActorOf(ballFielder_), std::nullopt,
                        std::nullopt, Base::None, Where(ballFielder_, take_)));
            take_ = ThrowTo(player, receive, take_, air_);
            tl_.holdings.pop_back(); // he has it only in the answers, after the decision
            tl_.events.pop_back();
            ballToPlayer_ = true;
            decision_ = take_ - kBeforeTheBall;
        } else {
            // A job (a cover, a back-up, a cut-off) is chosen as the ball leaves the bat, or,
            // on a ball in the air or to the outfield, once he has read where it goes.
            const bool read =
                air_ || play_.hit.dropsIn || PlaceOf(play_.hit.location).area == SpotArea::Outfield;
            decision_ = std::min(take_ - kBeforeTheBall,
                                 contact_ + (read ? kReadTheBall : kFielderReaction));
        }
    }
    if (play_.hit.kind == HitKind::InfieldFly)
        MakeOut(contact_ + flight / 2, Runner::Batter, Base::None, false);
}

void Simulation::StartDelayedRunners(float t) {
    for (int b = 1; b <= 3; ++b) {
        auto& r = runners_[static_cast<std::size_t>(b)];
        if (r.present && !r.running && !r.out && r.start == RunnerStart::Delayed)
            PlanRun(r, t, kRunnerReaction + kRunnerAcceleration, r.target);
    }
}

// ---------------------------------------------------------------------------------------------
// The rules

bool Simulation::ForcedTo(Runner who, Base base, float t) const {
    if (air_ && (caught_ || play_.hit.kind == HitKind::InfieldFly))
        return false;
    if (!play_.InPlay())
        return false;
    // The chain of forces runs from the batter: a runner is forced while everyone behind him
    // in the chain is still running (not put out).
    if (runners_[0].target == Base::None)
        return false;
    for (int k = 0; k <= 3; ++k) {
        const auto& r = runners_[static_cast<std::size_t>(k)];
        if (!r.present)
            return false;
        if (r.who == who)
            return k == 0 ? base == Base::First : I(base) == k + 1;
        if (r.out && r.outTime <= t)
            return false;
    }
    return false;
}

bool Simulation::InningOver(float t) const {
    int n = play_.outs;
    for (const Out& o : outs_)
        if (o.t <= t)
            ++n;
    return n >= 3;
}

void Simulation::MakeOut(float t, Runner who, Base at, bool force) {
    auto& r = R(who);
    if (r.out || InningOver(t))
        return;
    r.out = true;
    r.outTime = t;
    r.outAt = at;
    r.outByForce = force;
    const bool beforeFirst = who == Runner::Batter && r.reach[1] > t;
    outs_.push_back({t, who, force, beforeFirst});
    // He stops where he is put out (on the bag, or short of it) and is done.
    Mover m = M(ActorOf(who));
    if (at != Base::None && r.reach[static_cast<std::size_t>(I(at))] < t + kLongestRunIntoOut &&
        !r.returning)
        m.CutAt(std::max(t, r.reach[static_cast<std::size_t>(I(at))]));
    else
        m.CutAt(t);
    for (auto& reach : r.reach)
        if (reach > t)
            reach = kNever;
    Note(t);
}

Fielder Simulation::ReceiverAt(Base base, const PlayOutcome* o, Fielder thrower) {
    if (o && o->fielder != Fielder::None && o->fielder != thrower && o->fielder != play_.player &&
        (o->action == Action::Throw))
        return o->fielder;
    for (const Assignment& a : jobs_)
        if (a.job == Job::Cover && a.base == base && a.fielder != thrower)
            return a.fielder;
    return FallbackCoverer(base, {thrower, play_.player, ballFielder_}, Field::AngleOf(spot_));
}

// ---------------------------------------------------------------------------------------------
// Throws and plays at the bases

/// A throw from whoever holds the ball (the last holding) to receiver at point `at`, who gets
/// there himself; returns when the ball arrives.
float Simulation::ThrowTo(Fielder receiver, Point at, float ready, bool fromTheAir) {
    const Actor holderActor = tl_.holdings.back().holder;
    const Fielder thrower = FielderOf(holderActor);
    const float there = Distance(Where(receiver, ready), at) < 0.5f
                            ? ready
                            : Send(receiver, std::min(ready, decision_ + 0.3f), at);
    // A runner leading off a base the ball is thrown to without a batted ball dives back.
    for (auto& r : runners_)
        if (!play_.InPlay() && r.present && !r.out && !r.running && !r.returning &&
            r.who != Runner::Batter && r.start != RunnerStart::Caught &&
            Distance(at, BagOf(r.from)) < 10) {
            Mover m = M(ActorOf(r.who));
            m.CutAt(std::max(ready, decision_));
            m.MoveTo(m.End() + kRunnerReaction, BagOf(r.from), r.speed);
            r.returning = true;
            r.backAt = m.End();
        }
    const Point from = Where(thrower, ready);
    const float d = Distance(from, at);
    const float flight = FlightTime(thrower, d);
    const bool flip = d < kTossDistance;
    // A bunt or a dribbler in front of the plate is played barehanded, on the run.
    const bool barehand =
        !fromTheAir && !firstThrowMade_ && thrower == ballFielder_ && !IsOutfielder(thrower) &&
        thrower != Fielder::Catcher && play_.InPlay() &&
        PlaceOf(play_.hit.location).area == SpotArea::Bunt &&
        (play_.hit.kind == HitKind::Bunt || play_.hit.strength == HitStrength::Soft);
    float release = ready + (flip       ? kFlipExchange
                             : barehand ? kBarehandExchange
                                        : ExchangeOf(thrower, fromTheAir));
    release = std::max(release, there - flight + kSettleOnBag);
    M(thrower).Wait(release);
    Event(E(release, PlayEventKind::Release, holderActor, ActorOf(receiver)));
    if (!firstThrowMade_) {
        firstThrowMade_ = true;
        StartDelayedRunners(release);
    }
    const float arrive =
        Leg(flip ? BallLegKind::Toss : BallLegKind::Throw, release, release + flight, from, at,
            kReleaseHeight, kGloveHeight, flip ? kReleaseHeight + 1 : kReleaseHeight + d * 0.04f);
    M(receiver).Wait(arrive);
    Hold(arrive, receiver);
    Event(E(arrive, PlayEventKind::Receive, ActorOf(receiver)));
    Note(arrive);
    return arrive;
}

/// The ball is at base with fielder on the bag at tBall: the rules decide the play on the
/// runner there. A force out at second or third (or home) may be turned into two.
void Simulation::PlayAt(Base base, float tBall, Fielder fielder, Runner aimed, bool allowTurn,
                        bool tagging) {
    if (InningOver(tBall))
        return;
    // Who is there to be played on: a forced runner not yet there, a runner who must go back
    // to this base, or one heading here.
    RunnerState* target = nullptr;
    enum class Kind { None, Force, Retouch, DiveBack, Appeal, Tag } kind = Kind::None;
    for (auto& r : runners_) {
        if (!r.present || r.out)
            continue;
        if (aimed != Runner::None && r.who != aimed)
            continue;
        const float arrives = r.reach[static_cast<std::size_t>(I(base))];
        if (r.returning && r.from == base) {
            // Back to the bag he left: after a catch the bag touched first doubles him off;
            // diving back on a pick-off he must be tagged.
            if (!caught_ && !tagging)
                continue;
            target = &r;
            kind = caught_ ? Kind::Retouch : Kind::DiveBack;
            break;
        }
        if (r.start == RunnerStart::LeftEarly && r.from == base && caught_) {
            target = &r;
            kind = Kind::Appeal;
            break;
        }
        if (arrives < kNever && I(base) > I(r.from) && arrives > tBall - 1.0f) {
            const bool force = ForcedTo(r.who, base, tBall);
            if (!force && !tagging)
                continue; // a runner not forced is out only when he is tagged
            if (!target || force || (kind == Kind::Tag && arrives < target->reach[I(base)])) {
                target = &r;
                kind = force ? Kind::Force : Kind::Tag;
            }
        }
    }
    if (!target)
        return;
    const Actor who = ActorOf(target->who);
    const Point bag = BagOf(base);
    switch (kind) {
    case Kind::Force: {
        const float arrives = target->reach[static_cast<std::size_t>(I(base))];
        if (std::fabs(arrives - tBall) < kClosePlay)
            tl_.keyMoments.push_back({tBall, PlayEventKind::Force});
        if (arrives > tBall) {
            Event(E(tBall, PlayEventKind::Force, ActorOf(fielder), std::nullopt, who, base, bag));
            MakeOut(tBall, target->who, base, true);
            if (allowTurn)
                TurnTwo(fielder, tBall, base);
        } else {
            Event(E(arrives, PlayEventKind::Safe, std::nullopt, std::nullopt, who, base, bag));
        }
        return;
    }
    case Kind::Retouch:
        if (target->backAt > tBall) {
            // Doubled off after a catch: the bag touched with the ball. Picked off: tagged.
            Event(E(tBall, play_.InPlay() ? PlayEventKind::Force : PlayEventKind::Tag,
                    ActorOf(fielder), std::nullopt, who, base, bag));
            MakeOut(tBall, target->who, base, false);
            tl_.keyMoments.push_back({tBall, PlayEventKind::Force});
        } else {
            Event(
                E(target->backAt, PlayEventKind::Safe, std::nullopt, std::nullopt, who, base, bag));
        }
        return;
    case Kind::DiveBack:
        if (std::fabs(target->backAt - (tBall + kTagTime)) < kClosePlay)
            tl_.keyMoments.push_back({target->backAt, PlayEventKind::Tag});
        if (tBall + kTagTime <= target->backAt) {
            Event(E(target->backAt, PlayEventKind::Tag, ActorOf(fielder), std::nullopt, who, base,
                    bag));
            MakeOut(target->backAt, target->who, base, false);
        } else {
            Event(
                E(target->backAt, PlayEventKind::Safe, std::nullopt, std::nullopt, who, base, bag));
        }
        return;
    case Kind::Appeal:
        Event(
            E(tBall + 0.2f, PlayEventKind::Appeal, ActorOf(fielder), std::nullopt, who, base, bag));
        MakeOut(tBall + 0.2f, target->who, Base::None, false);
        return;
    case Kind::Tag: {
        const float arrives = target->reach[static_cast<std::size_t>(I(base))];
        if (std::fabs(arrives - (tBall + kTagTime)) < kClosePlay)
            tl_.keyMoments.push_back({arrives, PlayEventKind::Tag});
        if (tBall + kTagTime <= arrives) {
            Event(E(arrives, PlayEventKind::Tag, ActorOf(fielder), std::nullopt, who, base, bag));
            MakeOut(arrives, target->who, base, false);
        } else {
            Event(E(arrives, PlayEventKind::Safe, std::nullopt, std::nullopt, who, base, bag));
        }
        return;
    }
    default:
        return;
    }
}

/// After a force out at a base other than first, the man with the ball throws on to first
/// for the batter when he is still forced there.
bool Simulation::TurnTwo(Fielder holder, float tHas, Base after) {
    auto& batter = R(Runner::Batter);
    if (after == Base::First || InningOver(tHas) || batter.out || !batter.present ||
        batter.target == Base::None || batter.reach[1] <= tHas)
        return false;
    const Fielder receiver = ReceiverAt(Base::First, nullptr, holder);
    const Point at = Field::ReceivingPoint(Base::First, Where(holder, tHas));
    // The pivot: a quicker exchange than a fielder's from the ground.
    const float there = Send(receiver, decision_, at);
    const Point from = Where(holder, tHas);
    const float flight = FlightTime(holder, Distance(from, at));
    const float release = std::max(tHas + kPivotExchange, there - flight + kSettleOnBag);
    M(holder).Wait(release);
    Event(E(release, PlayEventKind::Release, ActorOf(holder), ActorOf(receiver)));
    const float arrive = Leg(BallLegKind::Throw, release, release + flight, from, at,
                             kReleaseHeight, kGloveHeight, kReleaseHeight + 3);
    Hold(arrive, receiver);
    Event(E(arrive, PlayEventKind::Receive, ActorOf(receiver)));
    Note(arrive);
    PlayAt(Base::First, arrive, receiver, Runner::Batter, false);
    return true;
}

/// The player with the ball goes after a runner between the bases.
void Simulation::TagInTheBaseline(Fielder f, float tHas, Runner aimed) {
    RunnerState* r = nullptr;
    if (aimed != Runner::None && R(aimed).present)
        r = &R(aimed);
    if (!r) {
        float best = kNever;
        for (auto& c : runners_)
            if (c.present && !c.out) {
                const float d = Distance(Where(ActorOf(c.who), tHas), Where(f, tHas));
                if (d < best) {
                    best = d;
                    r = &c;
                }
            }
    }
    if (!r || r->out)
        return;
    if (r->start == RunnerStart::Caught) {
        Rundown(f, tHas, *r, PlayOutcome{Action::Tag});
        return;
    }
    const Actor who = ActorOf(r->who);
    const Point from = Where(f, tHas);
    const float speed = FielderSpeed(f);
    // Where along his way can the fielder meet him?
    float safeAt = kNever;
    for (float reach : r->reach)
        if (reach > tHas && reach < safeAt)
            safeAt = reach;
    if (r->returning)
        safeAt = std::min(safeAt, r->backAt);
    for (float t = tHas; t <= std::min(safeAt, tHas + 6); t += 0.02f) {
        const Point p = Where(who, t);
        if (Distance(from, p) <= speed * (t - tHas) + kTagReach) {
            M(f).MoveTo(tHas, Toward(p, from, kTagReach * 0.6f), speed);
            M(f).Wait(t);
            Event(E(t, PlayEventKind::Tag, ActorOf(f), std::nullopt, who, Base::None, p));
            tl_.keyMoments.push_back({t, PlayEventKind::Tag});
            MakeOut(t, r->who, Base::None, false);
            return;
        }
    }
    // He gets to his bag first.
    M(f).MoveTo(tHas, Toward(Where(who, safeAt), from, 8), speed);
    if (safeAt < kNever)
        Event(E(safeAt, PlayEventKind::Safe, std::nullopt, std::nullopt, who, Base::None,
                Where(who, safeAt)));
}

/// A runner trapped between two bases. Run hard at him with the ball held high, drive him
/// back toward the base he came from, and give the ball to the man there for the tag; a throw
/// made early lets him go the other way.
void Simulation::Rundown(Fielder f, float tHas, RunnerState& r, const PlayOutcome& o) {
    const Actor who = ActorOf(r.who);
    const Base back = r.from;
    const Base ahead = Field::Next(back);
    Mover runner = M(who);
    runner.CutAt(tHas);
    const Point start = runner.Last();
    const float speed = FielderSpeed(f);
    if (o.action == Action::Tag) {
        // He runs back; the fielder chases him with the ball up. The man at the bag behind
        // steps up the line, takes a short toss at the right moment and tags him.
        const Fielder partner = FallbackCoverer(back, {f, play_.player}, 45);
        const Point bagBack = BagOf(back);
        const float runnerHome = tHas + kRunnerReaction + Distance(start, bagBack) / r.speed;
        const Point meet = Toward(bagBack, start, 25);
        M(partner).MoveTo(tHas, meet, FielderSpeed(partner));
        runner.MoveTo(tHas + kRunnerReaction, bagBack, r.speed);
        // The toss when the runner is halfway to the partner.
        float tToss = tHas + kRunnerReaction + Distance(start, meet) / r.speed * 0.5f;
        M(f).MoveTo(tHas, Toward(Where(who, tToss), Where(f, tHas), 12), speed);
        const Point tossFrom = Where(f, tToss);
        const float flight = FlightTime(f, Distance(tossFrom, meet));
        Event(E(tToss, PlayEventKind::Release, ActorOf(f), ActorOf(partner)));
        const float arrive = Leg(BallLegKind::Toss, tToss, tToss + flight, tossFrom, meet,
                                 kReleaseHeight, kGloveHeight, kReleaseHeight + 1);
        Hold(arrive, partner);
        // The runner is met short of the bag: he cannot stop and turn in time.
        const float tag = std::min(runnerHome - 0.05f, arrive + kTagTime);
        runner.CutAt(tag);
        M(partner).MoveTo(arrive, Toward(Where(who, tag), meet, kTagReach * 0.6f),
                          FielderSpeed(partner));
        Event(E(tag, PlayEventKind::Tag, ActorOf(partner), std::nullopt, who, Base::None,
                Where(who, tag)));
        tl_.keyMoments.push_back({tag, PlayEventKind::Tag});
        MakeOut(tag, r.who, Base::None, false);
        return;
    }
    if (o.action != Action::Throw) {
        // Nobody drives him: he gets back to his bag.
        runner.MoveTo(tHas + kRunnerReaction, BagOf(back), r.speed);
        r.reach[static_cast<std::size_t>(I(back))] = runner.End();
        r.target = back;
        Event(E(runner.End(), PlayEventKind::Safe, std::nullopt, std::nullopt, who, back,
                BagOf(back)));
        Note(runner.End());
        return;
    }
    // The ball goes to a base before he is driven there: he turns and runs for the other.
    const Base thrownTo = o.base == Base::None ? ahead : o.base;
    const Base flees = thrownTo == back ? ahead : back;
    const Fielder receiver = FallbackCoverer(thrownTo, {f, play_.player}, 45);
    Hold(tHas, f);
    const float arrive =
        ThrowTo(receiver, Field::ReceivingPoint(thrownTo, Where(f, tHas)), tHas, false);
    runner.MoveTo(tHas + kRunnerReaction, BagOf(flees), r.speed);
    const float safe = runner.End();
    // The receiver chases him with the ball; he is caught only if the chase is short.
    const Point from = Where(receiver, arrive);
    bool tagged = false;
    for (float t = arrive; t <= safe; t += 0.02f) {
        const Point p = Where(who, t);
        if (Distance(from, p) <= FielderSpeed(receiver) * (t - arrive) + kTagReach) {
            M(receiver).MoveTo(arrive, p, FielderSpeed(receiver));
            Event(E(t, PlayEventKind::Tag, ActorOf(receiver), std::nullopt, who, Base::None, p));
            MakeOut(t, r.who, Base::None, false);
            tagged = true;
            break;
        }
    }
    if (!tagged) {
        M(receiver).MoveTo(arrive, Toward(BagOf(flees), from, 10), FielderSpeed(receiver));
        r.reach[static_cast<std::size_t>(I(flees))] = safe;
        r.target = flees;
        Event(E(safe, PlayEventKind::Safe, std::nullopt, std::nullopt, who, flees, BagOf(flees)));
        Note(safe);
    }
}

/// After a catch in the air: runners who were off go back, runners tagging up go.
void Simulation::AfterCatch(float tCatch) {
    caught_ = true;
    const Actor catcher = tl_.holdings.back().holder;
    Event(E(tCatch, PlayEventKind::Catch, catcher, std::nullopt, std::nullopt, Base::None,
            Where(catcher, tCatch)));
    tl_.keyMoments.push_back({tCatch, PlayEventKind::Catch});
    if (play_.hit.kind != HitKind::InfieldFly)
        MakeOut(tCatch, Runner::Batter, Base::None, false);
    for (int b = 1; b <= 3; ++b) {
        auto& r = runners_[static_cast<std::size_t>(b)];
        if (!r.present || r.out)
            continue;
        Mover m = M(ActorOf(r.who));
        if (r.start == RunnerStart::TagUp) {
            // Back on the bag before the catch; he leaves as the ball touches the glove.
            r.reach = {kNever, kNever, kNever, kNever, kNever};
            r.reach[static_cast<std::size_t>(b)] = tCatch;
            PlanRun(r, tCatch, kTagUpReaction + kRunnerAcceleration, r.target);
        } else if (r.running && r.start != RunnerStart::LeftEarly) {
            // He was off with the hit: he must go back and touch his base again.
            m.CutAt(tCatch + kRunnerReaction);
            m.MoveTo(m.End(), BagOf(r.from), r.speed);
            r.returning = true;
            r.backAt = m.End();
            r.target = r.from;
            r.reach = {kNever, kNever, kNever, kNever, kNever};
            r.reach[static_cast<std::size_t>(b)] = r.backAt;
            Note(r.backAt);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The answer: the player's choice played out

void Simulation::BallLeftAlone(const PlayOutcome& o) {
    // Given way to a teammate, who takes it and makes the sure play.
    if (o.action == Action::LetGo && o.fielder != Fielder::None && o.fielder != play_.player) {
        const Fielder mate = o.fielder;
        const float there = Send(mate, decision_, spot_, 1.05f);
        const float taken = std::max(take_, there);
        if (air_) {
            tl_.ball.back().t1 = taken;
            Hold(taken, mate);
            AfterCatch(taken);
            return;
        }
        tl_.ball.back().t1 = taken;
        Hold(taken, mate);
        Event(E(taken, PlayEventKind::Field, ActorOf(mate), std::nullopt, std::nullopt, Base::None,
                Where(mate, taken)));
        SurePlay(mate, taken);
        return;
    }
    // Nobody takes it where it was going. A bunt or a pop-up near a line ends foul; a ground
    // ball rolls on until an outfielder runs it down.
    const SpotPlace& place = PlaceOf(play_.hit.location);
    const bool nearLine = place.angle <= 4 || place.angle >= 86 || place.area == SpotArea::Foul;
    Point rest = spot_;
    float restAt = take_;
    if (nearLine && (play_.hit.kind == HitKind::Bunt || air_ || place.area == SpotArea::Foul)) {
        const float side = place.angle > 45 ? 1.0f : -1.0f;
        rest = spot_ + Point{side * 7, 2};
        if (air_) {
            rest = place.area == SpotArea::Foul ? spot_ : spot_ + Point{side * 9, 0};
            tl_.ball.back().to = rest;
            tl_.ball.back().h1 = 0;
        } else {
            restAt = Leg(BallLegKind::Roll, take_, take_ + 1.2f, spot_, rest, 0, 0, 0);
        }
        foul_ = !Field::Fair(rest) || place.area == SpotArea::Foul;
        if (foul_) {
            Event(E(restAt, PlayEventKind::Foul, std::nullopt, std::nullopt, std::nullopt,
                    Base::None, rest));
            // A dead ball: everyone goes back.
            for (auto& r : runners_) {
                if (!r.present)
                    continue;
                Mover m = M(ActorOf(r.who));
                m.CutAt(restAt + 0.3f);
                m.MoveTo(m.End(), r.who == Runner::Batter ? Point{-3, 0.5f} : BagOf(r.from),
                         r.speed * 0.5f);
                r.reach = {kNever, kNever, kNever, kNever, kNever};
                r.target = r.from;
            }
            Note(restAt + 1.2f);
            return;
        }
    }
    if (air_) {
        tl_.ball.back().h1 = 0;
        Event(E(take_, PlayEventKind::Bounce, std::nullopt, std::nullopt, std::nullopt, Base::None,
                spot_));
        for (int b = 1; b <= 3; ++b) {
            auto& r = runners_[static_cast<std::size_t>(b)];
            if (r.present && !r.running && !r.out && r.start == RunnerStart::TagUp &&
                r.target != r.from)
                PlanRun(r, take_, kRunnerReaction + kRunnerAcceleration, r.target);
        }
    }
    if (!air_ && !(nearLine && play_.hit.kind == HitKind::Bunt)) {
        // Through the infield: it rolls on toward the outfield.
        rest = Toward(spot_, spot_ * 3.0f, play_.hit.kind == HitKind::Bunt ? 12 : 90);
        restAt =
            Leg(BallLegKind::Roll, take_, take_ + Distance(spot_, rest) / 45, spot_, rest, 0, 0, 0);
    }
    // The nearest fielder but the player runs it down and throws it in to second.
    Fielder chaser = Fielder::None;
    float best = kNever;
    for (int f = 0; f < kFielderCount; ++f) {
        const auto fielder = static_cast<Fielder>(f);
        if (fielder == play_.player)
            continue;
        const float d = Distance(Where(fielder, decision_), rest);
        if (d < best) {
            best = d;
            chaser = fielder;
        }
    }
    const float there = Send(chaser, decision_, rest);
    const float picked = std::max(there, restAt) + 0.3f;
    M(chaser).Wait(picked);
    Hold(picked, chaser);
    Event(E(picked, PlayEventKind::Field, ActorOf(chaser), std::nullopt, std::nullopt, Base::None,
            Where(chaser, picked)));
    tl_.jobs.push_back({ActorOf(chaser), Job::Chase, Base::None, decision_});
    Note(picked);
}

/// What the fielder with the ball does when the player's choice leaves it to him: on a steal
/// the throw to the man covering the bag, on a ground ball the sure out at first; a caught
/// ball he keeps.
void Simulation::DefaultPlay(Fielder f, float tHas) {
    if (!play_.InPlay()) {
        for (const Assignment& a : jobs_)
            if (a.job == Job::Cover && a.base == playBase_ && a.fielder != f) {
                const float arrive =
                    ThrowTo(a.fielder, Field::ReceivingPoint(a.base, Where(f, tHas)), tHas, false);
                PlayAt(a.base, arrive, a.fielder, Runner::None, false);
                return;
            }
        return;
    }
    if (!caught_)
        SurePlay(f, tHas);
}

/// A fielder who took a ground ball with no other job makes the sure out: the batter at first.
void Simulation::SurePlay(Fielder f, float tHas) {
    auto& batter = R(Runner::Batter);
    if (batter.target == Base::None || batter.out)
        return;
    const Fielder receiver = ReceiverAt(Base::First, nullptr, f);
    const float arrive =
        ThrowTo(receiver, Field::ReceivingPoint(Base::First, Where(f, tHas)), tHas, false);
    PlayAt(Base::First, arrive, receiver, Runner::Batter, false);
}

void Simulation::CutOffOrRelay(const PlayOutcome& o, bool relay) {
    const Fielder player = play_.player;
    const Base base = o.base == Base::None ? LikelyThrowBase(play_) : o.base;
    const Fielder outfielder = ballFielder_;
    const Point bag = BagOf(base);
    // The outfielder throws to the player, who has gone to his spot on the line.
    const Point origin = Where(FielderOf(tl_.holdings.back().holder), take_);
    const Point spot = Field::LinePoint(origin, bag, relay ? 0.45f : 0.7f);
    Send(player, decision_, spot);
    const float tCut = ThrowTo(player, spot, take_, air_);
    // The base's own fielder waits there for a throw on.
    const Fielder receiver = ReceiverAt(base, nullptr, player);
    const Point at = Field::ReceivingPoint(base, spot);
    Send(receiver, decision_, at);
    const float onFlight = FlightTime(player, Distance(spot, at));
    const float onArrive = tCut + kPivotExchange + onFlight;
    // Does a throw on beat the runner heading there? A relay always goes on; a cut-off man goes
    // on only when it does, otherwise he turns to the runner behind.
    const RunnerState* lead = nullptr;
    for (const auto& r : runners_)
        if (r.present && !r.out && r.reach[static_cast<std::size_t>(I(base))] < kNever &&
            I(base) > I(r.from))
            lead = &r;
    const bool beats =
        lead && onArrive + kTagTime <= lead->reach[static_cast<std::size_t>(I(base))];
    (void)outfielder;
    if (relay || beats) {
        const float arrive = ThrowTo(receiver, at, tCut, true);
        PlayAt(base, arrive, receiver, Runner::None, false);
        return;
    }
    // The trailing runner: the base he heads for that the ball can beat him to.
    for (int k = 0; k <= 3; ++k) {
        const auto& r = runners_[static_cast<std::size_t>(k)];
        if (!r.present || r.out || &r == lead)
            continue;
        for (int b = 1; b <= 4; ++b) {
            const Base next = static_cast<Base>(b);
            if (next == base || I(next) <= I(r.from))
                continue;
            const float arrives = r.reach[static_cast<std::size_t>(b)];
            if (arrives >= kNever || arrives < tCut)
                continue;
            const Fielder man = ReceiverAt(next, nullptr, player);
            const Point p = Field::ReceivingPoint(next, spot);
            const float t = tCut + kPivotExchange + FlightTime(player, Distance(spot, p));
            if (t + kTagTime <= arrives) {
                const float arrive = ThrowTo(man, p, tCut, true);
                PlayAt(next, arrive, man, r.who, false);
                return;
            }
        }
    }
    // Nothing to be had: he holds the ball.
}

void Simulation::Answer(const PlayOutcome& o) {
    const Fielder player = play_.player;
    const Action a = o.action;
    const bool ballAction = a == Action::Throw || a == Action::Tag || a == Action::StepOnBase ||
                            a == Action::Catch || a == Action::Hold;
    const bool ballIsPlayers = ballFielder_ == player;
    const bool lineJob = a == Action::CutOff || a == Action::Relay;

    if (ballToPlayer_) {
        // The throw reaches him.
        if (a == Action::LetGo) {
            const Point past =
                Toward(spot_, Where(player, take_), Distance(spot_, Where(player, take_)) + 30);
            Leg(BallLegKind::Roll, take_, take_ + 1.0f, Where(player, take_), past, kGloveHeight, 0,
                kGloveHeight);
            Event(E(take_, PlayEventKind::Overthrow, ActorOf(player)));
            return;
        }
        Hold(take_, player);
        Event(E(take_, PlayEventKind::Receive, ActorOf(player)));
        // Fed at a bag he covers: the force there is made as he catches it, foot on the bag,
        // whatever he does next.
        for (int b = 1; b <= 4; ++b)
            if (Distance(Where(player, take_), BagOf(static_cast<Base>(b))) < 4) {
                const std::size_t before = outs_.size();
                PlayAt(static_cast<Base>(b), take_, player, Runner::None, false, false);
                fedForce_ = outs_.size() > before ? static_cast<Base>(b) : Base::None;
            }
        if (a == Action::Throw && fedForce_ != Base::None && o.base == Base::First) {
            TurnTwo(player, take_, fedForce_);
            return;
        }
        if (a == Action::Cover && o.base != Base::None) {
            const float there = Send(player, take_, BagOf(o.base));
            PlayAt(o.base, there, player, o.runner, false);
            return;
        }
        if (!ballAction)
            return;
    } else if (play_.InPlay()) {
        if (ballIsPlayers && !ballAction) {
            BallLeftAlone(o);
        } else {
            Hold(take_, ballFielder_);
            if (air_)
                AfterCatch(take_);
            else
                Event(E(take_, PlayEventKind::Field, ActorOf(ballFielder_), std::nullopt,
                        std::nullopt, Base::None, Where(ballFielder_, take_)));
            if (!air_)
                tl_.keyMoments.push_back({take_, PlayEventKind::Field});
        }
    } else if (FielderOf(tl_.holdings.back().holder) != ballFielder_) {
        Hold(take_, ballFielder_);
    }
    if (foul_)
        return;
    const bool somebodyHasIt = !tl_.holdings.empty();
    if (!somebodyHasIt)
        return;
    float tHas = std::max(take_, tl_.holdings.back().t);

    // A fielder on a base when the ball was taken: a pick-off or a steal play there.
    const Base base = o.base;
    if (!play_.InPlay() && ballFielder_ == player && ballAction) {
        // The player has the throw at the bag: a runner diving back, or stealing.
        if (a == Action::Tag && (o.base == Base::None || o.base == playBase_)) {
            // Tag the runner arriving at this bag (a steal or a dive back).
            for (auto& r : runners_) {
                if (!r.present || r.out || (o.runner != Runner::None && r.who != o.runner))
                    continue;
                if (r.start == RunnerStart::Caught) {
                    Rundown(player, tHas, r, o);
                    return;
                }
                const bool stealing = r.reach[static_cast<std::size_t>(I(playBase_))] < kNever &&
                                      I(playBase_) > I(r.from);
                const bool diving = r.from == playBase_ && r.returning;
                if (!stealing && !diving)
                    continue;
                const float arrives =
                    stealing ? r.reach[static_cast<std::size_t>(I(playBase_))] : r.backAt;
                const Point bag = BagOf(playBase_);
                if (std::fabs(arrives - (tHas + kTagTime)) < kClosePlay)
                    tl_.keyMoments.push_back({arrives, PlayEventKind::Tag});
                if (arrives >= tHas + kTagTime) {
                    Event(E(arrives, PlayEventKind::Tag, ActorOf(player), std::nullopt,
                            ActorOf(r.who), playBase_, bag));
                    MakeOut(arrives, r.who, playBase_, false);
                } else {
                    Event(E(arrives, PlayEventKind::Safe, std::nullopt, std::nullopt,
                            ActorOf(r.who), playBase_, bag));
                }
                Note(arrives);
                return;
            }
        }
    }

    if (ballAction) {
        // A play with a ball he has not got: the teammate who has it makes his own play.
        if (FielderOf(tl_.holdings.back().holder) != player) {
            DefaultPlay(FielderOf(tl_.holdings.back().holder), tHas);
            return;
        }
        // A runner trapped between the bases: the rundown decides.
        for (auto& r : runners_)
            if (r.present && !r.out && r.start == RunnerStart::Caught &&
                (o.runner == Runner::None || o.runner == r.who) && a != Action::StepOnBase) {
                Rundown(player, tHas, r, o);
                return;
            }
        switch (a) {
        case Action::Throw: {
            if (base == Base::None)
                return;
            const Fielder receiver = ReceiverAt(base, &o, player);
            const float arrive =
                ThrowTo(receiver, Field::ReceivingPoint(base, Where(player, tHas)), tHas, air_);
            PlayAt(base, arrive, receiver, o.runner, true);
            return;
        }
        case Action::StepOnBase: {
            if (base == Base::None)
                return;
            const float there = M(player).MoveTo(tHas, BagOf(base), FielderSpeed(player));
            Note(there);
            PlayAt(base, there, player, o.runner, true, false);
            return;
        }
        case Action::Tag: {
            if (base != Base::None) {
                const float there = M(player).MoveTo(tHas, Field::ReceivingPoint(base, spot_),
                                                     FielderSpeed(player));
                PlayAt(base, there, player, o.runner, false);
                return;
            }
            TagInTheBaseline(player, tHas, o.runner);
            return;
        }
        default: // Catch or Hold: he keeps the ball
            return;
        }
    }

    // The player leaves the ball to others and goes to his job.
    switch (a) {
    case Action::Cover:
    case Action::BackUp: {
        if (base == Base::None)
            return;
        const Fielder holder = FielderOf(tl_.holdings.back().holder);
        if (a == Action::Cover) {
            const float arrive =
                ThrowTo(player, Field::ReceivingPoint(base, Where(holder, tHas)), tHas, air_);
            PlayAt(base, arrive, player, o.runner, true);
        } else {
            Send(player, decision_, Field::BackUpPoint(base, Where(holder, tHas)));
            const Fielder receiver = ReceiverAt(base, nullptr, holder);
            const float arrive =
                ThrowTo(receiver, Field::ReceivingPoint(base, Where(holder, tHas)), tHas, air_);
            PlayAt(base, arrive, receiver, o.runner, true);
        }
        return;
    }
    case Action::CutOff:
    case Action::Relay:
        if (ballIsPlayers)
            return;
        CutOffOrRelay(o, a == Action::Relay);
        return;
    default: // LetGo: the ball was left to a teammate or let go
        if (!ballIsPlayers && !air_)
            SurePlay(FielderOf(tl_.holdings.back().holder), tHas);
        (void)lineJob;
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Ending

void Simulation::Finish() {
    // Runners not put out reach their bases; the outcome is read off.
    PlayResult& res = tl_.result;
    res = {};
    res.caught = caught_;
    res.foul = foul_;
    res.batterOutByRule = play_.hit.kind == HitKind::InfieldFly;
    float thirdOut = kNever;
    bool thirdOutNoRuns = false;
    {
        int n = play_.outs;
        std::vector<Out> inOrder = outs_;
        std::sort(inOrder.begin(), inOrder.end(),
                  [](const Out& a, const Out& b) { return a.t < b.t; });
        for (const Out& o : inOrder)
            if (++n == 3) {
                thirdOut = o.t;
                thirdOutNoRuns = o.force || o.beforeFirst;
            }
        res.outsMade = static_cast<int>(outs_.size()) - (res.batterOutByRule ? 1 : 0);
        res.inningOver = n >= 3;
    }
    for (int k = 0; k <= 3; ++k) {
        const auto& r = runners_[static_cast<std::size_t>(k)];
        RunnerFate& fate = res.fates[static_cast<std::size_t>(k)];
        fate.who = static_cast<Actor>(I(Actor::Batter) + k);
        fate.present = r.present;
        if (!r.present)
            continue;
        fate.out = r.out;
        fate.outAt = r.outAt;
        if (r.out)
            continue;
        Base on = r.from;
        for (int b = 1; b <= 4; ++b)
            if (r.reach[static_cast<std::size_t>(b)] < kNever && b > I(r.from))
                on = static_cast<Base>(b);
        if (foul_)
            on = r.from;
        fate.endsOn = on;
        const float home = r.reach[4];
        if (on == Base::Home && home < kNever) {
            if (!foul_ && !thirdOutNoRuns && home < thirdOut) {
                fate.scored = true;
                ++res.runsScored;
                Event(E(home, PlayEventKind::Scores, std::nullopt, std::nullopt, fate.who,
                        Base::Home, BagOf(Base::Home)));
            } else if (!foul_) {
                Event(E(home, PlayEventKind::NoRun, std::nullopt, std::nullopt, fate.who,
                        Base::Home, BagOf(Base::Home)));
            }
        }
    }
    // The timeline ends a moment after the last thing happens and everyone has stopped; a
    // runner jogging on long after the play is over is cut off, an event never is.
    float end = last_;
    for (const Track& t : tl_.tracks)
        if (!t.keys.empty())
            end = std::max(end, std::min(t.keys.back().t, decision_ + kLongestAnswer));
    for (const BallLeg& leg : tl_.ball)
        end = std::max(end, leg.t1);
    float lastEvent = 0;
    for (const PlayEvent& e : tl_.events)
        if (e.t < kNever)
            lastEvent = std::max(lastEvent, e.t);
    tl_.end = std::max(std::min(end, decision_ + kLongestAnswer), lastEvent) + kSettle;
    for (Track& t : tl_.tracks)
        if (!t.keys.empty() && t.keys.back().t > tl_.end)
            Mover(t).CutAt(tl_.end);
    std::stable_sort(tl_.events.begin(), tl_.events.end(),
                     [](const PlayEvent& a, const PlayEvent& b) { return a.t < b.t; });
    std::stable_sort(tl_.holdings.begin(), tl_.holdings.end(),
                     [](const BallHolding& a, const BallHolding& b) { return a.t < b.t; });
    std::stable_sort(tl_.ball.begin(), tl_.ball.end(),
                     [](const BallLeg& a, const BallLeg& b) { return a.t0 < b.t0; });
    std::sort(tl_.keyMoments.begin(), tl_.keyMoments.end(),
              [](const KeyMoment& a, const KeyMoment& b) { return a.t < b.t; });
}

PlayTimeline Simulation::Run(const PlayOutcome* o) {
    SetUp();
    Introduction();
    if (o)
        Answer(*o);
    Finish();
    return tl_;
}

// ---------------------------------------------------------------------------------------------
// Slicing one whole play into the introduction and an answer

Track Slice(const Track& track, float from, float to) {
    Track out;
    out.keys.push_back({0, track.At(from)});
    for (const TrackKey& k : track.keys)
        if (k.t > from + 1e-4f && k.t < to - 1e-4f)
            out.keys.push_back({k.t - from, k.p});
    if (to > from + 1e-4f)
        out.keys.push_back({to - from, track.At(to)});
    return out;
}

PlayTimeline Cut(const PlayTimeline& whole, float from, float to) {
    PlayTimeline part;
    part.present = whole.present;
    for (std::size_t i = 0; i < whole.tracks.size(); ++i)
        part.tracks[i] = Slice(whole.tracks[i], from, to);
    std::optional<Actor> holder = whole.HolderAt(from);
    if (holder)
        part.holdings.push_back({0, *holder});
    for (const BallHolding& h : whole.holdings)
        if (h.t > from && h.t <= to)
            part.holdings.push_back({h.t - from, h.holder});
    for (const BallLeg& leg : whole.ball) {
        if (leg.t1 <= from || leg.t0 >= to)
            continue;
        BallLeg piece = SplitLeg(leg, std::max(leg.t0, from), std::min(leg.t1, to));
        piece.t0 -= from;
        piece.t1 -= from;
        part.ball.push_back(piece);
    }
    for (PlayEvent e : whole.events)
        if (e.t >= from && e.t <= to) {
            e.t -= from;
            part.events.push_back(e);
        }
    for (FielderJob j : whole.jobs) {
        j.from = std::max(0.0f, j.from - from);
        part.jobs.push_back(j);
    }
    for (KeyMoment k : whole.keyMoments)
        if (k.t >= from && k.t <= to) {
            k.t -= from;
            part.keyMoments.push_back(k);
        }
    part.end = to - from;
    return part;
}

} // namespace

SimulatedPlay SimulatePlay(const Play& play) {
    if (play.outcomes.empty())
        throw std::invalid_argument("a play without outcomes cannot be simulated");
    // Only a play sound in itself can be played out (two runners on a base, a runner heading
    // backwards, a ball in play with nobody to take it cannot).
    // Which answer is right is the question's business, not the field's: the check is made as
    // though the first one marked (or the first one) were.
    Play asPlayed = play;
    int correct = -1;
    for (std::size_t i = 0; i < asPlayed.outcomes.size(); ++i) {
        if (asPlayed.outcomes[i].correct && correct < 0)
            correct = static_cast<int>(i);
        asPlayed.outcomes[i].correct = false;
    }
    correct = std::max(correct, 0);
    asPlayed.outcomes[static_cast<std::size_t>(correct)].correct = true;
    if (const auto problems =
            CheckPlay(asPlayed, static_cast<int>(asPlayed.outcomes.size()), correct);
        !problems.empty())
        throw std::invalid_argument(
            "the play cannot be simulated: " +
            (problems.front().field.empty() ? std::string() : problems.front().field + ": ") +
            problems.front().message);
    SimulatedPlay result;
    Simulation sim(play);
    // The introduction is what every answer shares: the play up to the decision, the same
    // whatever is chosen.
    PlayTimeline first = sim.Run(&play.outcomes.front());
    const float decision = sim.Decision();
    result.intro = Cut(first, 0, decision);
    // The intro's own result: what has happened by the decision (an infield fly's out).
    result.intro.result = {};
    for (const PlayOutcome& o : play.outcomes) {
        PlayTimeline whole = sim.Run(&o);
        PlayTimeline answer = Cut(whole, decision, whole.end);
        answer.result = whole.result;
        result.answers.push_back(std::move(answer));
    }
    return result;
}

std::string DescribeEvents(const PlayTimeline& timeline) {
    static const char* kinds[] = {
        "Pitch", "Contact", "Bounce", "Catch",  "Field", "Release", "Receive",    "Force",
        "Tag",   "Appeal",  "Safe",   "Scores", "NoRun", "Foul",    "InfieldFly", "Overthrow"};
    static const char* actors[] = {
        "Pitcher",         "Catcher",          "FirstBaseman",   "SecondBaseman", "ThirdBaseman",
        "Shortstop",       "LeftFielder",      "CenterFielder",  "RightFielder",  "Batter",
        "RunnerFromFirst", "RunnerFromSecond", "RunnerFromThird"};
    std::string out;
    char time[16];
    for (const PlayEvent& e : timeline.events) {
        std::snprintf(time, sizeof time, "%.2f ", e.t);
        out += time;
        out += kinds[static_cast<int>(e.kind)];
        if (e.actor)
            out += std::string(" ") + actors[I(*e.actor)];
        if (e.other)
            out += std::string(" to ") + actors[I(*e.other)];
        if (e.subject)
            out += std::string(" on ") + actors[I(*e.subject)];
        if (e.base != Base::None)
            out += std::string(" at ") + std::string(NameOf(e.base));
        out += "\n";
    }
    return out;
}

std::vector<PlayProblem> OutcomeDisagreements(const Play& play, const SimulatedPlay& simulated) {
    std::vector<PlayProblem> lines;
    for (std::size_t i = 0; i < play.outcomes.size() && i < simulated.answers.size(); ++i) {
        const PlayOutcome& o = play.outcomes[i];
        const PlayResult& r = simulated.answers[i].result;
        std::string what;
        if (r.outsMade != o.outsMade)
            what += "makes " + std::to_string(r.outsMade) + " out" + (r.outsMade == 1 ? "" : "s") +
                    ", not " + std::to_string(o.outsMade);
        if (r.runsScored != o.runsScored) {
            if (!what.empty())
                what += ", and ";
            what += "scores " + std::to_string(r.runsScored) + " run" +
                    (r.runsScored == 1 ? "" : "s") + ", not " + std::to_string(o.runsScored);
        }
        if (what.empty())
            continue;
        std::string line = std::string(NameOf(o.action));
        if (o.base != Base::None)
            line += " " + std::string(NameOf(o.base));
        line += ": the simulated play " + what;
        // Say what happened to each participant, so the author can see why.
        std::string fates;
        for (const RunnerFate& f : r.fates) {
            if (!f.present || (f.who == Actor::Batter && !f.out && f.endsOn == Base::None))
                continue;
            const int k = I(f.who) - I(Actor::Batter);
            const std::string name =
                k == 0 ? "batter" : "runner from " + std::string(NameOf(static_cast<Base>(k)));
            std::string fate =
                f.out ? "out" + (f.outAt != Base::None ? " at " + std::string(NameOf(f.outAt))
                                                       : std::string())
                : f.scored
                    ? "scores"
                    : "safe at " + std::string(f.endsOn == Base::None ? "home" : NameOf(f.endsOn));
            fates += (fates.empty() ? "" : ", ") + name + " " + fate;
        }
        if (!fates.empty())
            line += " (" + fates + ")";
        lines.push_back({"outcomes[" + std::to_string(i) + "]", line});
    }
    return lines;
}

} // namespace Games::Pennantia::Plays
