// The --autoplay script: every step word, comments, and lines refused before play.
#include "app/autoplay/autoplay_script.hpp"

#include <gtest/gtest.h>

namespace {
using app::autoplay::parseScript;
using app::autoplay::Step;

// The checks below address steps by index, so they depend on the order of the script. Its fifteen
// step lines give seventeen steps, because "answers RWR" expands into three Answer steps; a line
// added in the middle shifts every later index.
TEST(AutoplayScript, ReadsEveryStepAndSkipsCommentsAndBlankLines) {
    const auto script = parseScript("# a whole game\n"
                                    "start FirstBase   # the first category\n"
                                    "\n"
                                    "answer right\n"
                                    "answer wrong\n"
                                    "answer 3\n"
                                    "answers RWR\n"
                                    "replay\n"
                                    "quit escape\n"
                                    "home\n"
                                    "leaderboard\n"
                                    "settings\n"
                                    "music off\n"
                                    "effects on\n"
                                    "wait 1.5\n"
                                    "expect QuizWonResultScreen\n"
                                    "pause on\n");
    // Checked first, so that a refused script shows the parser's message instead of a bare count
    // mismatch.
    ASSERT_EQ(script.error, "");
    using K = Step::Kind;
    const std::vector<K> kinds = {K::Start,       K::Answer,   K::Answer, K::Answer,  K::Answer,
                                  K::Answer,      K::Answer,   K::Replay, K::Quit,    K::Home,
                                  K::Leaderboard, K::Settings, K::Music,  K::Effects, K::Wait,
                                  K::Expect,      K::Pause};
    // Has to be fatal: the loop and the fixed indices after it would read past the end of a
    // shorter list.
    ASSERT_EQ(script.steps.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(script.steps[i].kind, kinds[i]) << "step " << i;
    const auto& s = script.steps;
    EXPECT_EQ(s[0].name, "FirstBase");
    EXPECT_EQ(s[0].line, 2);
    // The kept text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ(s[0].text, "start FirstBase");
    EXPECT_EQ(s[1].choice, Step::Choice::Right);
    EXPECT_EQ(s[2].choice, Step::Choice::Wrong);
    EXPECT_EQ(s[3].choice, Step::Choice::Index);
    // The number is stored as written, with no shift; the parser's own message says that options
    // count from 0.
    EXPECT_EQ(s[3].optionIndex, 3);
    EXPECT_EQ(s[4].choice, Step::Choice::Right) << "answers RWR: R";
    EXPECT_EQ(s[5].choice, Step::Choice::Wrong) << "answers RWR: W";
    EXPECT_EQ(s[6].line, 7) << "every answer of a pattern names the pattern's line";
    EXPECT_EQ(s[8].reply, Step::QuitReply::Escape);
    EXPECT_FALSE(s[12].on);
    EXPECT_TRUE(s[13].on);
    EXPECT_DOUBLE_EQ(s[14].seconds, 1.5);
    EXPECT_EQ(s[15].name, "QuizWonResultScreen");
    EXPECT_TRUE(s[16].on);
}

// Each case is a script of one line, and its whole message is compared: the line number, the
// line's text, then the reason. Rewording a message in the parser, or adding a category to the
// start step, therefore means changing this table too. The cases cover unknown words, missing,
// malformed and surplus arguments, and a capital letter, since step words are case-sensitive.
TEST(AutoplayScript, RefusesALineItDoesNotUnderstandNamingIt) {
    struct Case {
        const char* text;
        const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {.text = "jump",                   .error = "line 1: jump: unknown step 'jump'"},
        {.text = "start Outfield",         .error = "line 1: start Outfield: expected 'start FirstBase|SecondBase|ThirdBase|ShortStop|Miscellaneous'"},
        {.text = "start",                  .error = "line 1: start: expected 'start FirstBase|SecondBase|ThirdBase|ShortStop|Miscellaneous'"},
        {.text = "answer maybe",           .error = "line 1: answer maybe: expected 'answer right|wrong|N' with N a whole number from 0"},
        {.text = "answer -1",              .error = "line 1: answer -1: expected 'answer right|wrong|N' with N a whole number from 0"},
        {.text = "answers RRX",            .error = "line 1: answers RRX: a pattern holds only R (right) and W (wrong)"},
        {.text = "quit later",             .error = "line 1: quit later: expected 'quit yes|no|escape'"},
        {.text = "music loud",             .error = "line 1: music loud: expected 'music on|off'"},
        {.text = "pause",                  .error = "line 1: pause: expected 'pause on|off'"},
        {.text = "wait soon",              .error = "line 1: wait soon: expected 'wait SECONDS' (a number of game seconds, 0 or more)"},
        {.text = "wait -2",                .error = "line 1: wait -2: expected 'wait SECONDS' (a number of game seconds, 0 or more)"},
        {.text = "home now",               .error = "line 1: home now: 'home' takes nothing after it"},
        {.text = "Start FirstBase",        .error = "line 1: Start FirstBase: unknown step 'Start'"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto script = parseScript(c.text);
        EXPECT_EQ(script.error, c.error) << c.text;
        EXPECT_TRUE(script.steps.empty()) << c.text << ": nothing plays when a line is refused";
    }
    // The bad line follows a good step and a comment, which shows that the number is counted
    // through the script and not fixed at 1.
    const auto late = parseScript("start FirstBase\n# fine\nexpect None\n");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the reason after the prefix is left open.
    EXPECT_EQ(late.error.rfind("line 3: expect None: ", 0), 0u) << late.error;
}

// Loading reports failure through the same error field as parsing, with no exception. The test
// relies on the path being absent on the machine that runs it.
TEST(AutoplayScript, AMissingFileIsAnErrorNamingIt) {
    const auto script = app::autoplay::loadScript("/no/such/script.txt");
    EXPECT_EQ(script.error.rfind("cannot read the script: ", 0), 0u) << script.error;
    // The path is looked for separately from the prefix, so other wording around it may vary.
    EXPECT_NE(script.error.find("/no/such/script.txt"), std::string::npos) << script.error;
    EXPECT_TRUE(script.steps.empty());
}

} // namespace
