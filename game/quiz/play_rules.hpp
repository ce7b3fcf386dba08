#pragma once
// The baseball rules a play description is read by: who is forced where, and what one answer
// option does to each runner (who is out, where, in what order, and who scores), worked out so
// that it agrees with the outcome's outsMade and runsScored. The question scenes are drawn
// from this reading, and the content check uses it to find outcomes that contradict their
// situation (a force out where no force is on, a run that scores on an inning-ending force).
#include <string>
#include <vector>

#include "game/plays/play.hpp"

namespace Games::Pennantia::PlayRules {

/// A participant of the play by the base he started from: 0 the batter, 1..3 the runners.
using Start = int;

/// True when the ball is hit into play (not a pitch that is taken or missed).
bool InPlay(const Plays::Play& play);
/// True for a ball in the air: a line drive, a fly ball, a pop-up or an infield fly.
bool AirBall(const Plays::Play& play);
/// True for an infield fly: the batter is out by rule, caught or not, and nobody is forced.
bool InfieldFly(const Plays::Play& play);
/// True when a runner on that base is off it when the ball is hit: he runs on contact or with
/// the pitch, left early on a tag-up, or is caught between the bases.
bool OffBase(const Plays::Play& play, int base);
/// True when a runner starts on that base (1..3).
bool RunnerOn(const Plays::Play& play, int base);
/// The runner record of the runner on that base, or nullptr.
const Plays::PlayRunner* RunnerAt(const Plays::Play& play, int base);
/// The base (1..4) a participant heads for: the batter's runsTo, a runner's runsTo, or his own
/// base when he holds (0 for a batter who does not run).
int Target(const Plays::Play& play, Start who);
/// The base a participant is forced to on a ball on the ground (0 when he is not forced): the
/// batter to first, a runner when every base behind him is taken.
int ForcedTo(const Plays::Play& play, Start who);

/// One out of an outcome.
struct Out {
    Start who = 0;
    /// The base he is put out at (1..4); 0 for an out not made at a base (a catch, a tag
    /// between bases).
    int base = 0;
    bool force = false;   ///< a force out: the base was touched before he reached it
    bool onCatch = false; ///< the batter, out on a ball caught in the air (or by rule)
};

/// What one option does on the play.
struct Resolution {
    /// An air ball that a fielder catches.
    bool caught = false;
    /// The player leaves a ball that comes to him (he covers, backs up or lets it go).
    bool ballLeft = false;
    /// The fielder who takes a ball the player leaves to him (an outcome's LetGo naming one);
    /// None when nobody does.
    Plays::Fielder takenBy = Plays::Fielder::None;
    /// The batter is out by the infield-fly rule; that out is not among `outs`.
    bool batterOutByRule = false;
    /// The ball ends up foul and dead: nobody advances.
    bool foul = false;
    /// The outs, in the order they are made; as many as the outcome's outsMade where the
    /// play allows it.
    std::vector<Out> outs;
    /// Who scores, lead runner first; as many as runsScored where the play allows it.
    std::vector<Start> scorers;
    /// Participants that could not be given the outs or runs the outcome states.
    int missingOuts = 0;
    int missingRuns = 0;

    bool IsOut(Start who) const;
    bool Scores(Start who) const;
};

/// Reads outcome o of play (see Resolution).
Resolution Resolve(const Plays::Play& play, const Plays::PlayOutcome& o);

/// Every way the outcomes of play contradict its situation, one line each ("outcome 2: steps
/// on Second for an out, but nobody is forced there"); empty when none does.
std::vector<std::string> Contradictions(const Plays::Play& play);

} // namespace Games::Pennantia::PlayRules
