#pragma once
// What every fielder does on a play when the ball is not his and the question is not about
// him: the jobs a coach draws on the board. On a ground ball the first baseman covers first
// (the pitcher when the first baseman fields it, the second baseman on a bunt), the middle
// infielder away from the ball covers second, the third baseman holds third, the catcher
// stays home or backs up first with the bases empty, and the outfielders back up the bases a
// throw can go to. On a ball to the outfield the fielder next to him backs him up, a cut-off
// or relay man lines up with the base the lead runner heads for, the bases are covered and
// the pitcher backs up the base of the throw. On a steal or a pick-off the covering infielder
// takes the bag and the centre fielder backs it up.
//
// The player (the fielder the question is asked of) gets no job here: his move is the
// answer, so until the decision he only reads the ball, the same in every answer.
#include <optional>
#include <vector>

#include "game/plays/play.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays {

/// One fielder's job, where he goes for it and how fast (a share of his speed: a back-up
/// jogs, a cover sprints).
struct Assignment {
    Fielder fielder = Fielder::None;
    Job job = Job::Stand;
    Base base = Base::None;
    Point to;
    float pace = 1;
};

/// The situation the jobs are read from.
struct JobSituation {
    const Play* play = nullptr;
    Fielder ballFielder = Fielder::None; ///< who goes for the ball (None: nobody)
    Point ball;                          ///< where he takes it
    /// The base the first throw is likely to go to: the lead runner's (or the batter's) base.
    Base throwBase = Base::First;
    /// The base a runner steals or is picked off at (plays without a batted ball).
    Base playBase = Base::None;
};

/// The likely base of the first throw, from where the runners head.
Base LikelyThrowBase(const Play& play);

/// Every fielder's job but the ball fielder's and the player's, from the moment he reacts.
std::vector<Assignment> StandardJobs(const JobSituation& situation);

/// The fielder who takes a throw at base when the jobs give nobody there: the base's own
/// fielder, else the one who covers it for him; never one of `busy`.
Fielder FallbackCoverer(Base base, const std::vector<Fielder>& busy, float ballAngle);

} // namespace Games::Pennantia::Plays
