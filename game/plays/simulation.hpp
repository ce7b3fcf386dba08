#pragma once
// The play simulation: plays a question's play out on the field, in feet and seconds, once
// for the introduction and once for every answer option, and decides from the race of ball
// and runners who is out, who is safe where, who scores and whether the inning ends.
//
// Nothing in it is bent to fit an authored outcome: the runners run at their speeds from
// their leads and breaks, the fielders react, run and throw at their positions' figures
// (baseball_figures.hpp), and the rules decide each play at a base (a force only where the
// runner is forced, a tag elsewhere, a caught fly doubles off a runner who has not gone back,
// no run on a third-out force or on a third out made before he touches the plate). The
// author's outsMade and runsScored are checked against it (OutcomeDisagreements), never
// used by it. The same play gives the same timelines.
#include <string>
#include <vector>

#include "game/plays/play.hpp"
#include "game/plays/play_reader.hpp"
#include "game/plays/play_timeline.hpp"

namespace Games::Pennantia::Plays {

/// The introduction (pitch to the moment of decision) and one answer timeline per outcome.
/// The introduction ends just before the fielder the question is about has the ball (or,
/// on a play at a base without a batted ball, as he takes the throw); each answer starts
/// where it ended. Throws std::invalid_argument for a play without outcomes.
SimulatedPlay SimulatePlay(const Play& play);

/// The timeline's events in words, one per line with its time ("2.41 Release Shortstop to
/// SecondBaseman"), for reviews and for tracing a disagreement.
std::string DescribeEvents(const PlayTimeline& timeline);

/// A problem for every outcome whose authored outsMade or runsScored differs from what the
/// simulation derives, at the field "outcomes[i]" ("Throw Second: the simulated play makes 1
/// out, not 2 (batter safe at First, runner from First out at Second)"); empty when every
/// outcome agrees.
std::vector<PlayProblem> OutcomeDisagreements(const Play& play, const SimulatedPlay& simulated);

} // namespace Games::Pennantia::Plays
