// How an outcome is read against its situation (who is out, in what order, who scores), and
// the outcomes the content check refuses because they contradict the situation.
#include "game/quiz/play_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Games::Pennantia;
using Data::PlayDescription;
using Data::PlayOutcome;
using PlayRules::Resolve;

// Builds a play from the parts that matter to resolving it and leaves the rest at defaults.
// Nothing is validated, so a test may pass no outcomes at all, as the force test does.
PlayDescription Play(std::string player, int outs, std::vector<Data::PlayRunner> runners,
                     Data::PlayHit hit, std::vector<PlayOutcome> outcomes) {
    PlayDescription p;
    p.player = std::move(player);
    p.outs = outs;
    p.runners = std::move(runners);
    p.hit = std::move(hit);
    p.outcomes = std::move(outcomes);
    // The batter runs to First by default, which does not fit these two kinds. The test reads
    // p.hit because the parameter has already been moved from.
    if (p.hit.kind == "NotInPlay" || p.hit.kind == "InfieldFly")
        p.batter.runsTo = "";
    return p;
}

// Puts the outs and runs before the runner, who is rarely needed, and reorders them into the
// struct's own order. The correct flag is fixed at false, as these tests look at what happens
// rather than which answer is right.
PlayOutcome Outcome(std::string action, std::string base, std::string fielder, int outs, int runs,
                    std::string runner = "") {
    return {std::move(action),
            std::move(base),
            std::move(fielder),
            std::move(runner),
            false,
            outs,
            runs};
}

// Runners who go on contact to the next base, the ordinary case. Tests that need another start or
// a longer run write their own.
const Data::PlayRunner kOnFirst{"First", "Average", "OnContact", "Second"};
const Data::PlayRunner kOnSecond{"Second", "Average", "OnContact", "Third"};
const Data::PlayRunner kOnThird{"Third", "Average", "OnContact", "Home"};

// Returns false for an empty list, so a case that expects words fails when nothing was found.
bool Mentions(const std::vector<std::string>& lines, const std::string& fragment) {
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos)
            return true;
    return false;
}

// ForcedTo takes 0 for the batter or a runner's starting base, and returns the base he must reach,
// 0 meaning no force. The chain starts at the batter: he pushes the runner on first to 2, and it
// stops at the empty second base.
TEST(PlayRules, ForcesFollowTheRunnersBehind) {
    const auto p = Play("Shortstop", 0, {kOnFirst, kOnThird},
                        {"GroundBall", "ShortstopArea", "Routine", "Shortstop"}, {});
    EXPECT_EQ(PlayRules::ForcedTo(p, 0), 1);
    EXPECT_EQ(PlayRules::ForcedTo(p, 1), 2);
    EXPECT_EQ(PlayRules::ForcedTo(p, 3), 0) << "second is open, so third is not forced home";
    // The runners stay the same in both copies; changing the hit alone is enough to remove the
    // force on the runner from first.
    auto steal = p;
    steal.hit = {"NotInPlay", "", "", "Catcher"};
    EXPECT_EQ(PlayRules::ForcedTo(steal, 1), 0) << "no force without a ball in play";
    auto fly = p;
    fly.hit.kind = "InfieldFly";
    EXPECT_EQ(PlayRules::ForcedTo(fly, 1), 0) << "the infield fly takes the forces away";
}

// One throw to second with two outs stated has to be spread over two men. The out at the named
// base comes first, and the batter at first completes the pair.
TEST(PlayRules, ADoublePlayPutsOutTheLeadRunnerThenTheBatter) {
    const auto p =
        Play("Shortstop", 0, {kOnFirst}, {"GroundBall", "ShortstopArea", "Routine", "Shortstop"},
             {Outcome("Throw", "Second", "SecondBaseman", 2, 0)});
    const auto r = Resolve(p, p.outcomes[0]);
    // The entries are indexed below, so the test has to stop here if the count is wrong.
    ASSERT_EQ(r.outs.size(), 2u);
    EXPECT_EQ(r.outs[0].who, 1);
    EXPECT_EQ(r.outs[0].base, 2);
    EXPECT_TRUE(r.outs[0].force);
    EXPECT_EQ(r.outs[1].who, 0);
    EXPECT_EQ(r.outs[1].base, 1);
    EXPECT_FALSE(r.caught);
    EXPECT_TRUE(r.scorers.empty());
}

// The two stated outs include the catch, so the throw accounts for one. The runner left with the
// pitch and has to get back, so he is out at base 1, where he started, and not at base 2, where he
// was heading.
TEST(PlayRules, ACatchPutsOutTheBatterAndCanDoubleOffARunner) {
    const auto p = Play("Shortstop", 0, {{"First", "Average", "WithPitch", "Second"}},
                        {"LineDrive", "HoleThirdShort", "Hard", "Shortstop"},
                        {Outcome("Throw", "First", "FirstBaseman", 2, 0)});
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_TRUE(r.caught);
    ASSERT_EQ(r.outs.size(), 2u);
    EXPECT_TRUE(r.outs[0].onCatch);
    EXPECT_EQ(r.outs[0].who, 0);
    EXPECT_EQ(r.outs[1].who, 1) << "doubled off first";
    EXPECT_EQ(r.outs[1].base, 1);
}

// The throw to first takes the batter, and the run then goes to the man furthest along who is not
// out. The runner from first is neither out nor a scorer.
TEST(PlayRules, RunsGoToTheLeadRunnersWhoAreNotOut) {
    const auto p = Play("SecondBaseman", 0, {kOnFirst, kOnThird},
                        {"GroundBall", "SecondBaseArea", "Routine", "SecondBaseman"},
                        {Outcome("Throw", "First", "FirstBaseman", 1, 1)});
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_EQ(r.outs.size(), 1u);
    EXPECT_EQ(r.outs[0].who, 0);
    ASSERT_EQ(r.scorers.size(), 1u);
    EXPECT_EQ(r.scorers[0], 3);
    // Zero in both means that each out and run the outcome states was matched to a man on the
    // play.
    EXPECT_EQ(r.missingOuts, 0);
    EXPECT_EQ(r.missingRuns, 0);
}

TEST(PlayRules, ACutOffThatLetsTheLeadRunScoreGetsTheTrailingBatterWhereHeHeads) {
    // A single to left: the runner from second scores on the throw home, the batter tries for
    // second behind it. One out and one run: the batter at second, not the runner at home (and
    // not the batter at first, which he passed long before any throw).
    auto p = Play("ThirdBaseman", 1, {{"Second", "Fast", "OnContact", "Home"}},
                  {"LineDrive", "LeftField", "Routine", "LeftFielder"},
                  {Outcome("CutOff", "Home", "LeftFielder", 1, 1)});
    // Set after Play, which leaves the batter heading for First on a ball in play. This is what
    // makes base 2 the place of his out.
    p.batter.runsTo = "Second";
    const auto r = Resolve(p, p.outcomes[0]);
    ASSERT_EQ(r.outs.size(), 1u);
    EXPECT_EQ(r.outs[0].who, 0);
    EXPECT_EQ(r.outs[0].base, 2);
    ASSERT_EQ(r.scorers.size(), 1u);
    // Scorers are identified by the base they started from, so this is the runner from second.
    EXPECT_EQ(r.scorers[0], 2);
    EXPECT_EQ(r.missingOuts + r.missingRuns, 0);
}

// A LetGo with a fielder named passes the catch to him, and the batter is out on it. With nobody
// named the ball drops, and its foul location makes it dead.
TEST(PlayRules, ABallLeftToATeammateIsHisCatch) {
    auto p =
        Play("FirstBaseman", 1, {kOnFirst}, {"PopUp", "FirstBaseFoul", "Routine", "FirstBaseman"},
             {Outcome("LetGo", "", "Catcher", 1, 0), Outcome("LetGo", "", "", 0, 0)});
    const auto toCatcher = Resolve(p, p.outcomes[0]);
    EXPECT_TRUE(toCatcher.ballLeft);
    EXPECT_EQ(toCatcher.takenBy, "Catcher");
    EXPECT_TRUE(toCatcher.caught);
    const auto alone = Resolve(p, p.outcomes[1]);
    EXPECT_FALSE(alone.caught);
    EXPECT_TRUE(alone.foul) << "a foul pop left alone is a dead ball";
}

// The batter's out is carried by a flag and is not listed in outs, which holds what the option
// itself made. That is why an outcome stating 0 outs agrees with a play in which the batter is
// out.
TEST(PlayRules, AnInfieldFlyOutIsTheRulesNotTheOptions) {
    const auto p = Play("Shortstop", 0, {kOnFirst, kOnSecond},
                        {"InfieldFly", "ShortstopGrass", "Routine", "Shortstop"},
                        {Outcome("Catch", "", "", 0, 0)});
    const auto r = Resolve(p, p.outcomes[0]);
    EXPECT_TRUE(r.batterOutByRule);
    EXPECT_TRUE(r.caught);
    EXPECT_TRUE(r.outs.empty());
    EXPECT_TRUE(PlayRules::Contradictions(p).empty());
}

// Contradictions looks at the whole play and returns sentences that begin with the outcome's index
// and action, so a case can expect either the full sentence or its ending.
TEST(PlayRules, ContradictionsAreFoundWithTheirOutcome) {
    struct Case {
        const char* name;
        PlayDescription play;
        const char* expected; // empty: none
    };
    // Shared by the rows in which the hit is not the point, so they differ in outs, runners and
    // outcomes.
    const Data::PlayHit groundToShort{"GroundBall", "ShortstopArea", "Routine", "Shortstop"};
    // Neighbouring rows show where a rule turns. With one out and men on first and third, two outs
    // end the inning either way. Thrown to second first, the last out is the batter's at first and
    // the run is refused; thrown to first first, the batter's out lifts the force, the last out is
    // a tag, and the run may stand.
    const Case cases[] = {
        {"a sound double play",
         Play("Shortstop", 1, {kOnFirst}, groundToShort,
              {Outcome("Throw", "Second", "SecondBaseman", 2, 0)}),
         ""},
        {"a step on a base nobody is forced to",
         Play("Shortstop", 0, {kOnSecond}, groundToShort,
              {Outcome("StepOnBase", "Third", "", 1, 0), Outcome("Hold", "", "", 0, 0)}),
         "outcome 0 (StepOnBase Third): steps on Third for an out, but no runner is forced there"},
        {"a force on a steal",
         Play("Shortstop", 0, {{"First", "Fast", "WithPitch", "Second"}},
              {"NotInPlay", "", "", "Shortstop"},
              {Outcome("StepOnBase", "Second", "", 1, 0), Outcome("Hold", "", "", 0, 0)}),
         "no runner is forced there"},
        {"outs beyond three",
         Play("Shortstop", 2, {kOnFirst}, groundToShort,
              {Outcome("Throw", "Second", "SecondBaseman", 2, 0)}),
         "beyond three"},
        {"a run on an inning-ending double play",
         Play("Shortstop", 1, {kOnFirst, kOnThird}, groundToShort,
              {Outcome("Throw", "Second", "SecondBaseman", 2, 1)}),
         "the third out is the batter's, so no run counts"},
        {"a run before a third out made by a tag (first, then second: the force is gone)",
         Play("Shortstop", 1, {kOnFirst, kOnThird}, groundToShort,
              {Outcome("Throw", "First", "FirstBaseman", 2, 1)}),
         ""},
        {"a run on a third-out force",
         Play("Shortstop", 2, {kOnFirst, kOnThird}, groundToShort,
              {Outcome("Throw", "Second", "SecondBaseman", 1, 1)}),
         "the third out is a force out"},
        {"a throw for an out to a base nobody heads for",
         Play("Shortstop", 0, {}, groundToShort,
              {Outcome("Throw", "Home", "Catcher", 1, 0), Outcome("Hold", "", "", 0, 0)}),
         "throws to Home for an out, but no runner is on, forced to or heading for it"},
        {"an out that every option makes",
         Play("SecondBaseman", 1, {{"First", "Average", "WithPitch", "Second"}},
              {"NotInPlay", "", "", "Catcher"},
              {Outcome("StepOnBase", "Second", "", 1, 0), Outcome("Cover", "First", "", 1, 0)}),
         ""},
        {"more outs than men on the play",
         Play("Shortstop", 0, {}, groundToShort, {Outcome("Throw", "First", "FirstBaseman", 2, 0)}),
         "only 1 of the batter and runners can be put out"},
        {"more runs than runners",
         Play("Shortstop", 0, {kOnThird}, groundToShort,
              {Outcome("Throw", "First", "FirstBaseman", 1, 2)}),
         "only 1 of the batter and runners are left to score"},
    };
    // The rows share one test and use EXPECT, so a failing row does not hide those after it; its
    // name in the message tells them apart.
    for (const auto& c : cases) {
        // The first sentence found is quoted in the messages after checking that there is one,
        // since the list may be empty in either branch.
        const auto found = PlayRules::Contradictions(c.play);
        if (std::string(c.expected).empty())
            EXPECT_TRUE(found.empty()) << c.name << ": " << (found.empty() ? "" : found[0]);
        else
            EXPECT_TRUE(Mentions(found, c.expected))
                << c.name << ": " << (found.empty() ? "nothing found" : found[0]);
    }
}

} // namespace
