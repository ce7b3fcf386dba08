// How an outcome is read against its situation (who is out, in what order, who scores), and
// the outcomes the content check refuses because they contradict the situation.
#include "game/quiz/play_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Games::Pennantia;
using namespace Games::Pennantia::Plays;
using PlayRules::Resolve;

// Builds a play with just the fields these tests vary. The batter's destination is derived from
// the hit, so a test that needs another one sets it afterwards.
Play Situation(Fielder player, int outs, std::vector<PlayRunner> runners, PlayHit hit,
               std::vector<PlayOutcome> outcomes) {
    Play p;
    p.player = player;
    p.outs = outs;
    p.runners = std::move(runners);
    p.hit = hit;
    p.outcomes = std::move(outcomes);
    // The batter stays put when no ball is in play or on an infield fly; otherwise he runs to
    // first.
    p.batter.runsTo = p.hit.kind == HitKind::NotInPlay || p.hit.kind == HitKind::InfieldFly
                          ? Base::None
                          : Base::First;
    return p;
}

// The values are matched to the fields by position, so the order here must follow the struct. The
// outs and runs are those the outcome adds, not totals: two outs in a situation with one out end
// the inning.
PlayOutcome Outcome(Action action, Base base, Fielder fielder, int outs, int runs,
                    Runner runner = Runner::None) {
    return {action, base, fielder, runner, false, outs, runs};
}

// Three ordinary runners, each going on contact to the next base. Tests that need a steal, a
// faster runner or a longer run write their own.
const PlayRunner kOnFirst{Base::First, Speed::Average, RunnerStart::OnContact, Base::Second};
const PlayRunner kOnSecond{Base::Second, Speed::Average, RunnerStart::OnContact, Base::Third};
const PlayRunner kOnThird{Base::Third, Speed::Average, RunnerStart::OnContact, Base::Home};

// Looks for a fragment in any of the lines, so the cases can quote the telling part of a message
// instead of its full wording.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

TEST(PlayRules, ForcesFollowTheRunnersBehind) {
    const auto p = Situation(
        Fielder::Shortstop, 0, {kOnFirst, kOnThird},
        {HitKind::GroundBall, Spot::ShortstopArea, HitStrength::Routine, Fielder::Shortstop}, {});
    // The second argument says who: 0 is the batter, 1 to 3 the runner who started on that base.
    // The result is the base he is forced to, or 0 for none. With first occupied, the batter
    // pushes that runner on to second.
    EXPECT_EQ(PlayRules::ForcedTo(p, 0), 1);
    EXPECT_EQ(PlayRules::ForcedTo(p, 1), 2);
    EXPECT_EQ(PlayRules::ForcedTo(p, 3), 0) << "second is open, so third is not forced home";
    // Each variant is a copy with the same runners and a different hit, so a changed answer can
    // come from the hit alone.
    auto steal = p;
    steal.hit = {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::Catcher};
    EXPECT_EQ(PlayRules::ForcedTo(steal, 1), 0) << "no force without a ball in play";
    auto fly = p;
    fly.hit.kind = HitKind::InfieldFly;
    EXPECT_EQ(PlayRules::ForcedTo(fly, 1), 0) << "the infield fly takes the forces away";
}

TEST(PlayRules, ADoublePlayPutsOutTheLeadRunnerThenTheBatter) {
    const auto p = Situation(
        Fielder::Shortstop, 0, {kOnFirst},
        {HitKind::GroundBall, Spot::ShortstopArea, HitStrength::Routine, Fielder::Shortstop},
        {Outcome(Action::Throw, Base::Second, Fielder::SecondBaseman, 2, 0)});
    // The outcome names one throw, to second, but claims two outs. The first is the force on the
    // runner from first, and the second has to be found: the batter at first. The order of the
    // list is the order in which the outs are made.
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_EQ(r.outs.size(), 2u);
    EXPECT_EQ(r.outs[0].who, 1);
    EXPECT_EQ(r.outs[0].base, 2);
    EXPECT_TRUE(r.outs[0].force);
    EXPECT_EQ(r.outs[1].who, 0);
    EXPECT_EQ(r.outs[1].base, 1);
    EXPECT_FALSE(r.caught);
    EXPECT_TRUE(r.scorers.empty());
}

TEST(PlayRules, ACatchPutsOutTheBatterAndCanDoubleOffARunner) {
    // The runner leaves with the pitch, so he is off first when the liner is caught. The throw
    // behind him gets him at the base he left, which is why his out is at 1 and not at 2, where he
    // was heading.
    const auto p =
        Situation(Fielder::Shortstop, 0,
                  {{Base::First, Speed::Average, RunnerStart::WithPitch, Base::Second}},
                  {HitKind::LineDrive, Spot::HoleThirdShort, HitStrength::Hard, Fielder::Shortstop},
                  {Outcome(Action::Throw, Base::First, Fielder::FirstBaseman, 2, 0)});
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_TRUE(r.caught);
    ASSERT_EQ(r.outs.size(), 2u);
    // The batter's out comes first because the catch precedes the throw.
    EXPECT_TRUE(r.outs[0].onCatch);
    EXPECT_EQ(r.outs[0].who, 0);
    EXPECT_EQ(r.outs[1].who, 1) << "doubled off first";
    EXPECT_EQ(r.outs[1].base, 1);
}

TEST(PlayRules, RunsGoToTheLeadRunnersWhoAreNotOut) {
    // One out and one run to share among three men. The throw to first takes the batter, and the
    // run goes to the runner from third, as he is ahead of the one from first.
    const auto p = Situation(
        Fielder::SecondBaseman, 0, {kOnFirst, kOnThird},
        {HitKind::GroundBall, Spot::SecondBaseArea, HitStrength::Routine, Fielder::SecondBaseman},
        {Outcome(Action::Throw, Base::First, Fielder::FirstBaseman, 1, 1)});
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_EQ(r.outs.size(), 1u);
    EXPECT_EQ(r.outs[0].who, 0);
    ASSERT_EQ(r.scorers.size(), 1u);
    EXPECT_EQ(r.scorers[0], 3);
    // These count the outs and runs the outcome claims but nobody could be found for; zero means
    // that the claim is fully explained.
    EXPECT_EQ(r.missingOuts, 0);
    EXPECT_EQ(r.missingRuns, 0);
}

TEST(PlayRules, ACutOffThatLetsTheLeadRunScoreGetsTheTrailingBatterWhereHeHeads) {
    // A single to left: the runner from second scores on the throw home, the batter tries for
    // second behind it. One out and one run: the batter at second, not the runner at home (and
    // not the batter at first, which he passed long before any throw).
    auto p = Situation(
        Fielder::ThirdBaseman, 1, {{Base::Second, Speed::Fast, RunnerStart::OnContact, Base::Home}},
        {HitKind::LineDrive, Spot::LeftField, HitStrength::Routine, Fielder::LeftFielder},
        {Outcome(Action::CutOff, Base::Home, Fielder::LeftFielder, 1, 1)});
    // Replaces the first base that Situation filled in, as this batter is trying for a double.
    p.batter.runsTo = Base::Second;
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_EQ(r.outs.size(), 1u);
    EXPECT_EQ(r.outs[0].who, 0);
    EXPECT_EQ(r.outs[0].base, 2);
    ASSERT_EQ(r.scorers.size(), 1u);
    EXPECT_EQ(r.scorers[0], 2);
    EXPECT_EQ(r.missingOuts + r.missingRuns, 0);
}

TEST(PlayRules, ABallLeftToATeammateIsHisCatch) {
    // Two ways of leaving the same foul pop: with the catcher named to take it and one out, or
    // with nobody named and no out.
    auto p = Situation(
        Fielder::FirstBaseman, 1, {kOnFirst},
        {HitKind::PopUp, Spot::FirstBaseFoul, HitStrength::Routine, Fielder::FirstBaseman},
        {Outcome(Action::LetGo, Base::None, Fielder::Catcher, 1, 0),
         Outcome(Action::LetGo, Base::None, Fielder::None, 0, 0)});
    // The ball counts as left by the player and still as caught, since takenBy names the teammate
    // who makes the catch.
    const auto toCatcher = Resolve(p, p.outcomes[0]);
    EXPECT_TRUE(toCatcher.ballLeft);
    EXPECT_EQ(toCatcher.takenBy, Fielder::Catcher);
    EXPECT_TRUE(toCatcher.caught);
    const auto alone = Resolve(p, p.outcomes[1]);
    EXPECT_FALSE(alone.caught);
    EXPECT_TRUE(alone.foul) << "a foul pop left alone is a dead ball";
}

TEST(PlayRules, AnInfieldFlyOutIsTheRulesNotTheOptions) {
    // The outcome claims no outs although the batter is out. That out comes from the rule
    // whichever option is chosen, so it is reported in batterOutByRule and kept off the list of
    // outs.
    const auto p = Situation(
        Fielder::Shortstop, 0, {kOnFirst, kOnSecond},
        {HitKind::InfieldFly, Spot::ShortstopGrass, HitStrength::Routine, Fielder::Shortstop},
        {Outcome(Action::Catch, Base::None, Fielder::None, 0, 0)});
    const auto r = Resolve(p, p.outcomes[0]);
    EXPECT_TRUE(r.batterOutByRule);
    EXPECT_TRUE(r.caught);
    EXPECT_TRUE(r.outs.empty());
    // Claiming zero outs must not be reported as a contradiction either.
    EXPECT_TRUE(PlayRules::Contradictions(p).empty());
}

// Each case is one situation with the message expected from it. Sound plays are mixed in, so a
// check that refused too much would fail as well.
TEST(PlayRules, ContradictionsAreFoundWithTheirOutcome) {
    struct Case {
        const char* name;
        Play play;
        const char* expected; // empty: none
    };
    // An ordinary grounder to the shortstop, shared by the cases where the runners, the outs and
    // the claims make the difference.
    const PlayHit groundToShort{HitKind::GroundBall, Spot::ShortstopArea, HitStrength::Routine,
                                Fielder::Shortstop};
    // The added outs count on top of those already made: 2 + 2 makes four and is refused, while 1
    // + 2 ends the inning. Whether a run then counts depends on the third out. Second then first
    // ends with the batter's out, so no run; first then second removes the force, so the last out
    // is a tag and the run stands. Stepping on second during a steal is refused beside a Hold
    // worth no outs, but accepted where both options make one out.
    const Case cases[] = {
        {"a sound double play",
         Situation(Fielder::Shortstop, 1, {kOnFirst}, groundToShort,
                   {Outcome(Action::Throw, Base::Second, Fielder::SecondBaseman, 2, 0)}),
         ""},
        {"a step on a base nobody is forced to",
         Situation(Fielder::Shortstop, 0, {kOnSecond}, groundToShort,
                   {Outcome(Action::StepOnBase, Base::Third, Fielder::None, 1, 0),
                    Outcome(Action::Hold, Base::None, Fielder::None, 0, 0)}),
         "outcome 0 (StepOnBase Third): steps on Third for an out, but no runner is forced there"},
        {"a force on a steal",
         Situation(Fielder::Shortstop, 0,
                   {{Base::First, Speed::Fast, RunnerStart::WithPitch, Base::Second}},
                   {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::Shortstop},
                   {Outcome(Action::StepOnBase, Base::Second, Fielder::None, 1, 0),
                    Outcome(Action::Hold, Base::None, Fielder::None, 0, 0)}),
         "no runner is forced there"},
        {"outs beyond three",
         Situation(Fielder::Shortstop, 2, {kOnFirst}, groundToShort,
                   {Outcome(Action::Throw, Base::Second, Fielder::SecondBaseman, 2, 0)}),
         "beyond three"},
        {"a run on an inning-ending double play",
         Situation(Fielder::Shortstop, 1, {kOnFirst, kOnThird}, groundToShort,
                   {Outcome(Action::Throw, Base::Second, Fielder::SecondBaseman, 2, 1)}),
         "the third out is the batter's, so no run counts"},
        {"a run before a third out made by a tag (first, then second: the force is gone)",
         Situation(Fielder::Shortstop, 1, {kOnFirst, kOnThird}, groundToShort,
                   {Outcome(Action::Throw, Base::First, Fielder::FirstBaseman, 2, 1)}),
         ""},
        {"a run on a third-out force",
         Situation(Fielder::Shortstop, 2, {kOnFirst, kOnThird}, groundToShort,
                   {Outcome(Action::Throw, Base::Second, Fielder::SecondBaseman, 1, 1)}),
         "the third out is a force out"},
        {"a throw for an out to a base nobody heads for",
         Situation(Fielder::Shortstop, 0, {}, groundToShort,
                   {Outcome(Action::Throw, Base::Home, Fielder::Catcher, 1, 0),
                    Outcome(Action::Hold, Base::None, Fielder::None, 0, 0)}),
         "throws to Home for an out, but no runner is on, forced to or heading for it"},
        {"an out that every option makes",
         Situation(Fielder::SecondBaseman, 1,
                   {{Base::First, Speed::Average, RunnerStart::WithPitch, Base::Second}},
                   {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::Catcher},
                   {Outcome(Action::StepOnBase, Base::Second, Fielder::None, 1, 0),
                    Outcome(Action::Cover, Base::First, Fielder::None, 1, 0)}),
         ""},
        {"more outs than men on the play",
         Situation(Fielder::Shortstop, 0, {}, groundToShort,
                   {Outcome(Action::Throw, Base::First, Fielder::FirstBaseman, 2, 0)}),
         "only 1 of the batter and runners can be put out"},
        {"more runs than runners",
         Situation(Fielder::Shortstop, 0, {kOnThird}, groundToShort,
                   {Outcome(Action::Throw, Base::First, Fielder::FirstBaseman, 1, 2)}),
         "only 1 of the batter and runners are left to score"},
    };
    for (const auto& c : cases) {
        const auto found = PlayRules::Contradictions(c.play);
        // An empty expectation asks for no contradiction at all. Otherwise it is enough that one
        // line holds the fragment, and further lines are allowed. The conversion to std::string
        // compares the text and not the pointer.
        if (std::string(c.expected).empty())
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0]);
        else
            EXPECT_TRUE(Mentions(found, c.expected))
                << c.name << ": " << (found.empty() ? "nothing found" : found[0]);
    }
}

} // namespace
