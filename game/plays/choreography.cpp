/*
 * Works out where the fielders go on a play, given who takes the ball and where. StandardJobs
 * picks one of four branches (no batted ball, outfield, infield air ball, infield grounder or
 * bunt) and hands out jobs through a Board. The Board drops a second job for the same fielder, so
 * within a branch the order of calls is the order of priority, and moving a call can change who
 * ends up where. Fielders left without a job are absent from the result.
 */
#include "game/plays/choreography.hpp"

#include <algorithm>

#include "game/plays/field.hpp"

namespace Games::Pennantia::Plays {

namespace {

bool Among(Fielder f, const std::vector<Fielder>& list) {
    return std::find(list.begin(), list.end(), f) != list.end();
}

bool Outfielder(Fielder f) {
    return f == Fielder::LeftFielder || f == Fielder::CenterFielder || f == Fielder::RightFielder;
}

class Board {
public:
    // s.play must not be null. A player who is also on the ball enters busy_ twice, which does no
    // harm since only membership is tested.
    Board(const JobSituation& s) : s_(s) {
        busy_.push_back(s.play->player);
        if (s.ballFielder != Fielder::None)
            busy_.push_back(s.ballFielder);
    }
    bool Free(Fielder f) const { return !Among(f, busy_); }
    void Give(Fielder f, Job job, Base base, Point to, float pace = 1) {
        if (!Free(f))
            return;
        jobs_.push_back({f, job, base, to, pace});
        busy_.push_back(f);
    }
    /// The first free fielder of the list covers base.
    void Cover(Base base, std::initializer_list<Fielder> candidates) {
        // When all the candidates are busy, the base stays uncovered and no job is recorded.
        for (Fielder f : candidates)
            if (Free(f)) {
                Give(f, Job::Cover, base, Field::ReceivingPoint(base, s_.ball));
                return;
            }
    }
    void BackUp(Fielder f, Base base, Point throwFrom) {
        Give(f, Job::BackUp, base, Field::BackUpPoint(base, throwFrom), 0.8f);
    }
    // Moves the list out, so it has to be the last call on a board.
    std::vector<Assignment> Done() {
        // Whoever has no job stays at his station, turned to the ball.
        return std::move(jobs_);
    }
    const std::vector<Fielder>& Busy() const { return busy_; }

private:
    // Held by reference: the situation must outlive the board.
    const JobSituation& s_;
    std::vector<Fielder> busy_;
    std::vector<Assignment> jobs_;
};

constexpr Fielder P = Fielder::Pitcher, C = Fielder::Catcher, B1 = Fielder::FirstBaseman,
                  B2 = Fielder::SecondBaseman, B3 = Fielder::ThirdBaseman, SS = Fielder::Shortstop,
                  LF = Fielder::LeftFielder, CF = Fielder::CenterFielder,
                  RF = Fielder::RightFielder;

} // namespace

// Compares bases by enum order, so the farthest wins: a batter bound for first (1) and a runner
// bound for home (4) give home. Runners who hold are ignored, and first is the answer when nobody
// runs.
Base LikelyThrowBase(const Play& play) {
    Base lead = play.batter.runsTo == Base::None ? Base::None : play.batter.runsTo;
    for (const PlayRunner& r : play.runners)
        if (r.runsTo != Base::None && r.start != RunnerStart::Holds &&
            static_cast<int>(r.runsTo) > static_cast<int>(lead))
            lead = r.runsTo;
    return lead == Base::None ? Base::First : lead;
}

Fielder FallbackCoverer(Base base, const std::vector<Fielder>& busy, float ballAngle) {
    std::vector<Fielder> order;
    switch (base) {
    case Base::First:
        order = {B1, B2, P};
        break;
    case Base::Second:
        // Below 45 degrees the ball is on the shortstop's side, so the second baseman is asked
        // first.
        order = ballAngle < 45 ? std::vector<Fielder>{B2, SS, P} : std::vector<Fielder>{SS, B2, P};
        break;
    case Base::Third:
        order = {B3, SS, P};
        break;
    default:
        order = {C, P, B1};
        break;
    }
    for (Fielder f : order)
        if (!Among(f, busy))
            return f;
    return P;
}

std::vector<Assignment> StandardJobs(const JobSituation& s) {
    const Play& play = *s.play;
    Board board(s);
    const float angle = Field::AngleOf(s.ball);
    const bool runners = !play.runners.empty();

    if (!play.InPlay()) {
        // A steal or a pick-off: the bag is covered and backed up.
        const Base base = s.playBase == Base::None ? Base::Second : s.playBase;
        const Point from = base == Base::Second ? Field::BagOf(Base::Home) : Field::Rubber();
        if (base == Base::Second) {
            // The middle infielder the question is about decides for himself; otherwise the
            // shortstop takes the throw and the second baseman backs him up.
            const bool playerInMiddle =
                play.player == Fielder::Shortstop || play.player == Fielder::SecondBaseman;
            if (!playerInMiddle)
                board.Give(SS, Job::Cover, base, Field::ReceivingPoint(base, from));
            board.BackUp(play.player == Fielder::Shortstop ? B2 : SS, base, from);
            board.BackUp(CF, base, from);
        } else if (base == Base::First) {
            board.Cover(base, {B1});
            board.BackUp(RF, base, from);
        } else if (base == Base::Third) {
            board.Cover(base, {B3});
            board.BackUp(LF, base, from);
        }
        return board.Done();
    }

    const SpotArea area = PlaceOf(play.hit.location).area;
    // An outfielder on the ball makes it an outfield play even when the spot is None, which
    // PlaceOf turns into the mound, an infield place.
    const bool outfield = area == SpotArea::Outfield || Outfielder(s.ballFielder);
    if (outfield) {
        // The neighbour backs up the fielder on the ball.
        const Point beyond = Field::Toward(s.ball, s.ball * 1.3f, 30);
        if (s.ballFielder == LF || s.ballFielder == RF)
            board.Give(CF, Job::BackUp, Base::None, beyond, 0.9f);
        else if (s.ballFielder == CF)
            board.Give(angle < 45 ? LF : RF, Job::BackUp, Base::None, beyond, 0.9f);

        const Base target = s.throwBase;
        const Point bag = Field::BagOf(target);
        // Distance alone is not enough: a ball 300 feet out with the batter stopping at first gets
        // a cut-off man, not a relay.
        const bool deep = Field::Distance({0, 0}, s.ball) >= 290 &&
                          (play.batter.runsTo == Base::Second ||
                           play.batter.runsTo == Base::Third || play.batter.runsTo == Base::Home);
        if (deep) {
            // An extra-base hit: the relay man goes out toward the ball, the other middle
            // infielder trails him.
            const Fielder relay = angle < 50 ? SS : B2;
            // The share counts from the ball: on a throw home from 395 feet, 0.4 puts the relay
            // man 237 feet from the plate.
            board.Give(relay, Job::Relay, target, Field::LinePoint(s.ball, bag, 0.4f));
        } else if (target == Base::Home) {
            board.Give(angle >= 30 ? B1 : B3, Job::CutOff, target,
                       Field::LinePoint(s.ball, bag, 0.7f));
        } else if (target == Base::Third) {
            board.Give(SS, Job::CutOff, target, Field::LinePoint(s.ball, bag, 0.6f));
        } else {
            // Splits at 45 degrees like the cover of second below, so the middle infielder not
            // used here is first in line for the bag.
            board.Give(angle < 45 ? SS : B2, Job::CutOff, target,
                       Field::LinePoint(s.ball, bag, 0.55f));
        }
        board.Cover(Base::Home, {C});
        // Comes after the cut-off job, so a busy first choice falls through to the next. With the
        // right fielder on a ball at 60 degrees and a shallow throw home, the first baseman cuts
        // off, the shortstop takes second and the second baseman is left for first.
        board.Cover(Base::Second, angle < 45 ? std::initializer_list<Fielder>{B2, SS}
                                             : std::initializer_list<Fielder>{SS, B2});
        board.Cover(Base::Third, {B3, SS});
        board.Cover(Base::First, {B1, B2});
        // The pitcher backs up the base of the throw (home or third).
        if (target == Base::Home || target == Base::Third)
            board.BackUp(P, target, s.ball);
        else
            board.Give(P, Job::Stand, Base::None, Field::Toward(Field::Rubber(), bag, 25), 0.6f);
        return board.Done();
    }

    // A ball that drops in is not an air ball, so on the infield it gets the grounder jobs below.
    const bool air = play.AirBall();
    const bool bunt = play.hit.kind == HitKind::Bunt || play.infield == Infield::Bunt;
    if (air) {
        // An infield pop-up or liner: the bases are covered, runners held close.
        board.Cover(Base::First, {B1});
        board.Cover(Base::Second, angle < 45 ? std::initializer_list<Fielder>{B2, SS}
                                             : std::initializer_list<Fielder>{SS, B2});
        board.Cover(Base::Third, {B3});
        board.Cover(Base::Home, {C, P});
        return board.Done();
    }

    // A ground ball or bunt on the infield.
    if (bunt) {
        // The second baseman leads this list, so second falls to the shortstop. If the third
        // baseman fields the bunt, third then finds the shortstop taken and goes to the pitcher.
        board.Cover(Base::First, {B2, B1, P});
        board.Cover(Base::Second, {SS, B2});
        board.Cover(Base::Third, {B3, SS, P});
        board.Cover(Base::Home, {C, P});
    } else {
        board.Cover(Base::First, {B1, P, B2});
        board.Cover(Base::Second, angle < 45 ? std::initializer_list<Fielder>{B2, SS}
                                             : std::initializer_list<Fielder>{SS, B2});
        board.Cover(Base::Third, {B3, SS});
        // With the bases empty no runner threatens home, which frees the catcher to follow the
        // throw to first.
        if (runners)
            board.Cover(Base::Home, {C});
        else
            board.BackUp(C, Base::First, s.ball);
    }
    // The outfielders back up the bases a throw can go to.
    board.BackUp(RF, Base::First, s.ball);
    board.BackUp(CF, Base::Second, s.ball);
    board.BackUp(LF, Base::Third, s.ball);
    // Dropped if the pitcher already covers a base or is on the ball; otherwise he drifts up to 8
    // feet toward it.
    board.Give(P, Job::Stand, Base::None, Field::Toward(Field::Rubber(), s.ball, 8), 0.6f);
    return board.Done();
}

} // namespace Games::Pennantia::Plays
