// The play simulation read as a coach reads a play: the situation, the choice, and what the
// model must derive from the race of ball and runners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/plays/simulation.hpp"

namespace Games::Pennantia::Plays {
namespace {

using F = Fielder;

// Builds one answer choice. The outcome's outsMade and runsScored are left as PlayOutcome sets
// them, so a test that needs the author's claim writes those fields afterwards, as
// NamesTheOptionThatDisagrees does.
PlayOutcome Option(Action a, Base b = Base::None, Fielder f = Fielder::None,
                   Runner r = Runner::None) {
    PlayOutcome o;
    o.action = a;
    o.base = b;
    o.fielder = f;
    o.runner = r;
    return o;
}

// Base b is where the runner stands and to is where he is heading; a runner who holds gets
// Base::None for to. The lead is not a parameter, so a case that depends on it must set it on the
// finished play.
PlayRunner On(Base b, RunnerStart s, Base to, Speed speed = Speed::Average) {
    PlayRunner r;
    r.base = b;
    r.start = s;
    r.runsTo = to;
    r.speed = speed;
    return r;
}

// The quizzed player is also the one who fields the ball, so player fills both p.player and
// p.hit.fielder. The batter is sent to first, which is what forces a runner on first. Strength
// comes last, so a soft grounder has to spell out the infield depth and batter speed as well.
Play Grounder(Fielder player, Spot spot, int outs, std::vector<PlayRunner> runners,
              Infield infield = Infield::Normal, Speed batter = Speed::Average,
              HitStrength strength = HitStrength::Routine) {
    Play p;
    p.player = player;
    p.outs = outs;
    p.runners = std::move(runners);
    p.batter.speed = batter;
    p.batter.runsTo = Base::First;
    p.hit.kind = HitKind::GroundBall;
    p.hit.location = spot;
    p.hit.strength = strength;
    p.hit.fielder = player;
    p.infield = infield;
    return p;
}

// One option on one play with the result it must give. Here outs counts the outs made during the
// play, not the inning's total: 4-6-3 with one out has play.outs 1 and outs 2, which makes three
// and so inningOver true. The situation text labels every failure message.
struct Case {
    const char* situation;
    Play play;
    PlayOutcome option;
    int outs;
    int runs;
    bool inningOver;
};

// Unlike Grounder, this takes the quizzed player and the fielder of the ball separately, because
// the question may be put to a cut-off man: on the sacrifice fly the third baseman answers while
// the left fielder has the ball. Pass Base::None as batterTo when the batter does not run, as on
// the infield fly.
Play Air(HitKind kind, Fielder player, Fielder fielder, Spot spot, int outs,
         std::vector<PlayRunner> runners, Base batterTo = Base::First) {
    Play p;
    p.player = player;
    p.outs = outs;
    p.runners = std::move(runners);
    p.batter.runsTo = batterTo;
    p.hit.kind = kind;
    p.hit.location = spot;
    p.hit.fielder = fielder;
    return p;
}

// A steal has no batted ball, so the hit is NotInPlay, the batter runs nowhere and the ball starts
// with the catcher. Runner speed is the input that separates the two steal cases: Slow expects one
// out, Fast expects none.
Play Steal(Fielder player, Speed speed) {
    Play p;
    p.player = player;
    p.runners = {On(Base::First, RunnerStart::WithPitch, Base::Second, speed)};
    p.batter.runsTo = Base::None;
    p.hit.kind = HitKind::NotInPlay;
    p.hit.fielder = Fielder::Catcher;
    return p;
}

// Builds a fresh list on each call, so the tests that walk it share no state. Many entries are
// near twins that differ in one input, which shows what drives the result: with a runner on third
// and one out, a throw home gives one out with the infield in, but no out and one run with it
// back.
std::vector<Case> Cases() {
    const auto onFirst = [](RunnerStart s = RunnerStart::OnContact, Speed sp = Speed::Average) {
        return On(Base::First, s, Base::Second, sp);
    };
    return {
        {"6-4-3 at double-play depth, average batter: two",
         Grounder(F::Shortstop, Spot::ShortstopArea, 0, {onFirst()}, Infield::DoublePlay),
         Option(Action::Throw, Base::Second, F::SecondBaseman), 2, 0, false},
        {"the same grounder thrown to first: the sure out, the runner reaches second",
         Grounder(F::Shortstop, Spot::ShortstopArea, 0, {onFirst()}, Infield::DoublePlay),
         Option(Action::Throw, Base::First, F::FirstBaseman), 1, 0, false},
        {"a fast batter beats the relay at normal depth",
         Grounder(F::Shortstop, Spot::ShortstopArea, 0, {onFirst()}, Infield::Normal, Speed::Fast),
         Option(Action::Throw, Base::Second, F::SecondBaseman), 1, 0, false},
        {"a slow roller to deep short: the runner from first beats the throw to second",
         Grounder(F::Shortstop, Spot::ShortstopArea, 0, {onFirst()}, Infield::Normal,
                  Speed::Average, HitStrength::Soft),
         Option(Action::Throw, Base::Second, F::SecondBaseman), 0, 0, false},
        {"4-6-3 with one out ends the inning",
         Grounder(F::SecondBaseman, Spot::SecondBaseArea, 1, {onFirst()}, Infield::DoublePlay),
         Option(Action::Throw, Base::Second, F::Shortstop), 2, 0, true},
        {"infield in: the throw home beats the runner from third",
         Grounder(F::Shortstop, Spot::ShortstopGrass, 1,
                  {On(Base::Third, RunnerStart::OnContact, Base::Home)}, Infield::In),
         Option(Action::Throw, Base::Home, F::Catcher), 1, 0, false},
        {"infield back: the runner from third beats a throw home",
         Grounder(F::Shortstop, Spot::ShortstopArea, 1,
                  {On(Base::Third, RunnerStart::OnContact, Base::Home)}),
         Option(Action::Throw, Base::Home, F::Catcher), 0, 1, false},
        {"infield back: take the out at first, the run scores",
         Grounder(F::Shortstop, Spot::ShortstopArea, 1,
                  {On(Base::Third, RunnerStart::OnContact, Base::Home)}),
         Option(Action::Throw, Base::First, F::FirstBaseman), 1, 1, false},
        {"two out: the batter out at first ends it before the run counts",
         Grounder(F::Shortstop, Spot::ShortstopArea, 2,
                  {On(Base::Third, RunnerStart::OnContact, Base::Home)}),
         Option(Action::Throw, Base::First, F::FirstBaseman), 1, 0, true},
        {"two out, first and third: the third-out force at second, no run",
         Grounder(F::Shortstop, Spot::ShortstopArea, 2,
                  {onFirst(), On(Base::Third, RunnerStart::OnContact, Base::Home)}),
         Option(Action::Throw, Base::Second, F::SecondBaseman), 1, 0, true},
        {"line drive caught, the runner off first doubled off",
         Air(HitKind::LineDrive, F::FirstBaseman, F::FirstBaseman, Spot::FirstBase, 0, {onFirst()}),
         Option(Action::StepOnBase, Base::First), 2, 0, false},
        {"infield fly: the batter is out by rule, the catch adds none",
         Air(HitKind::InfieldFly, F::Shortstop, F::Shortstop, Spot::ShortstopArea, 0,
             {On(Base::First, RunnerStart::Holds, Base::None),
              On(Base::Second, RunnerStart::Holds, Base::None)},
             Base::None),
         Option(Action::Catch), 0, 0, false},
        {"sacrifice fly to left: the runner from third tags and scores",
         Air(HitKind::FlyBall, F::ThirdBaseman, F::LeftFielder, Spot::LeftCenter, 1,
             {On(Base::Third, RunnerStart::TagUp, Base::Home)}),
         Option(Action::CutOff, Base::Home), 1, 1, false},
        {"shallow fly: the runner tagging from third is thrown out at home",
         Air(HitKind::FlyBall, F::ThirdBaseman, F::LeftFielder, Spot::ShallowLeft, 1,
             {On(Base::Third, RunnerStart::TagUp, Base::Home)}),
         Option(Action::CutOff, Base::Home), 2, 0, true},
        {"bases loaded, none out, infield in: home to first is two",
         Grounder(F::FirstBaseman, Spot::FirstBaseGrass, 0,
                  {onFirst(), On(Base::Second, RunnerStart::OnContact, Base::Third),
                   On(Base::Third, RunnerStart::OnContact, Base::Home)},
                  Infield::In),
         Option(Action::Throw, Base::Home, F::Catcher), 2, 0, false},
        {"a runner who left early is out on appeal at the base he left",
         [] {
             // The expected two outs are the caught fly and the appeal at first. With none out
             // beforehand the total is two, so the inning goes on.
             Play p = Air(HitKind::FlyBall, F::FirstBaseman, F::RightFielder, Spot::RightField, 0,
                          {On(Base::First, RunnerStart::LeftEarly, Base::Second)});
             return p;
         }(),
         Option(Action::StepOnBase, Base::First), 2, 0, false},
        {"infield in: a runner not forced is tagged in the baseline as he runs by",
         Grounder(F::Shortstop, Spot::ShortstopGrass, 0,
                  {On(Base::Second, RunnerStart::OnContact, Base::Third)}, Infield::In),
         Option(Action::Tag, Base::None, F::None, Runner::Second), 1, 0, false},
        {"stepping on third gets nobody when the runner is not forced",
         Grounder(F::ThirdBaseman, Spot::ThirdBase, 0,
                  {On(Base::Second, RunnerStart::OnContact, Base::Third)}),
         Option(Action::StepOnBase, Base::Third), 0, 0, false},
        {"a rundown run back to the bag he came from ends in a tag",
         [] {
             // Written out by hand because Grounder and Air both describe a batted ball. Start
             // Caught puts the runner in the rundown between second and third. One out before the
             // play plus the tag makes two, so inningOver stays false.
             Play p;
             p.player = F::Shortstop;
             p.outs = 1;
             p.runners = {On(Base::Second, RunnerStart::Caught, Base::Third)};
             p.batter.runsTo = Base::None;
             p.hit.kind = HitKind::NotInPlay;
             p.hit.fielder = F::Shortstop;
             return p;
         }(),
         Option(Action::Tag, Base::None, F::None, Runner::Second), 1, 0, false},
        {"a held runner dives back ahead of a pick-off throw",
         [] {
             Play p;
             p.player = F::FirstBaseman;
             p.runners = {On(Base::First, RunnerStart::Holds, Base::None)};
             // Set after On has built the runner, since On has no lead parameter. The case expects
             // him back in time, so the tag at first makes no out.
             p.runners[0].lead = Lead::Short;
             p.batter.runsTo = Base::None;
             p.hit.kind = HitKind::NotInPlay;
             p.hit.fielder = F::FirstBaseman;
             return p;
         }(),
         Option(Action::Tag, Base::First, F::None, Runner::First), 0, 0, false},
        {"first and third: the cut-off man throws home on the delayed runner",
         [] {
             // Two runners move on one pitch with the ball starting at the catcher: the one from
             // first goes at once, the one from third is Delayed and slow. The option cuts the
             // throw at second, and the expected result is one out and no run. Together with the
             // out already made that is two, so the inning continues.
             Play p;
             p.player = F::SecondBaseman;
             p.outs = 1;
             p.runners = {On(Base::First, RunnerStart::WithPitch, Base::Second),
                          On(Base::Third, RunnerStart::Delayed, Base::Home, Speed::Slow)};
             p.batter.runsTo = Base::None;
             p.hit.kind = HitKind::NotInPlay;
             p.hit.fielder = F::Catcher;
             return p;
         }(),
         Option(Action::CutOff, Base::Second), 1, 0, false},
        {"a single to left: the runner from second scores on the hit",
         [] {
             Play p = Air(HitKind::LineDrive, F::ThirdBaseman, F::LeftFielder, Spot::LeftField, 1,
                          {On(Base::Second, RunnerStart::OnContact, Base::Home, Speed::Fast)});
             // This flag turns the liner into a hit. Air alone describes a ball that is caught, as
             // in the line-drive case where the batter is out and the runner is doubled off; here
             // no out is expected and the run counts.
             p.hit.dropsIn = true;
             return p;
         }(),
         Option(Action::CutOff, Base::Home), 0, 1, false},
        {"a slow runner stealing second is thrown out", Steal(F::Shortstop, Speed::Slow),
         Option(Action::Cover, Base::Second), 1, 0, false},
        {"a fast runner steals second", Steal(F::Shortstop, Speed::Fast),
         Option(Action::Cover, Base::Second), 0, 0, false},
    };
}

// Runs each case with its single option, so answers[0] is the answer to that option. The
// comparisons are EXPECT checks, so one wrong case does not hide the ones after it.
TEST(PlaySimulation, DerivesWhatACoachExpects) {
    for (const Case& c : Cases()) {
        // The loop variable is const, so the play is copied before its option is put in.
        Play play = c.play;
        play.outcomes = {c.option};
        const SimulatedPlay s = SimulatePlay(play);
        // This has to be an ASSERT, because the next line indexes answers[0] and would read past
        // the end of an empty list. If it fails, the whole test stops, not just this case.
        ASSERT_EQ(s.answers.size(), 1u) << c.situation;
        const PlayResult& r = s.answers[0].result;
        EXPECT_EQ(r.outsMade, c.outs) << c.situation;
        EXPECT_EQ(r.runsScored, c.runs) << c.situation;
        EXPECT_EQ(r.inningOver, c.inningOver) << c.situation;
        // Adds the event log of the introduction and the answer, so a failure shows which arrival
        // decided the race. A mismatch in inningOver alone is reported without the log.
        if (r.outsMade != c.outs || r.runsScored != c.runs)
            ADD_FAILURE() << c.situation << "\n"
                          << DescribeEvents(s.intro) << "--\n"
                          << DescribeEvents(s.answers[0]);
    }
}

// The introduction and each answer are separate timelines with their own clocks. An answer's time
// 0 has to match the introduction's end, or the actors would jump when playback passes from one to
// the other.
TEST(PlaySimulation, EveryAnswerStartsWhereTheIntroductionStopsAndEnds) {
    for (const Case& c : Cases()) {
        Play play = c.play;
        // Hold is added as a second choice so that the join is checked for a player who does
        // nothing as well as for the case's own action.
        play.outcomes = {c.option, Option(Action::Hold)};
        const SimulatedPlay s = SimulatePlay(play);
        EXPECT_GT(s.intro.end, 0.5f) << c.situation;
        for (const PlayTimeline& answer : s.answers) {
            EXPECT_GT(answer.end, 0) << c.situation;
            EXPECT_LT(answer.end, 12) << c.situation;
            for (int a = 0; a < kActorCount; ++a) {
                // Tracks are indexed by actor number, and an actor absent from the introduction
                // has no position to carry over, so he is skipped.
                if (!s.intro.present[static_cast<std::size_t>(a)])
                    continue;
                // Positions are compared on x and z with a tolerance of 0.01, since the two tracks
                // are sampled separately and rounding may differ.
                const Point left = s.intro.tracks[static_cast<std::size_t>(a)].At(s.intro.end);
                const Point starts = answer.tracks[static_cast<std::size_t>(a)].At(0);
                EXPECT_NEAR(left.x, starts.x, 0.01f) << c.situation << " actor " << a;
                EXPECT_NEAR(left.z, starts.z, 0.01f) << c.situation << " actor " << a;
            }
        }
    }
}

// The same grounder at double-play depth makes two outs when none are out, as the first entry in
// Cases shows. Starting with two out, the force at second is the third, so the count must stop at
// 1.
TEST(PlaySimulation, NeverMoreThanThreeOuts) {
    Play play =
        Grounder(F::Shortstop, Spot::ShortstopArea, 2,
                 {On(Base::First, RunnerStart::OnContact, Base::Second)}, Infield::DoublePlay);
    play.outcomes = {Option(Action::Throw, Base::Second, F::SecondBaseman)};
    EXPECT_EQ(SimulatePlay(play).answers[0].result.outsMade, 1);
}

// Simulates one play twice and compares event times with exact equality, not a tolerance, so any
// random or carried-over state that shifts a time fails the test.
TEST(PlaySimulation, IsDeterministic) {
    Play play = Grounder(F::Shortstop, Spot::ShortstopArea, 0,
                         {On(Base::First, RunnerStart::OnContact, Base::Second)});
    play.outcomes = {Option(Action::Throw, Base::Second, F::SecondBaseman)};
    const SimulatedPlay a = SimulatePlay(play), b = SimulatePlay(play);
    // Equal lengths are asserted first because the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.answers[0].events.size(), b.answers[0].events.size());
    for (std::size_t i = 0; i < a.answers[0].events.size(); ++i)
        EXPECT_EQ(a.answers[0].events[i].t, b.answers[0].events[i].t);
}

// Gives one play a correct claim and a wrong one. With the infield back, the throw to first really
// makes one out and lets one run in, so outcomes[0] agrees; the throw home makes none, so the
// claim of one out must be the single line returned.
TEST(PlaySimulation, NamesTheOptionThatDisagrees) {
    Play play = Grounder(F::Shortstop, Spot::ShortstopArea, 1,
                         {On(Base::Third, RunnerStart::OnContact, Base::Home)});
    PlayOutcome claim = Option(Action::Throw, Base::Home, F::Catcher);
    claim.outsMade = 1; // the author thinks the throw home gets him
    play.outcomes = {Option(Action::Throw, Base::First, F::FirstBaseman), claim};
    play.outcomes[0].outsMade = 1;
    play.outcomes[0].runsScored = 1;
    const auto lines = OutcomeDisagreements(play, SimulatePlay(play));
    ASSERT_EQ(lines.size(), 1u);
    // The index counts from zero in the order of play.outcomes, so the second option is named
    // outcomes[1].
    EXPECT_EQ(lines[0].field, "outcomes[1]");
    EXPECT_NE(lines[0].message.find("Throw Home: the simulated play makes 0 outs, not 1"),
              std::string::npos)
        << lines[0].message;
}

} // namespace
} // namespace Games::Pennantia::Plays
