// A play read from the bank's JSON and held to the rules of its structure: every problem is
// reported with the field it is in, not only the first.
#include "game/plays/play_reader.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace {

using namespace Games::Pennantia::Plays;

/// A sound play: runner on first, one out, ground ball to short; three options, the middle one
/// (the throw to second) right.
const char* kDoublePlayBall = R"({
    "player": "Shortstop", "outs": 1,
    "runners": [{"base": "First", "speed": "Average", "start": "OnContact", "runsTo": "Second"}],
    "batter": {"speed": "Average", "runsTo": "First"},
    "hit": {"kind": "GroundBall", "location": "ShortstopArea", "strength": "Routine",
            "fielder": "Shortstop"},
    "infield": "DoublePlay",
    "game": {"inning": 0, "fieldingRuns": -1, "battingRuns": -1},
    "outcomes": [
        {"action": "Throw", "base": "First", "fielder": "FirstBaseman", "correct": false,
         "outsMade": 1, "runsScored": 0},
        {"action": "Throw", "base": "Second", "fielder": "SecondBaseman", "correct": true,
         "outsMade": 2, "runsScored": 0},
        {"action": "Tag", "runner": "First", "correct": false, "outsMade": 0, "runsScored": 0}
    ]})";

// These two describe the sound play above: it has three outcomes, and the one marked right stands
// second, which is index 1 counting from 0. The structure check compares them with the play, so a
// change to the outcomes in the text must be made here too.
constexpr int kOptions = 3;
constexpr int kRight = 1;

// Reads the text anew on each call and returns the play by value, so a test may change its copy
// without touching another test's. A function that returns a value cannot use ASSERT, so a failed
// reading is recorded and whatever was read is still returned.
Play DoublePlayBall() {
    PlayReading r = ReadPlay(kDoublePlayBall, kOptions, kRight);
    EXPECT_TRUE(r.ok());
    return r.play;
}

// Puts one problem on a line, for the failure messages. With no problems the text is empty.
std::string Listed(const std::vector<PlayProblem>& problems) {
    std::string text;
    for (const auto& p : problems)
        text += "  " + p.field + ": " + p.message + "\n";
    return text;
}

/// True when a problem in that field says the fragment.
bool Says(const std::vector<PlayProblem>& problems, const std::string& field,
          const std::string& fragment) {
    // The field must match exactly while the message need only contain the fragment, and both must
    // hold for the same problem. A right message at the wrong field does not count.
    for (const auto& p : problems)
        if (p.field == field && p.message.find(fragment) != std::string::npos)
            return true;
    return false;
}

// Covers the whole path from text to enum values, with the option count and the right answer
// given, and then once more without them.
TEST(PlayReader, ASoundPlayReadsIntoTypedWordsWithNoProblems) {
    const PlayReading r = ReadPlay(kDoublePlayBall, kOptions, kRight);
    EXPECT_TRUE(r.ok()) << Listed(r.problems);
    EXPECT_EQ(r.play.player, Fielder::Shortstop);
    EXPECT_EQ(r.play.hit.location, Spot::ShortstopArea);
    // The tag names a runner and has no "base" key in the text, so its base must come back as None
    // without a problem being reported.
    EXPECT_EQ(r.play.outcomes.at(2).runner, Runner::First);
    EXPECT_EQ(r.play.outcomes.at(2).base, Base::None);
    // Judged against its own outcomes, it is just as sound.
    EXPECT_TRUE(ReadPlay(kDoublePlayBall).ok());
}

// -- What the reader refuses: keys, words and types.

struct BrokenText {
    // Used twice: in failure messages and, through caseName, as the name of the test. GoogleTest
    // wants distinct names within a suite, so two cases must not share these words.
    const char* what;
    std::string from, to; ///< the sound play's text with `from` replaced by `to`
    // The path as the reader reports it, with list positions from 0, as in "outcomes[2].action".
    // It is empty when the text does not parse, since there is then no field to name.
    const char* field;
    // A fragment is enough; the reported message may say more.
    const char* expected;
};
// GoogleTest finds this by the type of its argument and prints a case by its words instead of its
// bytes.
void PrintTo(const BrokenText& c, std::ostream* os) {
    *os << c.what;
}

// Holds no state of its own; it exists to give the suite its name and its parameter.
class PlayReaderRefuses : public ::testing::TestWithParam<BrokenText> {};

// Breaks the text in one place and looks for the one expected problem. Other problems may be
// reported beside it: a misspelt "start", for example, also leaves the runner without that key.
TEST_P(PlayReaderRefuses, NamingTheField) {
    const BrokenText& c = GetParam();
    std::string text = kDoublePlayBall;
    // Finds the first match only, which decides the field a case must expect. The text "base":
    // "First" stands both in the runner and in the first outcome; the runner comes first, so that
    // case expects runners[0].base.
    const auto at = text.find(c.from);
    // Stops a case whose text no longer occurs in the sound play. Without it, replace would throw
    // on the position npos instead of saying which text was not found.
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    const PlayReading r = ReadPlay(text, kOptions, kRight);
    EXPECT_TRUE(Says(r.problems, c.field, c.expected))
        << c.what << ": expected " << c.field << ": '" << c.expected << "' among\n"
        << Listed(r.problems);
}

// In order: unknown keys, unknown words, values of the wrong type, and text that is not JSON. Each
// `from` must match the sound play to the letter, spaces included.
const BrokenText kBrokenTexts[] = {
    {"a misspelt key", R"("start": "OnContact")", R"("statr": "OnContact")", "runners[0].statr",
     "no field of this name (the fields here: base, speed, start, runsTo, lead)"},
    {"a key of another record", R"("infield": "DoublePlay")", R"("infeld": "DoublePlay")", "infeld",
     "no field of this name"},
    {"a base that does not exist", R"("base": "First")", R"("base": "Fourth")", "runners[0].base",
     "'Fourth' is not a Base (the words: First, Second, Third, Home)"},
    {"an unknown hit kind", R"("GroundBall")", R"("Grounder")", "hit.kind",
     "'Grounder' is not a HitKind"},
    {"an unknown field spot", R"("ShortstopArea")", R"("Bleachers")", "hit.location",
     "'Bleachers' is not a Spot"},
    {"an unknown action", R"("action": "Tag")", R"("action": "Bobble")", "outcomes[2].action",
     "'Bobble' is not an Action"},
    {"an empty word for none", R"("runner": "First")", R"("runner": "")", "outcomes[2].runner",
     "leave the key out"},
    {"outs as a text", R"("outs": 1)", R"("outs": "1")", "outs", "expected a whole number"},
    {"a flag as a number", R"("correct": true)", R"("correct": 1)", "outcomes[1].correct",
     "expected true or false"},
    {"a word as a number", R"("player": "Shortstop")", R"("player": 5)", "player",
     "expected a Fielder name, found 5"},
    {"a record as a list", R"("batter": {"speed": "Average", "runsTo": "First"})",
     R"("batter": ["Average"])", "batter", "expected an object"},
    {"not JSON at all", R"("outs": 1)", R"("outs": )", "", "not valid JSON"},
};

INSTANTIATE_TEST_SUITE_P(Broken, PlayReaderRefuses, ::testing::ValuesIn(kBrokenTexts),
                         [](const ::testing::TestParamInfo<BrokenText>& info) {
                             // Turns the words of the case into its test name, so a failing case
                             // can be picked out by name.
                             return testing_support::caseName(info.param.what);
                         });

// -- What the structure check refuses.

struct BrokenPlay {
    const char* what;
    // Changes a sound play in place. A std::function takes both the lambdas of the table and a
    // plain function such as MakeInfieldFly.
    std::function<void(Play&)> breakIt;
    const char* field;
    const char* expected; ///< a fragment of the problem reported
};
void PrintTo(const BrokenPlay& c, std::ostream* os) {
    *os << c.what;
}

// A separate fixture from the one for broken text, because a suite takes parameters of a single
// type.
class PlayStructureProblems : public ::testing::TestWithParam<BrokenPlay> {};

TEST_P(PlayStructureProblems, AreReportedWithTheirField) {
    // Every case starts from a fresh sound play, so what one case breaks cannot reach the next.
    Play play = DoublePlayBall();
    GetParam().breakIt(play);
    // Calls the check directly on the changed play, with no JSON between. The cases can therefore
    // set values such as Base::None straight into a field.
    const auto problems = CheckPlay(play, kOptions, kRight);
    EXPECT_TRUE(Says(problems, GetParam().field, GetParam().expected))
        << GetParam().what << ": expected " << GetParam().field << ": '" << GetParam().expected
        << "' among\n"
        << Listed(problems);
}

// A runner who holds has no base to run to, so RunnerStart::Holds goes with Base::None. Added to
// the sound play's runner on first, he gives the two runners an infield fly needs.
const PlayRunner kSecondHolds{Base::Second, Speed::Average, RunnerStart::Holds, Base::None};

// Clears the batter's base together with the kind, because a batter who is out on the infield fly
// may not run. It adds no runner: on the sound play alone it still breaks the rule of first and
// second, which one case below uses.
void MakeInfieldFly(Play& p) {
    p.hit.kind = HitKind::InfieldFly;
    p.batter.runsTo = Base::None;
}

// Most cases change a single field. Where a case changes more, the extra steps keep a different
// rule from being the one broken, or build the situation its rule applies to.
const BrokenPlay kBrokenPlays[] = {
    {"a runner said to start at home", [](Play& p) { p.runners[0].base = Base::Home; },
     "runners[0].base", "not at Home"},
    {"a runner with no base", [](Play& p) { p.runners[0].base = Base::None; }, "runners[0].base",
     "missing: the base he starts on"},
    {"two runners on one base",
     [](Play& p) {
         // The new runner is sound in himself and clashes only by his base. The problem is put on
         // the later of the two, runners[1], and its message points back to runners[0].
         p.runners.push_back({Base::First, Speed::Fast, RunnerStart::OnContact, Base::Second});
     },
     "runners[1].base", "a second runner on First (runners[0] is there)"},
    {"three outs", [](Play& p) { p.outs = 3; }, "outs", "3 is outside 0..2"},
    {"negative outs", [](Play& p) { p.outs = -1; }, "outs", "-1 is outside 0..2"},
    {"no player", [](Play& p) { p.player = Fielder::None; }, "player", "missing: the fielder"},
    {"nobody taking the ball", [](Play& p) { p.hit.fielder = Fielder::None; }, "hit.fielder",
     "missing: who takes the ball"},
    {"a runner running backwards", [](Play& p) { p.runners[0].base = Base::Third; },
     "runners[0].runsTo", "runs from Third to Second, which is not a base ahead of him"},
    {"a runner running nowhere", [](Play& p) { p.runners[0].runsTo = Base::None; },
     "runners[0].runsTo", "runs (OnContact) but names no base to run to"},
    {"a runner who holds yet runs", [](Play& p) { p.runners[0].start = RunnerStart::Holds; },
     "runners[0].runsTo", "holds at First but runs to Second"},
    {"a ball in play taken nowhere", [](Play& p) { p.hit.location = Spot::None; }, "hit.location",
     "missing: the field spot"},
    {"a batter running nowhere on a ball in play", [](Play& p) { p.batter.runsTo = Base::None; },
     "batter.runsTo", "missing: the base the batter runs to"},
    {"a bunt in the outfield",
     [](Play& p) {
         // The batter still runs to first, as he must on a bunt in play, so the place is what does
         // not fit the kind.
         p.hit.kind = HitKind::Bunt;
         p.hit.location = Spot::CenterField;
     },
     "hit.location", "a bunt taken at CenterField (Outfield)"},
    {"a ground ball in foul ground", [](Play& p) { p.hit.location = Spot::ThirdBaseFoul; },
     "hit.location", "it is foul"},
    {"a fly ball next to the plate",
     [](Play& p) {
         // The same place would suit a bunt; it is the pairing with a fly ball that is refused.
         p.hit.kind = HitKind::FlyBall;
         p.hit.location = Spot::InFrontOfPlate;
     },
     "hit.location", "a fly ball taken at InFrontOfPlate (Bunt), next to the plate"},
    {"a pitch not in play with a place",
     [](Play& p) {
         // The batter's base is cleared as well, so that the leftover ShortstopArea is what
         // contradicts the pitch.
         p.hit.kind = HitKind::NotInPlay;
         p.batter.runsTo = Base::None;
     },
     "hit.location", "a pitch not in play has no location (has ShortstopArea)"},
    {"a batter running on a pitch not in play",
     [](Play& p) {
         // The mirror of the case before: here the place is cleared and the batter's run to first
         // is left standing.
         p.hit.kind = HitKind::NotInPlay;
         p.hit.location = Spot::None;
     },
     "batter.runsTo", "runs to First on a pitch not in play"},
    {"an inning half without an inning", [](Play& p) { p.game.half = InningHalf::Top; },
     "game.half", "Top without an inning"},
    {"an inning without its half", [](Play& p) { p.game.inning = 9; }, "game.half",
     "missing: the half of inning 9"},
    {"a negative inning", [](Play& p) { p.game.inning = -2; }, "game.inning", "below 0"},
    {"one team's runs", [](Play& p) { p.game.fieldingRuns = 3; }, "game.battingRuns",
     "only one team's runs"},
    {"runs below none",
     [](Play& p) {
         // The order is inning, half, fielding runs, batting runs. Both teams get a number, so
         // this is not the case of one team's runs; -4 lies below the -1 that the sound play
         // carries.
         p.game = {0, InningHalf::None, -4, 2};
     },
     "game.fieldingRuns", "-4 runs"},
    {"an outcome too few", [](Play& p) { p.outcomes.pop_back(); }, "outcomes",
     "2 outcomes for 3 options"},
    {"an outcome too many", [](Play& p) { p.outcomes.push_back(p.outcomes[0]); }, "outcomes",
     "4 outcomes for 3 options"},
    {"the right outcome at another option",
     [](Play& p) {
         // Moves the mark from outcome 1 to outcome 0. There is still exactly one right outcome,
         // so counting the marks would not notice; the check has to compare the position with
         // kRight.
         p.outcomes[1].correct = false;
         p.outcomes[0].correct = true;
     },
     "outcomes[0].correct", "marked right, but the right answer is option 1"},
    {"the right answer not marked", [](Play& p) { p.outcomes[1].correct = false; },
     "outcomes[1].correct", "is the right answer but is not marked right"},
    {"two right outcomes", [](Play& p) { p.outcomes[2].correct = true; }, "outcomes",
     "2 outcomes are marked right"},
    {"a throw nobody takes", [](Play& p) { p.outcomes[0].fielder = Fielder::None; },
     "outcomes[0].fielder", "a Throw needs a fielder (one of Pitcher, Catcher"},
    {"a throw to nowhere", [](Play& p) { p.outcomes[0].base = Base::None; }, "outcomes[0].base",
     "a Throw needs a base (one of First, Second, Third, Home)"},
    {"a tag of nobody", [](Play& p) { p.outcomes[2].runner = Runner::None; }, "outcomes[2].runner",
     "a Tag needs a runner"},
    {"a tag of a runner not on base", [](Play& p) { p.outcomes[2].runner = Runner::Third; },
     "outcomes[2].runner", "names the runner from Third, but nobody starts there"},
    {"a catch with a base",
     [](Play& p) {
         // The order is action, base, fielder, runner, correct, outs made, runs scored. The
         // replaced outcome is not the right one, so the marks stay in order.
         p.outcomes[2] = {Action::Catch, Base::Second, Fielder::None, Runner::None, false, 0, 0};
     },
     "outcomes[2].base", "a Catch takes no base (has Second): leave the key out"},
    {"a cover that names a runner",
     [](Play& p) {
         // The base is kept at second and only the runner is one word too many.
         p.outcomes[2] = {Action::Cover, Base::Second, Fielder::None, Runner::First, false, 0, 0};
     },
     "outcomes[2].runner", "a Cover takes no runner"},
    {"a throw to the player himself", [](Play& p) { p.outcomes[0].fielder = Fielder::Shortstop; },
     "outcomes[0].fielder", "names the player himself (Shortstop)"},
    {"more outs than the inning holds", [](Play& p) { p.outcomes[1].outsMade = 3; },
     "outcomes[1].outsMade", "3 outs made with 1 out already"},
    {"more runs than runners", [](Play& p) { p.outcomes[1].runsScored = 3; },
     "outcomes[1].runsScored", "3 runs scored with 1 on base"},
    {"a runner leaving early on a ground ball",
     [](Play& p) { p.runners[0].start = RunnerStart::LeftEarly; }, "runners[0].start",
     "left early, but a GroundBall is not a ball caught in the air"},
    {"a runner caught off base with nowhere ahead",
     [](Play& p) {
         // A runner caught off base counts as running, unlike one who holds, so he too must name a
         // base ahead.
         p.runners[0].start = RunnerStart::Caught;
         p.runners[0].runsTo = Base::None;
     },
     "runners[0].runsTo", "runs (Caught) but names no base to run to"},
    {"an infield fly with only first taken", MakeInfieldFly, "hit.kind",
     "an infield fly needs runners on first and second"},
    {"an infield fly in the outfield",
     [](Play& p) {
         // With second taken as well, the rule about runners is met and the outfield place is left
         // to be refused.
         p.runners.push_back(kSecondHolds);
         MakeInfieldFly(p);
         p.hit.location = Spot::LeftField;
     },
     "hit.location", "an infield fly taken at LeftField (Outfield)"},
    {"an infield fly with two out",
     [](Play& p) {
         // Two out also makes the outcome with two outs too many (2 + 2 is 4), so more than one
         // problem can come back; the case looks for the one at hit.kind.
         p.runners.push_back(kSecondHolds);
         p.outs = 2;
         MakeInfieldFly(p);
     },
     "hit.kind", "an infield fly needs fewer than two out"},
    {"a batter running on an infield fly",
     [](Play& p) {
         // Sets the kind by hand, because MakeInfieldFly would also clear the run to first that
         // this case is about.
         p.runners.push_back(kSecondHolds);
         p.hit.kind = HitKind::InfieldFly;
     },
     "batter.runsTo", "is out on the infield fly but runs to First"},
    {"a double play after the infield fly's out with one out",
     [](Play& p) {
         // One out before the play, one for the batter and the two of outcomes[1] make four, more
         // than the three an inning half holds. On the ground ball the same outcome is sound: 1 +
         // 2 is 3.
         p.runners.push_back(kSecondHolds);
         MakeInfieldFly(p);
     },
     "outcomes[1].outsMade",
     "2 outs made with 1 out already and the batter out on the infield fly"},
    {"a ball let go with a base",
     [](Play& p) {
         // Letting the ball go leads to no base, so the First given here must be reported.
         p.outcomes[2] = {Action::LetGo, Base::First, Fielder::None, Runner::None, false, 0, 0};
     },
     "outcomes[2].base", "a LetGo takes no base"},
};

INSTANTIATE_TEST_SUITE_P(Broken, PlayStructureProblems, ::testing::ValuesIn(kBrokenPlays),
                         [](const ::testing::TestParamInfo<BrokenPlay>& info) {
                             return testing_support::caseName(info.param.what);
                         });

// The play is sound and the fault lies in the index handed over: with three options the positions
// are 0 to 2, and 5 is none of them.
TEST(PlayReader, TheRightAnswerOutsideTheOptionsIsReported) {
    const auto problems = CheckPlay(DoublePlayBall(), kOptions, 5);
    EXPECT_TRUE(Says(problems, "outcomes", "the right answer 5 is not an option (0..2)"))
        << Listed(problems);
}

// Puts three faults of different sorts into one text. An unknown word and an unknown key come from
// reading, the range of outs from the structure, and all must stand in the same list.
TEST(PlayReader, EveryProblemIsReportedNotOnlyTheFirst) {
    std::string text = kDoublePlayBall;
    // Nine characters are the whole of "outs": 1, quotes included, so key and value are both
    // replaced. The closing quote after outs keeps the search from stopping at "outsMade".
    text.replace(text.find(R"("outs": 1)"), 9, R"("outs": 4)");
    text.replace(text.find("GroundBall"), 10, "Grounder");
    // The search runs on to "start" to pick the runner's speed and not the batter's, but only the
    // seven characters of the key itself are replaced.
    text.replace(text.find(R"("speed": "Average", "start")"), 7, R"("sped")");
    const PlayReading r = ReadPlay(text, kOptions, kRight);
    EXPECT_TRUE(Says(r.problems, "hit.kind", "'Grounder'")) << Listed(r.problems);
    EXPECT_TRUE(Says(r.problems, "runners[0].sped", "no field of this name")) << Listed(r.problems);
    EXPECT_TRUE(Says(r.problems, "outs", "4 is outside 0..2")) << Listed(r.problems);
}

TEST(PlayReader, AStealNeedsNoBattedBall) {
    Play play = DoublePlayBall();
    play.runners[0].start = RunnerStart::WithPitch;
    // Even with nothing hit, someone takes the pitch, so the fielder stays filled in; the place
    // must be None.
    play.hit = {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::Catcher};
    play.batter.runsTo = Base::None;
    const auto problems = CheckPlay(play, kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

TEST(PlayReader, AnInfieldFlyPutsOutTheBatterByTheRule) {
    // Runners on first and second, one out: the batter is out on the pop-up, the runners hold,
    // and one more out is all an option can make.
    Play play = DoublePlayBall();
    play.runners = {{Base::First, Speed::Average, RunnerStart::Holds, Base::None}, kSecondHolds};
    play.hit = {HitKind::InfieldFly, Spot::ShortstopGrass, HitStrength::Routine,
                Fielder::Shortstop};
    play.batter.runsTo = Base::None;
    // The sound play's outcomes would not do, since one of them makes two outs. The batter's out
    // is not counted in outsMade: 1 before the play, 1 for him and 1 for the tag reach three
    // exactly.
    play.outcomes = {
        {Action::Throw, Base::First, Fielder::FirstBaseman, Runner::None, false, 0, 0},
        {Action::Catch, Base::None, Fielder::None, Runner::None, true, 0, 0},
        {Action::Tag, Base::None, Fielder::None, Runner::Second, false, 1, 0},
    };
    const auto problems = CheckPlay(play, kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

// Two plays one after the other: first runners off base with the ball not in play, then a runner
// who left early on a fly.
TEST(PlayReader, RundownsAppealsAndPriorityUseTheirOwnWords) {
    Play play = DoublePlayBall();
    play.runners = {{Base::First, Speed::Average, RunnerStart::Caught, Base::Second},
                    {Base::Third, Speed::Fast, RunnerStart::Delayed, Base::Home}};
    play.hit = {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::FirstBaseman};
    play.batter.runsTo = Base::None;
    // A LetGo may name a fielder, though it takes neither a base nor a runner.
    play.outcomes[2] = {Action::LetGo, Base::None, Fielder::Pitcher, Runner::None, false, 0, 0};
    auto problems = CheckPlay(play, kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);

    play = DoublePlayBall();
    play.runners = {{Base::Third, Speed::Average, RunnerStart::LeftEarly, Base::Home}};
    play.hit = {HitKind::FlyBall, Spot::LeftField, HitStrength::Routine, Fielder::LeftFielder};
    // First is now empty, so the tag must name the runner from third or it would be a tag of
    // somebody who is not on base.
    play.outcomes[2].runner = Runner::Third;
    problems = CheckPlay(play, kOptions, kRight);
    EXPECT_TRUE(problems.empty()) << Listed(problems);
}

} // namespace
