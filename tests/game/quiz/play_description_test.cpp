/*
 * Checks the rules a play must satisfy before it can be drawn as a quiz question, and checks that
 * it survives being written to JSON and read back. Most tests start from one sound play built
 * afresh, change a few fields, call Validate with the number of options and the index of the right
 * one, and then search the returned sentences for a fragment. Because each test edits its own
 * copy, no state passes between them and their order does not matter. The table of broken plays
 * holds the refusals, while separate tests cover plays that look unusual but must be accepted. The
 * last test checks the table of field spots that hit locations are named from.
 */
#include "game/quiz/play_description.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace {

using namespace Games::Pennantia::Data;

/// A sound play: runner on first, one out, ground ball to short; three options, the middle one
/// (the throw to second) right.
PlayDescription DoublePlayBall() {
    // The batter is left at his defaults, which have him running to First. Cases in which he must
    // stay put therefore clear batter.runsTo themselves, and some cases rely on the default to
    // provoke a problem.
    PlayDescription play;
    play.player = "Shortstop";
    play.outs = 1;
    // Braced values follow declaration order: base, speed, start, runsTo. The base doubles as the
    // runner's identity, which is why a Tag names its runner by the base he started from.
    play.runners = {{"First", "Average", "OnContact", "Second"}};
    play.hit = {"GroundBall", "ShortstopArea", "Routine", "Shortstop"};
    play.infield = "DoublePlay";
    // The order here is action, base, fielder, runner, correct, outsMade, runsScored. The middle
    // outcome makes two outs with one already out, 1 + 2 = 3, so the play sits exactly at the
    // limit and one more out breaks it.
    play.outcomes = {
        {"Throw", "First", "FirstBaseman", "", false, 1, 0},
        {"Throw", "Second", "SecondBaseman", "", true, 2, 0},
        {"Tag", "", "", "First", false, 0, 0},
    };
    return play;
}

// These two must keep agreeing with DoublePlayBall: kOptions is the length of its outcomes, and
// kRight is the zero-based index of the outcome marked correct.
constexpr int kOptions = 3;
constexpr int kRight = 1;

// A substring search over all the problems: a broken play may raise others as well, and the text
// around the fragment may change, without failing the test.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const auto& p : problems)
        if (p.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Used for failure messages, so that a failing case shows what Validate did report.
std::string Listed(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& p : problems)
        text += "  " + p + "\n";
    return text;
}

// The other tests lean on this one: if the base play had a problem of its own, a case could find
// its fragment without its edit having caused it.
TEST(PlayDescription, ASoundPlayHasNoProblems) {
    const auto problems = DoublePlayBall().Validate(kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// One row of the table: an edit to the sound play and the words it must provoke.
struct BrokenPlay {
    const char* what;
    // Edits the play in place. The rows hold lambdas without captures, so they depend on nothing
    // but the play handed to them.
    std::function<void(PlayDescription&)> breakIt;
    const char* expected; ///< a fragment of the problem reported
};

class PlayDescriptionProblems : public ::testing::TestWithParam<BrokenPlay> {};

// Builds the play anew for each row, so an edit cannot leak into the next. It asks that the
// expected problem is present, not that it is the sole one.
TEST_P(PlayDescriptionProblems, AreReportedInWords) {
    PlayDescription play = DoublePlayBall();
    GetParam().breakIt(play);
    const auto problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(Mentions(problems, GetParam().expected))
        << GetParam().what << ": expected '" << GetParam().expected << "' among\n"
        << Listed(problems);
}

// A row should break one rule and keep the rest of the play as sound as it can, so that a failure
// points at that rule. Where the rule concerns a combination, the row edits several fields
// together.
const BrokenPlay kBrokenPlays[] = {
    {"a base that does not exist", [](PlayDescription& p) { p.runners[0].base = "Fourth"; },
     "base 'Fourth' is not one of"},
    {"a runner said to start at home", [](PlayDescription& p) { p.runners[0].base = "Home"; },
     "base 'Home' is not one of"},
    {"two runners on one base",
     [](PlayDescription& p) {
         // The newcomer is valid in every field taken alone; what is wrong is that First is
         // already taken by the base play's runner.
         p.runners.push_back({"First", "Fast", "OnContact", "Second"});
     },
     "a second runner on First"},
    {"three outs", [](PlayDescription& p) { p.outs = 3; }, "outs: 3 is outside 0..2"},
    {"negative outs", [](PlayDescription& p) { p.outs = -1; }, "outs: -1 is outside 0..2"},
    {"an unknown player", [](PlayDescription& p) { p.player = "Rover"; },
     "fielder 'Rover' is not one of"},
    {"no player", [](PlayDescription& p) { p.player.clear(); }, "player: no fielder"},
    {"an unknown fielder taking the ball", [](PlayDescription& p) { p.hit.fielder = "Umpire"; },
     "fielder 'Umpire'"},
    {"an unknown runner speed", [](PlayDescription& p) { p.runners[0].speed = "Blazing"; },
     "speed 'Blazing'"},
    {"a runner running backwards", [](PlayDescription& p) { p.runners[0].base = "Third"; },
     "runs from Third to Second"},
    {"a runner running nowhere", [](PlayDescription& p) { p.runners[0].runsTo.clear(); },
     "names no base to run to"},
    {"a runner who holds yet runs", [](PlayDescription& p) { p.runners[0].start = "Holds"; },
     "holds at First but runs to Second"},
    {"an unknown hit kind", [](PlayDescription& p) { p.hit.kind = "Grounder"; }, "kind 'Grounder'"},
    {"an unknown field spot", [](PlayDescription& p) { p.hit.location = "Bleachers"; },
     "location 'Bleachers' is not a field spot"},
    {"a bunt in the outfield",
     [](PlayDescription& p) {
         // Kind and location change together because the rule ties them: a bunt is refused for
         // where it is taken, not for being a bunt.
         p.hit.kind = "Bunt";
         p.hit.location = "CenterField";
     },
     "a bunt taken at CenterField"},
    {"a ground ball in foul ground", [](PlayDescription& p) { p.hit.location = "ThirdBaseFoul"; },
     "taken in foul ground"},
    {"a pitch not in play with a place",
     [](PlayDescription& p) {
         // The location stays at ShortstopArea and is the point of the case. The batter's run is
         // cleared because it would be a separate problem, tested in the next row.
         p.hit.kind = "NotInPlay";
         p.batter.runsTo.clear();
     },
     "a pitch not in play has no location"},
    {"a batter running on a pitch not in play",
     [](PlayDescription& p) {
         // The mirror of the row before: the location goes, and the batter keeps his default run
         // to First.
         p.hit.kind = "NotInPlay";
         p.hit.location.clear();
     },
     "runs to First on a pitch not in play"},
    {"an unknown infield alignment", [](PlayDescription& p) { p.infield = "Shift"; },
     "alignment 'Shift'"},
    {"an inning half without an inning", [](PlayDescription& p) { p.game.half = "Top"; },
     "half 'Top' without an inning"},
    {"an inning without its half", [](PlayDescription& p) { p.game.inning = 9; }, "no inning half"},
    {"one team's runs", [](PlayDescription& p) { p.game.fieldingRuns = 3; },
     "only one team's runs"},
    {"an outcome too few", [](PlayDescription& p) { p.outcomes.pop_back(); },
     "2 outcomes for 3 options"},
    {"an outcome too many", [](PlayDescription& p) { p.outcomes.push_back(p.outcomes[0]); },
     "4 outcomes for 3 options"},
    {"the right outcome at another option",
     [](PlayDescription& p) {
         // The mark moves from option 1 to option 0, so exactly one outcome is still marked right.
         // What is reported is the disagreement with kRight, not the number of marks.
         p.outcomes[1].correct = false;
         p.outcomes[0].correct = true;
     },
     "outcome 0: marked right, but the right answer is option 1"},
    {"the right answer not marked", [](PlayDescription& p) { p.outcomes[1].correct = false; },
     "outcome 1: is the right answer but is not marked right"},
    {"two right outcomes", [](PlayDescription& p) { p.outcomes[2].correct = true; },
     "2 outcomes are marked right"},
    {"an unknown action", [](PlayDescription& p) { p.outcomes[0].action = "Bobble"; },
     "action 'Bobble' is not one of"},
    {"a throw nobody takes", [](PlayDescription& p) { p.outcomes[0].fielder.clear(); },
     "a Throw needs a fielder"},
    {"a throw to nowhere", [](PlayDescription& p) { p.outcomes[0].base.clear(); },
     "a Throw needs a base"},
    {"a throw to a base that does not exist",
     [](PlayDescription& p) { p.outcomes[0].base = "Dugout"; }, "base 'Dugout' is not one of"},
    {"a tag of nobody", [](PlayDescription& p) { p.outcomes[2].runner.clear(); },
     "a Tag needs a runner"},
    {"a tag of a runner not on base", [](PlayDescription& p) { p.outcomes[2].runner = "Third"; },
     "nobody starts there"},
    {"a catch with a base",
     [](PlayDescription& p) { p.outcomes[2] = {"Catch", "Second", "", "", false, 0, 0}; },
     "a Catch takes no base"},
    {"a throw to the player himself",
     [](PlayDescription& p) { p.outcomes[0].fielder = "Shortstop"; }, "names the player himself"},
    {"more outs than the inning holds", [](PlayDescription& p) { p.outcomes[1].outsMade = 3; },
     "3 outs made with 1 out already"},
    {"more runs than runners", [](PlayDescription& p) { p.outcomes[1].runsScored = 3; },
     "3 runs scored with 1 on base"},
    {"a runner leaving early on a ground ball",
     [](PlayDescription& p) { p.runners[0].start = "LeftEarly"; },
     "left early, but a GroundBall is not a ball caught in the air"},
    {"a runner caught off base with nowhere ahead",
     [](PlayDescription& p) {
         // A runner with the start Caught counts as running, so he still needs a base ahead of him
         // even though he may be put out before reaching it.
         p.runners[0].start = "Caught";
         p.runners[0].runsTo.clear();
     },
     "runs (Caught) but names no base to run to"},
    {"an infield fly with only first taken",
     [](PlayDescription& p) {
         // First is occupied but second is not, so the kind does not fit the runners. Clearing the
         // batter's run keeps that second infield fly rule out of the way.
         p.hit.kind = "InfieldFly";
         p.batter.runsTo.clear();
     },
     "an infield fly needs runners on first and second"},
    {"an infield fly in the outfield",
     [](PlayDescription& p) {
         // With second filled as well, the runners and the one out fit an infield fly, which
         // leaves the outfield location as the thing refused.
         p.runners.push_back({"Second", "Average", "Holds", ""});
         p.hit.kind = "InfieldFly";
         p.hit.location = "LeftField";
         p.batter.runsTo.clear();
     },
     "an infield fly taken at LeftField (Outfield)"},
    {"an infield fly with two out",
     [](PlayDescription& p) {
         // The added runner meets the need for men on first and second, so the out count is what
         // fails. Two out also makes the base play's two-out option too many (2 + 2 = 4), which
         // the fragment search tolerates.
         p.runners.push_back({"Second", "Average", "Holds", ""});
         p.outs = 2;
         p.hit.kind = "InfieldFly";
         p.batter.runsTo.clear();
     },
     "an infield fly needs fewer than two out"},
    {"a batter running on an infield fly",
     [](PlayDescription& p) {
         // batter.runsTo is deliberately not cleared here: his default run to First is the
         // contradiction.
         p.runners.push_back({"Second", "Average", "Holds", ""});
         p.hit.kind = "InfieldFly";
     },
     "is out on the infield fly but runs to First"},
    {"a double play after the infield fly's out with one out",
     [](PlayDescription& p) {
         // The rule's own out counts towards the limit: one already out, the batter out by rule
         // and two more made give 4. The same outcome passes on the plain ground ball, where the
         // sum is 3.
         p.runners.push_back({"Second", "Average", "Holds", ""});
         p.hit.kind = "InfieldFly";
         p.batter.runsTo.clear();
     },
     "2 outs made with 1 out already and the batter out on the infield fly"},
    {"a ball let go with a base",
     [](PlayDescription& p) { p.outcomes[2] = {"LetGo", "First", "", "", false, 0, 0}; },
     "a LetGo takes no base"},
};

// Each row becomes a test of its own, numbered by its position, so adding a row to the array is
// all a new case needs.
INSTANTIATE_TEST_SUITE_P(Broken, PlayDescriptionProblems, ::testing::ValuesIn(kBrokenPlays));

// The play stays sound and the argument is wrong: with three options the valid indexes are 0 to 2,
// so 5 has to be reported rather than used to look up an outcome.
TEST(PlayDescription, TheRightAnswerOutsideTheOptionsIsReported) {
    const auto problems = DoublePlayBall().Validate(kOptions, 5);
    EXPECT_TRUE(Mentions(problems, "the right answer 5 is not an option (0..2)"))
        << Listed(problems);
}

// The three mistakes sit in different parts of the play (the situation, the hit and an outcome),
// so a check that returned at its first failure would miss at least two of them.
TEST(PlayDescription, EveryProblemIsReportedNotOnlyTheFirst) {
    PlayDescription play = DoublePlayBall();
    play.outs = 4;
    play.hit.kind = "Grounder";
    play.outcomes[0].action = "Bobble";
    const auto problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(Mentions(problems, "outs: 4")) << Listed(problems);
    EXPECT_TRUE(Mentions(problems, "'Grounder'")) << Listed(problems);
    EXPECT_TRUE(Mentions(problems, "'Bobble'")) << Listed(problems);
}

// Accepts what the table refuses in halves: with NotInPlay, both the location and the batter's run
// have to go. The base play's outcomes are kept, so their outs still count against one out.
TEST(PlayDescription, AStealNeedsNoBattedBall) {
    PlayDescription play = DoublePlayBall();
    play.runners[0].start = "WithPitch";
    play.hit = {"NotInPlay", "", "", "Catcher"};
    play.batter.runsTo.clear();
    const auto problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(PlayDescription, AnInfieldFlyPutsOutTheBatterByTheRule) {
    // Runners on first and second, one out: the batter is out on the pop-up, the runners hold,
    // and one more out is all an option can make.
    PlayDescription play = DoublePlayBall();
    // Holding runners name no base to run to; a runner who holds and also runs is refused in the
    // table.
    play.runners = {{"First", "Average", "Holds", ""}, {"Second", "Average", "Holds", ""}};
    play.hit = {"InfieldFly", "ShortstopGrass", "Routine", "Shortstop"};
    play.batter.runsTo.clear();
    // outsMade counts outs beyond the batter's own, so the right answer, the catch, states 0. The
    // tag states 1, which brings the total to 1 + 1 + 1 = 3, the most allowed.
    play.outcomes = {
        {"Throw", "First", "FirstBaseman", "", false, 0, 0},
        {"Catch", "", "", "", true, 0, 0},
        {"Tag", "", "", "Second", false, 1, 0},
    };
    const auto problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(PlayDescription, RundownsAppealsAndPriorityUseTheirOwnWords) {
    PlayDescription play = DoublePlayBall();
    // Caught and Delayed are starts that make sense with no batted ball, unlike LeftEarly, which
    // needs a ball caught in the air.
    play.runners = {{"First", "Average", "Caught", "Second"}, {"Third", "Fast", "Delayed", "Home"}};
    play.hit = {"NotInPlay", "", "", "FirstBaseman"};
    play.batter.runsTo.clear();
    // A LetGo may name the teammate who takes the ball; it is a base that the table refuses for
    // this action.
    play.outcomes[2] = {"LetGo", "", "Pitcher", "", false, 0, 0};
    auto problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);

    // Starts again from the sound play, so nothing set for the rundown carries over into the
    // appeal.
    play = DoublePlayBall();
    play.runners = {{"Third", "Average", "LeftEarly", "Home"}};
    play.hit = {"FlyBall", "LeftField", "Routine", "LeftFielder"};
    // The base play's tag names the runner from First, who is no longer on. Left alone, it would
    // be a tag where nobody starts.
    play.outcomes[2].runner = "Third";
    problems = play.Validate(kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// Comparing the two texts shows that reading loses nothing that was written. A field skipped by
// the writer would be missing from both texts, so some values are also compared with literals.
TEST(PlayDescription, RoundTripsThroughJsonWithEveryField) {
    PlayDescription play = DoublePlayBall();
    play.runners.push_back({"Third", "Fast", "TagUp", "Home"});
    play.batter = {"Slow", "Second"};
    play.game = {9, "Bottom", 3, 3};
    // Uses a nonzero runsScored and a named fielder, so that a value falling back to its default
    // on reading would show.
    play.outcomes[2] = {"BackUp", "Second", "Catcher", "", false, 0, 1};
    const std::string text = engine::writeJson(play);

    PlayDescription back;
    engine::readJson(text, back);
    EXPECT_EQ(engine::writeJson(back), text);
    EXPECT_EQ(back.runners.at(1).start, "TagUp");
    EXPECT_EQ(back.game.half, "Bottom");
    EXPECT_EQ(back.outcomes.at(2).fielder, "Catcher");
    EXPECT_EQ(back.outcomes.at(2).runsScored, 1);
    // Keys come out in declaration order.
    EXPECT_LT(text.find("\"player\""), text.find("\"outs\""));
    EXPECT_LT(text.find("\"game\""), text.find("\"outcomes\""));
}

TEST(PlayDescription, FieldSpotsAreNamedOnceWithKnownAreas) {
    const auto& spots = FieldSpots();
    // Without this, an empty table would pass the loop below without checking anything.
    ASSERT_FALSE(spots.empty());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& s = spots[i];
        EXPECT_TRUE(s.area == "Bunt" || s.area == "Infield" || s.area == "Outfield" ||
                    s.area == "Foul")
            << s.name;
        // Foul spots lie outside the lines, fair spots inside them.
        EXPECT_EQ(s.area == "Foul", s.angle < 0 || s.angle > 90) << s.name;
        // Compares each spot with those before it, which covers each pair once. Names have to be
        // unique because they are the lookup key.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(spots[j].name, s.name);
        // The lookup returns an optional, so the test must stop here on a miss before reading
        // through it. The distance then shows that the spot found is the same one.
        auto found = FindFieldSpot(s.name);
        ASSERT_TRUE(found.has_value()) << s.name;
        EXPECT_EQ(found->distance, s.distance);
    }
    EXPECT_FALSE(FindFieldSpot("Bleachers").has_value());
    EXPECT_FALSE(FindFieldSpot("").has_value());
}

} // namespace
