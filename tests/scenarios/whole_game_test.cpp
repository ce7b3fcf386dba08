// Whole games: the real program, headless on the real scenes, played through taps by the
// autoplay driver. Each run is a separate program run on the same data folder, so what
// survives a restart is what a player keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/options.hpp"
#include "app/program.hpp"
#include "engine/core/log.hpp"
#include "engine/render/sdl/image_file.hpp"
#include "support/test_runtime.hpp"
#include "support/web_skips.hpp"

namespace {

// Runs the program inside the test process on small text scripts and compares its exit code and
// printed lines with what a player should get. The fixture's play() writes the script, runs it
// with a fixed seed and returns a Played, whose code stays -1 until the program has returned.
// Successive play() calls in one test use the same data folder, which is how a restart is
// modelled, while GoogleTest builds a new fixture for each test. The stream test calls the program
// directly because play() redirects its output.
struct Played {
    int code = -1;
    std::string out;
    std::vector<std::string> lines;
};

class WholeGame : public testing::Test {
protected:
    // Declared before data, whose initialiser calls folder.path(); members are initialised in the
    // order of declaration.
    testing_support::TempFolder folder;
    std::string data = folder.path() + "/data";

    Played play(const std::string& script, const std::string& screenshots = {}) {
        const std::string path = folder.path() + "/script.txt";
        // The temporary stream closes at the end of this statement, so the script is completely on
        // disk before the program opens it.
        std::ofstream(path) << script;
        app::Options o;
        o.headless = true;
        o.dataDir = data;
        // A fixed seed keeps runs comparable, such as the two whose times are compared in the
        // pause test.
        o.seed = 7;
        o.autoplay = path;
        o.screenshotDir = screenshots;
        std::ostringstream out;
        engine::Log::setEcho(false);
        Played run;
        run.code = app::runProgram(o, out);
        engine::Log::setEcho(true);
        run.out = out.str();
        // getline drops the newlines and adds no empty entry after the last one, so lines.size()
        // is the number of lines printed. The unsplit text stays in out for failure messages.
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            run.lines.push_back(line);
        return run;
    }
};

const std::regex
    kWonLine(R"(quiz category=FirstBase score=10/10 time=(\d\d:\d\d) result=won best=(new|kept))");

TEST_F(WholeGame, AllRightWinsAndTheTimeIsOnTheLeaderboardAfterARestart) {
    // One R or W for each of the ten questions.
    const Played first = play("start FirstBase\nanswers RRRRRRRRRR\nexpect QuizWonResultScreen\n"
                              "home\nleaderboard\n");
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(first.lines.size(), 2u) << first.out;
    // The match holds iterators into first.lines[0], so that string must outlive it. The time is
    // copied out below to build the expected board.
    std::smatch won;
    ASSERT_TRUE(std::regex_match(first.lines[0], won, kWonLine)) << first.lines[0];
    const std::string time = won[1];
    // The data folder starts without a saved time, so this win has to be a new best.
    EXPECT_EQ(won[2], "new");
    EXPECT_NE(time, "00:00") << "ten answers of a second each are on the stopwatch";
    const std::string board = "leaderboard First Base=" + time +
                              "|Second Base=00:00|Third Base=00:00|Short Stop=00:00|"
                              "Miscellaneous=00:00";
    EXPECT_EQ(first.lines[1], board);

    // A second run on the same data folder: the board must come from what the first run saved.
    const Played again = play("leaderboard\n");
    ASSERT_EQ(again.code, 0) << again.out;
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0], board) << "the best time survives a restart";
}

TEST_F(WholeGame, OneWrongAnswerLosesAfterAllTenQuestionsAndRecordsNothing) {
    // The wrong answer is the fifth, so the five after it show that a quiz already lost still runs
    // to its end. The score is padded to two digits, 09/10.
    const Played run = play("start SecondBase\nanswers RRRRWRRRRR\nexpect QuizLoseResultScreen\n"
                            "home\nleaderboard\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 2u) << run.out;
    EXPECT_EQ(run.lines[0], "quiz category=SecondBase score=09/10 result=lost");
    EXPECT_EQ(run.lines[1], "leaderboard First Base=00:00|Second Base=00:00|Third Base=00:00|"
                            "Short Stop=00:00|Miscellaneous=00:00");
}

TEST_F(WholeGame, AQuitDuringAVerdictEndsAtTheMenuAndTheNextQuizPlaysWhole) {
    // The second expect, after the wait, catches anything left over from the verdict that would
    // pull the player away from the menu. A full 10/10 afterwards shows that the abandoned answer
    // is not counted in the new quiz.
    const Played run = play("start ThirdBase\nanswer right\nquit yes\nexpect MainMenuScreen\n"
                            "wait 15\nexpect MainMenuScreen\n"
                            "start ThirdBase\nanswers RRRRRRRRRR\nexpect QuizWonResultScreen\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 1u) << "the quit quiz finishes nothing: " << run.out;
    // rfind with position 0 can match only at the start, so this is a prefix test; the time that
    // follows is left open.
    EXPECT_EQ(run.lines[0].rfind("quiz category=ThirdBase score=10/10 ", 0), 0u) << run.out;
}

TEST_F(WholeGame, EscapeClosesTheQuitPopupAndTheQuizGoesOn) {
    // Ten more answers are accepted after both quit steps, so neither of them may end the quiz or
    // use up a question.
    const Played run = play("start ShortStop\nquit escape\nquit no\nanswers RRRRRRRRRR\n"
                            "expect QuizWonResultScreen\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(run.lines[0].rfind("quiz category=ShortStop score=10/10 ", 0), 0u) << run.out;
}

TEST_F(WholeGame, AMiscellaneousQuizAnswersEachQuestionOnItsOwnButtons) {
    const Played run =
        play("start Miscellaneous\nanswers RRRRRRRRRR\nexpect QuizWonResultScreen\n");
    ASSERT_EQ(run.code, 0) << run.out;
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    EXPECT_EQ(run.lines[0].rfind("quiz category=Miscellaneous score=10/10 ", 0), 0u)
        << "the right answer of every drawn question is on its own buttons: " << run.out;
}

TEST_F(WholeGame, TheSwitchesAreRememberedAcrossARestart) {
    // Two settings steps print a single line: the first reports the switches as they stood before
    // the changes, and the second prints nothing. The new values therefore show only in the next
    // run.
    const Played first = play("settings\nmusic off\neffects off\nsettings\n");
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_EQ(first.lines.size(), 1u) << first.out;
    EXPECT_EQ(first.lines[0], "settings music=on effects=on pause=off");
    // This script ends with the settings still open, and the third run checks that the change was
    // kept all the same.
    const Played second = play("settings\neffects on\n");
    ASSERT_EQ(second.code, 0) << second.out;
    ASSERT_EQ(second.lines.size(), 1u) << second.out;
    EXPECT_EQ(second.lines[0], "settings music=off effects=off pause=off");
    const Played third = play("settings\n");
    ASSERT_EQ(third.lines.size(), 1u) << third.out;
    EXPECT_EQ(third.lines[0], "settings music=off effects=on pause=off");
}

TEST_F(WholeGame, AScriptEndingOnTheLastAnswerWaitsForThatQuizAndPrintsItsLine) {
    struct Case {
        const char* script;
        const char* line; // how the printed line starts
    };
    // The prefix for the won quiz stops at the time, while the lost ones include the result.
    const Case cases[] = {
        {"start FirstBase\nanswers RRRRRRRRRR\n", "quiz category=FirstBase score=10/10 time="},
        {"start FirstBase\nanswers RRRRRRRRRW\n",
         "quiz category=FirstBase score=09/10 result=lost"},
        {"start FirstBase\nanswers RRRRRRRRR\nanswer wrong", // no newline after the last line
         "quiz category=FirstBase score=09/10 result=lost"},
    };
    for (const Case& c : cases) {
        const Played run = play(c.script);
        EXPECT_EQ(run.code, 0) << c.script << run.out;
        ASSERT_EQ(run.lines.size(), 1u) << c.script << run.out;
        EXPECT_EQ(run.lines[0].rfind(c.line, 0), 0u) << run.lines[0];
    }
    // A script that stops in the middle of a quiz does not wait for answers nobody gives.
    const Played partway = play("start FirstBase\nanswers RRR\n");
    EXPECT_EQ(partway.code, 0) << partway.out;
    EXPECT_TRUE(partway.lines.empty()) << partway.out;
}

TEST_F(WholeGame, StandardOutputHoldsOnlyTheScriptedLinesAndStandardErrorNothing) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("capture of the standard streams");
    const std::string path = folder.path() + "/script.txt";
    std::ofstream(path) << "start FirstBase\nanswers RRRRRRRRRR\nhome\nleaderboard\n";
    app::Options o;
    o.headless = true;
    o.dataDir = data;
    o.seed = 7;
    o.autoplay = path;
    // Capture has to begin before the run, and both streams are collected before the first check,
    // so that a failure message is not swallowed by the capture.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = app::runProgram(o); // std::cout, and the log echoing as in a real run
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << err;
    EXPECT_EQ(err, "") << "a run that goes well says nothing on standard error";
    std::istringstream lines(out);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);)
        said.push_back(line);
    ASSERT_EQ(said.size(), 2u) << out;
    EXPECT_TRUE(std::regex_match(said[0], kWonLine)) << said[0];
    EXPECT_EQ(said[1].rfind("leaderboard First Base=", 0), 0u) << said[1];
    // What a developer follows the run by is in the log file, at debug level.
    std::ifstream logFile(data + "/pennantia.log");
    // If the log file could not be opened, the string would be empty and both searches below would
    // fail.
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    // The newline matters: without it, "Final Time" would also be found inside "Final Time Saved",
    // and this check would prove nothing of its own.
    EXPECT_NE(log.find("debug: Final Time\n"), std::string::npos) << log;
    EXPECT_NE(log.find("debug: Final Time Saved\n"), std::string::npos) << log;
}

TEST_F(WholeGame, WithPauseAfterEachAnswerOnTheHeldAnswersCostNoTimeAndTheSwitchIsKept) {
    // The reference run, with the pause switch at its default. It also leaves a best time in the
    // folder, so the paused run may print "kept"; kWonLine accepts either word.
    const Played plain = play("start FirstBase\nanswers RRRRRRRRRR\n");
    ASSERT_EQ(plain.lines.size(), 1u) << plain.out;
    std::smatch withoutPause;
    ASSERT_TRUE(std::regex_match(plain.lines[0], withoutPause, kWonLine)) << plain.out;

    const Played paused = play("settings\npause on\nsettings\nstart FirstBase\nanswers "
                               "RRRRRRRRRR\nhome\nsettings\n");
    ASSERT_EQ(paused.code, 0) << paused.out;
    ASSERT_EQ(paused.lines.size(), 3u) << paused.out;
    EXPECT_EQ(paused.lines[0], "settings music=on effects=on pause=off") << "off by default";
    std::smatch withPause;
    ASSERT_TRUE(std::regex_match(paused.lines[1], withPause, kWonLine)) << paused.out;
    // The times are compared as printed, in minutes and seconds, so a difference below a second
    // can go unnoticed.
    EXPECT_EQ(withPause[1], withoutPause[1]) << "the stopwatch stands still while answers wait";
    EXPECT_EQ(paused.lines[2], "settings music=on effects=on pause=on");
    const Played again = play("settings\n");
    ASSERT_EQ(again.lines.size(), 1u) << again.out;
    EXPECT_EQ(again.lines[0], "settings music=on effects=on pause=on") << "kept across a restart";
}

TEST_F(WholeGame, AStepThatCannotHappenFailsNamingIt) {
    // No quiz has been started, so the expected screen is not there and the run ends with code 1
    // and no output.
    const Played run = play("expect QuizScreen\n");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.lines.empty());
    const Played refused = play("start FirstBase\nanswer sometimes\n");
    EXPECT_EQ(refused.code, 1) << "a line it does not understand is refused before play";
}

// Distinct colours in a coarse sample of the picture: a blank or one-colour frame has one.
int coloursIn(const engine::Texture& t) {
    std::vector<std::uint32_t> seen;
    // Every 24th pixel in both directions is enough; a picture 1080 wide gives 45 samples in a
    // row.
    for (int y = 0; y < t.height(); y += 24)
        for (int x = 0; x < t.width(); x += 24) {
            const auto c = t.getPixel(x, y);
            // For channels from 0 to 1, each is cut to 0..15 and packed into four bits, so white
            // becomes 0xFFF. Close shades fall together: 0.50 and 0.53 both give 7. Alpha is
            // ignored.
            const std::uint32_t key = (std::uint32_t(c.r * 15) << 8) |
                                      (std::uint32_t(c.g * 15) << 4) | std::uint32_t(c.b * 15);
            if (std::find(seen.begin(), seen.end(), key) == seen.end())
                seen.push_back(key);
        }
    return static_cast<int>(seen.size());
}

TEST_F(WholeGame, ScreenshotsShowEveryScreenAndVerdict) {
    const std::string shots = folder.path() + "/shots";
    // Answering the first question wrong leads to the lose screen, whose picture is among those
    // wanted below.
    const Played run =
        play("start FirstBase\nanswers WRRRRRRRRR\nexpect QuizLoseResultScreen\n", shots);
    ASSERT_EQ(run.code, 0) << run.out;
    std::vector<std::string> names;
    // The test does not create this folder itself; if the run left none, the iterator throws and
    // the test fails.
    for (const auto& e : std::filesystem::directory_iterator(shots))
        names.push_back(e.path().filename().string());
    for (const char* wanted : {"_SplashScreen.png", "_MainMenuScreen.png", "_QuizScreen.png",
                               "_QuizScreen-verdict.png", "_QuizLoseResultScreen.png"}) {
        // Matches by ending, since the start of the name is left open. The size check comes first
        // because a name shorter than the ending would make the unsigned subtraction wrap around.
        // "_QuizScreen.png" does not match the verdict picture, which ends in "-verdict.png".
        const auto it = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
            return n.size() > std::strlen(wanted) &&
                   n.compare(n.size() - std::strlen(wanted), std::string::npos, wanted) == 0;
        });
        ASSERT_NE(it, names.end()) << "no screenshot ending in " << wanted;
        const auto image = engine::loadImage(shots + "/" + *it);
        ASSERT_TRUE(image) << *it;
        EXPECT_EQ(image->width(), 1080);
        EXPECT_GT(coloursIn(*image), 4) << *it << " looks blank";
    }
}

} // namespace
