/*
 * Turns the JSON text of a play into a typed Play and gathers its faults as pairs of field path
 * and message. ReadPlay has the engine's JSON reader fill the Play first; unless that throws,
 * Check then runs CheckPlay over the result and appends what it finds. CheckPlay passes one
 * collector through the runner, hit, game and outcome checks, so a single call reports several
 * breaches instead of stopping at the first. Fields the JSON reader complained of are filtered out
 * of the second list by comparing whole path strings, so the paths built here have to be spelled
 * as the reader spells them.
 */
#include "game/plays/play_reader.hpp"

#include <algorithm>
#include <cstddef>
#include <exception>

#include "engine/data/json.hpp"

namespace Games::Pennantia::Plays {

namespace {

// Makes an owning string of a name, so that it can be joined to literals and other strings with +.
std::string Word(std::string_view word) {
    return std::string(word);
}

/// "First, Second, Third, Home": the words of an enumeration, for a message.
template <engine::ReflectedEnum E> std::string Words() {
    std::string text;
    for (const auto& m : engine::enumTable<E>().members)
        text += (text.empty() ? "" : ", ") + std::string(m.name);
    return text;
}

// The collector the checks share by reference; problems come out in the order they were added, so
// the order of the checks is the order of the report.
class Problems {
public:
    void Add(std::string field, std::string message) {
        list_.push_back({std::move(field), std::move(message)});
    }
    // Moves the list out and leaves the collector empty, so it belongs after the last check.
    std::vector<PlayProblem> Take() { return std::move(list_); }

private:
    std::vector<PlayProblem> list_;
};

// Builds the path of a list entry, counting from 0: At("outcomes", 2, "base") gives
// "outcomes[2].base", and without a key it names the entry itself, "outcomes[2]".
std::string At(const char* list, std::size_t i, const char* key = nullptr) {
    std::string field = std::string(list) + "[" + std::to_string(i) + "]";
    if (key)
        field += std::string(".") + key;
    return field;
}

/// Which targets an action takes.
enum class Use { Never, Optional, Required };
// RuleOf fills this by position, so the order base, fielder, runner must not change without
// changing every return there.
struct ActionRule {
    Use base;
    Use fielder;
    Use runner;
};

// CheckOutcomes looks up the rule once for each outcome and hands its three parts to CheckTarget.
ActionRule RuleOf(Action action) {
    switch (action) {
    case Action::Throw:
        // A throw goes to a base and to the fielder who takes it there, and may name the
        // runner it is meant to put out.
        return {Use::Required, Use::Required, Use::Optional};
    // A tag is made on a runner, so he must be named; the base may be given or left out.
    case Action::Tag:
        return {Use::Optional, Use::Never, Use::Required};
    case Action::StepOnBase:
    case Action::Cover:
        return {Use::Required, Use::Never, Use::Never};
    case Action::BackUp:
    case Action::CutOff:
    case Action::Relay:
        // Named by the base the throw is headed for; may name the fielder who makes it.
        return {Use::Required, Use::Optional, Use::Never};
    case Action::LetGo:
        // May name the teammate who takes the ball instead (a pop-up he has priority on).
        return {Use::Never, Use::Optional, Use::Never};
    case Action::Catch:
    case Action::Hold:
        break;
    }
    // Catch and Hold end here, and so would an action without a case of its own: it would be
    // refused every target until a case is added.
    return {Use::Never, Use::Never, Use::Never};
}

// Works for any enumeration with a None member, which stands for a key left out. Adds at most one
// problem: a value where none is allowed, or None where one is required. Optional passes either
// way. For example, Hold with a base of First is reported, while Hold with None passes.
template <class E>
void CheckTarget(Problems& problems, const std::string& field, const char* what, Use use, E value,
                 Action action) {
    const std::string doing = "a " + Word(NameOf(action));
    if (use == Use::Never && value != E::None)
        problems.Add(field, doing + " takes no " + what + " (has " + Word(NameOf(value)) +
                                "): leave the key out");
    else if (use == Use::Required && value == E::None)
        problems.Add(field, doing + " needs a " + what + " (one of " + Words<E>() + ")");
}

// Judges each runner on his own and then against the entries before him. One runner can draw
// several problems, as the checks do not stop at the first.
void CheckRunners(Problems& problems, const Play& play) {
    for (std::size_t i = 0; i < play.runners.size(); ++i) {
        const PlayRunner& r = play.runners[i];
        const std::string base = Word(NameOf(r.base));
        if (r.base == Base::None)
            problems.Add(At("runners", i, "base"),
                         "missing: the base he starts on (First, Second or Third)");
        else if (r.base == Base::Home)
            problems.Add(At("runners", i, "base"),
                         "a runner starts on First, Second or Third, not at Home");
        // Looks only at earlier entries, so a clash is reported on the later runner and not on
        // both. There is no early exit: with three runners on First, entry 1 gets one problem and
        // entry 2 gets two. Missing bases do not count as a clash.
        for (std::size_t j = 0; j < i; ++j)
            if (r.base != Base::None && play.runners[j].base == r.base)
                problems.Add(At("runners", i, "base"),
                             "a second runner on " + base + " (" + At("runners", j) + " is there)");
        if (r.start == RunnerStart::LeftEarly && !play.AirBall())
            problems.Add(At("runners", i, "start"),
                         "left early, but a " + Word(NameOf(play.hit.kind)) +
                             " is not a ball caught in the air that he must tag up on");
        const std::string runsTo = Word(NameOf(r.runsTo));
        // A runner who holds may leave runsTo out or repeat his own base; with any other start he
        // needs a base to run to. The branches exclude each other, so a runner gets at most one
        // problem about runsTo.
        if (r.start == RunnerStart::Holds) {
            if (r.runsTo != Base::None && r.runsTo != r.base)
                problems.Add(At("runners", i, "runsTo"),
                             "holds at " + base + " but runs to " + runsTo);
        } else if (r.runsTo == Base::None) {
            problems.Add(At("runners", i, "runsTo"),
                         "runs (" + Word(NameOf(r.start)) + ") but names no base to run to");
        } else if (r.base != Base::None && r.runsTo <= r.base) {
            // The comparison relies on Base being numbered in running order with Home last: from
            // Second, both First and Second are refused, while Third and Home pass. A runner
            // without a base is skipped, since there is nothing to compare with.
            problems.Add(At("runners", i, "runsTo"), "runs from " + base + " to " + runsTo +
                                                         ", which is not a base ahead of him");
        }
    }
}

// Splits on whether the ball is in play: a pitch that is not must leave place and batter's base
// out, while a ball in play needs a place that suits its kind.
void CheckHit(Problems& problems, const Play& play) {
    const PlayHit& hit = play.hit;
    const bool infieldFly = hit.kind == HitKind::InfieldFly;
    if (hit.fielder == Fielder::None)
        problems.Add("hit.fielder",
                     "missing: who takes the ball (one of " + Words<Fielder>() + ")");
    if (!play.InPlay()) {
        // A pitch not put in play has no place, and the batter stays at the plate.
        if (hit.location != Spot::None)
            problems.Add("hit.location", "a pitch not in play has no location (has " +
                                             Word(NameOf(hit.location)) + "): leave the key out");
        if (play.batter.runsTo != Base::None)
            problems.Add("batter.runsTo", "runs to " + Word(NameOf(play.batter.runsTo)) +
                                              " on a pitch not in play: leave the key out");
        // The rules below ask for a location and a base for the batter, which have just been
        // forbidden for this pitch, so going on would contradict the problems above.
        return;
    }
    // The batter is out by rule on an infield fly, so he must have no base to run to; on every
    // other ball in play he must have one.
    if (infieldFly && play.batter.runsTo != Base::None)
        problems.Add("batter.runsTo", "is out on the infield fly but runs to " +
                                          Word(NameOf(play.batter.runsTo)) + ": leave the key out");
    else if (!infieldFly && play.batter.runsTo == Base::None)
        problems.Add("batter.runsTo", "missing: the base the batter runs to on a ball in play");
    if (hit.location == Spot::None) {
        problems.Add("hit.location", "missing: the field spot where the ball is taken");
    } else {
        // The area is looked up only once the location is known not to be None. The kinds are then
        // tested one by one against it.
        const SpotArea area = PlaceOf(hit.location).area;
        const std::string spot = Word(NameOf(hit.location)) + " (" + Word(NameOf(area)) + ")";
        if (hit.kind == HitKind::Bunt && area != SpotArea::Bunt)
            problems.Add("hit.location", "a bunt taken at " + spot + ", not near the plate");
        // A fly ball in foul ground passes, as it can still be caught there for an out. A bunt
        // there is already refused above, because its area is not Bunt.
        if ((hit.kind == HitKind::GroundBall || hit.kind == HitKind::LineDrive) &&
            area == SpotArea::Foul)
            problems.Add("hit.location", "a " + Word(NameOf(hit.kind)) + " taken at " + spot +
                                             " makes no play: it is foul");
        if (hit.kind == HitKind::FlyBall && area == SpotArea::Bunt)
            problems.Add("hit.location", "a fly ball taken at " + spot + ", next to the plate");
        // The Bunt area counts as well as the Infield, so a pop-up close to the plate can be an
        // infield fly.
        if (infieldFly && area != SpotArea::Infield && area != SpotArea::Bunt)
            problems.Add("hit.location",
                         "an infield fly taken at " + spot + ", not in the infield");
    }
    // The rule applies only with first and second taken and fewer than two out.
    if (infieldFly) {
        // Reported against the kind of hit, since no single runner is at fault. This and the outs
        // check are separate, so both can be reported for one play.
        if (!play.RunnerOn(Base::First) || !play.RunnerOn(Base::Second))
            problems.Add("hit.kind", "an infield fly needs runners on first and second");
        if (play.outs >= 2)
            problems.Add("hit.kind", "an infield fly needs fewer than two out");
    }
}

// Inning 0 and runs of -1 mean "not stated", so a play that leaves the whole game state at those
// values, with no half, passes.
void CheckGame(Problems& problems, const PlayGameState& game) {
    // An inning comes with its half, and the score is both teams' or neither's.
    if (game.inning < 0)
        problems.Add("game.inning", std::to_string(game.inning) + " is below 0 (0: not stated)");
    // Uses <= 0, so a negative inning with a half draws a second problem here on top of the one
    // above.
    if (game.inning <= 0 && game.half != InningHalf::None)
        problems.Add("game.half",
                     Word(NameOf(game.half)) + " without an inning: leave the key out");
    if (game.inning > 0 && game.half == InningHalf::None)
        problems.Add("game.half", "missing: the half of inning " + std::to_string(game.inning) +
                                      " (Top or Bottom)");
    if (game.fieldingRuns < -1)
        problems.Add("game.fieldingRuns",
                     std::to_string(game.fieldingRuns) + " runs (-1: no score stated)");
    if (game.battingRuns < -1)
        problems.Add("game.battingRuns",
                     std::to_string(game.battingRuns) + " runs (-1: no score stated)");
    // True when exactly one side is -1, and the blame goes to the side without a score: fielding 3
    // and batting -1 is reported at "game.battingRuns". A score of 0 is a stated one.
    if ((game.fieldingRuns == -1) != (game.battingRuns == -1))
        problems.Add(game.fieldingRuns == -1 ? "game.fieldingRuns" : "game.battingRuns",
                     "the score names only one team's runs");
}

// Compares the outcomes with the options they belong to, then checks each outcome on its own. A
// wrong count does not end the check: the loop runs over the outcomes there are.
void CheckOutcomes(Problems& problems, const Play& play, int optionCount, int correctAnswerIndex) {
    const auto& outcomes = play.outcomes;
    if (static_cast<int>(outcomes.size()) != optionCount)
        problems.Add("outcomes", std::to_string(outcomes.size()) + " outcomes for " +
                                     std::to_string(optionCount) + " options");
    // Also catches the -1 that the one-argument ReadPlay passes when no outcome is marked right.
    if (correctAnswerIndex < 0 || correctAnswerIndex >= optionCount)
        problems.Add("outcomes", "the right answer " + std::to_string(correctAnswerIndex) +
                                     " is not an option (0.." + std::to_string(optionCount - 1) +
                                     ")");
    // With one out, an option can make up to 2 more outs (3 - 1), but only 1 on an infield fly (3
    // - 1 - 1).
    const bool infieldFly = play.hit.kind == HitKind::InfieldFly;
    // The batter's out on an infield fly is the rule's, not any option's.
    const int outsLeft = 3 - play.outs - (infieldFly ? 1 : 0);
    // Everyone on base and the batter can score, so two runners allow at most 3 runs.
    const int mostRuns = static_cast<int>(play.runners.size()) + 1;
    int correctCount = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const PlayOutcome& o = outcomes[i];
        // The mark and the index state the same fact, so they are compared both ways. If the right
        // answer is 1 but only outcome 2 is marked, both entries are reported, though the count of
        // marked ones is still 1.
        if (o.correct) {
            ++correctCount;
            if (static_cast<int>(i) != correctAnswerIndex)
                problems.Add(At("outcomes", i, "correct"),
                             "marked right, but the right answer is option " +
                                 std::to_string(correctAnswerIndex));
        } else if (static_cast<int>(i) == correctAnswerIndex) {
            problems.Add(At("outcomes", i, "correct"),
                         "is the right answer but is not marked right");
        }
        if (o.outsMade < 0 || o.outsMade > outsLeft)
            problems.Add(At("outcomes", i, "outsMade"),
                         std::to_string(o.outsMade) + " outs made with " +
                             std::to_string(play.outs) + " out already" +
                             (infieldFly ? " and the batter out on the infield fly" : ""));
        if (o.runsScored < 0 || o.runsScored > mostRuns)
            problems.Add(At("outcomes", i, "runsScored"),
                         std::to_string(o.runsScored) + " runs scored with " +
                             std::to_string(play.runners.size()) + " on base");

        const ActionRule rule = RuleOf(o.action);
        CheckTarget(problems, At("outcomes", i, "base"), "base", rule.base, o.base, o.action);
        CheckTarget(problems, At("outcomes", i, "fielder"), "fielder", rule.fielder, o.fielder,
                    o.action);
        CheckTarget(problems, At("outcomes", i, "runner"), "runner", rule.runner, o.runner,
                    o.action);
        // None is left out of the comparison because the player may be None too, and two missing
        // fielders are not the same man.
        if (o.fielder != Fielder::None && o.fielder == play.player)
            problems.Add(At("outcomes", i, "fielder"), "names the player himself (" +
                                                           Word(NameOf(play.player)) +
                                                           ") as the other fielder");
        // The cast needs Runner and Base to give first, second and third the same numbers. The
        // batter is excluded before it, as he starts on no base.
        if (o.runner != Runner::None && o.runner != Runner::Batter &&
            !play.RunnerOn(static_cast<Base>(static_cast<int>(o.runner))))
            problems.Add(At("outcomes", i, "runner"), "names the runner from " +
                                                          Word(NameOf(o.runner)) +
                                                          ", but nobody starts there");
    }
    // An empty list is left to the first two checks, one of which must fail for it: either the
    // count differs from the options, or there are 0 options and no index fits.
    if (correctCount != 1 && !outcomes.empty())
        problems.Add("outcomes", std::to_string(correctCount) +
                                     " outcomes are marked right; exactly one must be");
}

} // namespace

// The checks do not depend on each other's results, so each still runs when an earlier one has
// found something, even with outs out of range.
std::vector<PlayProblem> CheckPlay(const Play& play, int optionCount, int correctAnswerIndex) {
    Problems problems;
    if (play.player == Fielder::None)
        problems.Add("player", "missing: the fielder the question is asked of (one of " +
                                   Words<Fielder>() + ")");
    // Two is the most a play can start with, since the third out ends the half-inning.
    if (play.outs < 0 || play.outs > 2)
        problems.Add("outs", std::to_string(play.outs) + " is outside 0..2");
    CheckRunners(problems, play);
    CheckHit(problems, play);
    CheckGame(problems, play.game);
    CheckOutcomes(problems, play, optionCount, correctAnswerIndex);
    return problems.Take();
}

std::vector<PlayProblem> CheckPlay(const Play& play, int optionCount, int correctAnswerIndex,
                                   const std::vector<std::string>& refused) {
    std::vector<PlayProblem> problems = CheckPlay(play, optionCount, correctAnswerIndex);
    // Only an exact match hides a problem: refusing "runners[0]" does not hide one at
    // "runners[0].base".
    std::erase_if(problems, [&](const PlayProblem& p) {
        return std::find(refused.begin(), refused.end(), p.field) != refused.end();
    });
    return problems;
}

namespace {

/// Reads the text strictly; false (with the reason among the problems) when it is not a JSON
/// object at all.
bool ReadInto(const std::string& json, PlayReading& reading) {
    std::vector<engine::JsonProblem> found;
    try {
        engine::readJson(json, reading.play, {.source = "play", .problems = &found});
    } catch (const std::exception& e) {
        // The reader may have filled some fields before it threw, so the play is reset to give
        // callers a default one and not half of a read.
        reading.play = Play{};
        reading.problems.push_back({"", e.what()});
        return false;
    }
    for (auto& p : found)
        reading.problems.push_back({std::move(p.place), std::move(p.message)});
    // True even when the reader listed problems, so the checks still run on the fields that were
    // read.
    return true;
}

void Check(PlayReading& reading, int optionCount, int correctAnswerIndex) {
    // A copy of the names, taken before the loop below adds to reading.problems, so only the
    // reader's own complaints act as the filter.
    std::vector<std::string> refused;
    for (const auto& p : reading.problems)
        refused.push_back(p.field);
    for (auto& p : CheckPlay(reading.play, optionCount, correctAnswerIndex, refused))
        reading.problems.push_back(std::move(p));
}

} // namespace

// When the text could not be read, the checks are skipped; otherwise the default play would add a
// row of "missing" problems to the one real cause.
PlayReading ReadPlay(const std::string& json, int optionCount, int correctAnswerIndex) {
    PlayReading reading;
    if (ReadInto(json, reading))
        Check(reading, optionCount, correctAnswerIndex);
    return reading;
}

PlayReading ReadPlay(const std::string& json) {
    PlayReading reading;
    if (!ReadInto(json, reading))
        return reading;
    const auto& outcomes = reading.play.outcomes;
    const auto right = std::find_if(outcomes.begin(), outcomes.end(),
                                    [](const PlayOutcome& o) { return o.correct; });
    // The position of the first marked outcome, or -1 for none, which CheckOutcomes refuses as not
    // an option.
    const int correctAnswerIndex =
        right == outcomes.end() ? -1 : static_cast<int>(right - outcomes.begin());
    // The count check cannot fail here, but the marks are still tested: with outcomes 1 and 2 of
    // three marked, the index is 1, outcome 2 is reported, and so is the total of two.
    Check(reading, static_cast<int>(outcomes.size()), correctAnswerIndex);
    return reading;
}

} // namespace Games::Pennantia::Plays
