// The result screens after whole quizzes played through taps: the won screen's score, time,
// new-best label, best-time record, log lines and confetti; the lost screen's score, sound,
// review list and untouched best times; the home buttons; and the "00" score text.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/object.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/particle_burst.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/persistence/save_game_data.hpp"
#include "game/persistence/saved_data_handler.hpp"
#include "game/screens/score_text.hpp"
#include "game/screens/support/screen_world.hpp"
#include "game/utilities/utility.hpp"

namespace screens_test {
namespace {

using engine::TapResult;
using Kinds = std::set<AudioType>;

// Plays whole quizzes through taps and checks what the won and lost screens then show, sound, log
// and save. The play helper answers one question per letter and returns once the quiz screen has
// given way to a result, after which a test reads the screen, the best times in memory and, where
// it matters, the file on disk. A test keeps one ScreenWorld throughout, so best times and
// messages already given carry over from one of its quizzes to the next. The cases about old and
// new bests skip the taps and set up a finished quiz by hand, because they need a chosen time. The
// score text is checked on its own, without a world.
class ResultScreensTest : public ::testing::Test {
protected:
    ScreenWorld w;

    /// Plays a quiz of the category through taps: one letter per question, R right, W wrong,
    /// each answered `answerFrames` frames after the buttons open. Ends on the result screen.
    void play(QuizCategoryType category, const std::string& pattern, int answerFrames) {
        w.startQuiz(category);
        // The pattern needs one letter for each question of the quiz. A shorter one leaves the
        // quiz screen up, and the last assertion of this helper fails.
        for (std::size_t n = 0; n < pattern.size(); ++n) {
            ASSERT_TRUE(w.waitForAnswers()) << "question " << n + 1;
            w.step(answerFrames);
            // A letter other than R counts as a wrong answer.
            const int index = pattern[n] == 'R' ? w.rightIndex() : w.wrongIndex();
            ASSERT_EQ(w.tapOption(index), TapResult::Clicked) << "question " << n + 1;
            // n counts from 0 and the titles from 1, so the title after this question is n + 2:
            // "QUESTION 2" follows n = 0. After the last question that title does not come, and
            // the change of screen ends the wait instead.
            const std::string next = "QUESTION " + std::to_string(n + 2);
            ASSERT_TRUE(w.stepUntil(
                [&] {
                    return w.quizScreen().questionNumberText->text == next ||
                           w.current() != ScreenName::QuizScreen;
                },
                frames(5), "the next question or the end"));
        }
        ASSERT_NE(w.current(), ScreenName::QuizScreen);
    }
    // Gives -1 for a category that has no entry, which cannot be mistaken for 0, the value of a
    // category without a recorded time.
    float best(QuizCategoryType category) {
        for (const auto& entry : w.bestTimes().categoryStats)
            if (entry.categoryType == category)
                return entry.bestTiming;
        return -1;
    }
    bool newBestShown() { return w.wonScreen().newBestTimeText->object().activeSelf(); }
    bool saveProblemShown() { return w.wonScreen().saveProblemText->object().activeSelf(); }
    // The two sides are switched together, so each call also checks that they agree; the left one
    // then stands for both.
    bool confettiOn() {
        const bool left = w.wonScreen().confettiLeftParticle->activeSelf();
        EXPECT_EQ(left, w.wonScreen().confettiRightParticle->activeSelf());
        return left;
    }
    // Both result screens keep the button at the same path, so passing the screen as a plain
    // component serves either of them.
    engine::Button& homeButton(engine::Component& screen) {
        return *screen.object().find("Content/Safe/HomeButton")->getComponent<engine::Button>();
    }
};

TEST_F(ResultScreensTest, EveryAnswerRightWinsWithTheScoreTheTimeAndANewBest) {
    EXPECT_FALSE(confettiOn()) << "off from the first frame";
    w.heard();
    play(QuizCategoryType::ThirdBase, "RRR", frames(0.5));
    EXPECT_EQ(w.current(), ScreenName::QuizWonResultScreen);
    // Looks for one sound among several, because the clicks and answers of the whole quiz have
    // gathered since the last call.
    EXPECT_TRUE(w.heard().count(AudioType::GameWin));
    const float t = w.clock().GetElapsedTime();
    EXPECT_NEAR(t, 1.5f, 0.05f) << "three answers of 0.5 s, nothing else counted";
    EXPECT_FALSE(w.clock().IsRunning()) << "hiding the quiz screen stopped the stopwatch";

    QuizWonResultScreen& won = w.wonScreen();
    EXPECT_EQ(won.gameWonResultText->text, "03/03");
    EXPECT_EQ(won.timeTakenText->text, Utility::GetFormattedTimeString(t));
    EXPECT_EQ(won.timeTakenText->text, "00:01");
    EXPECT_TRUE(newBestShown());
    EXPECT_FALSE(saveProblemShown());
    // Compared exactly: the record has to be the stopwatch's own value, not one read back from the
    // "00:01" text.
    EXPECT_EQ(best(QuizCategoryType::ThirdBase), t);
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Debug, "Final Time"), 2);
    EXPECT_TRUE(w.rt.log.contains("Final Time Saved"));

    // Confetti 0.3 s of real time after the show.
    EXPECT_FALSE(confettiOn());
    w.step(frames(0.3) - 1);
    // At 0.02 s a frame the delay is 15 frames, so 14 frames after the show the confetti is still
    // off, and the next one switches it on.
    EXPECT_FALSE(confettiOn());
    w.step();
    EXPECT_TRUE(confettiOn());
    for (const auto* side : {&won.confettiLeftParticle, &won.confettiRightParticle}) {
        const auto* burst = (*side)->getComponent<engine::ParticleBurst>();
        ASSERT_NE(burst, nullptr);
        // Checked on the frame the objects come on, so the burst has to start from being switched
        // on, with no further call.
        EXPECT_GT(burst->aliveCount(), 0) << "switching it on throws the confetti";
    }

    // Home: a click, the main menu, the confetti off.
    w.heard();
    ASSERT_EQ(w.tap(homeButton(won)), TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::ButtonClick}));
    EXPECT_EQ(w.current(), ScreenName::MainMenuScreen);
    EXPECT_FALSE(confettiOn());
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();
}

// Stops between the last tap and the won screen, to show that a player who closes the game during
// the closing scenes keeps the time.
TEST_F(ResultScreensTest, TheWinningLastAnswerSavesTheTimeBeforeItsScenesPlay) {
    using Games::Data::SavedDataHandler;
    using Games::Data::SaveGameData;
    w.startQuiz(QuizCategoryType::SecondBase);
    // Does by hand what the play helper does, because that helper would carry on to the result
    // screen and miss the moment wanted here.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(w.waitForAnswers()) << "question " << n;
        w.step(frames(0.5));
        ASSERT_EQ(w.tapOption(w.rightIndex()), TapResult::Clicked) << "question " << n;
        if (n < 3) {
            ASSERT_TRUE(w.stepUntil(
                [&] {
                    return w.quizScreen().questionNumberText->text ==
                           "QUESTION " + std::to_string(n + 1);
                },
                frames(5), "the next question"));
        }
    }
    // The verdict and the answer's scenes are still to come, and the file has the time.
    ASSERT_EQ(w.current(), ScreenName::QuizScreen);
    const SavedDataHandler& handler = SavedDataHandler::Instance.get();
    // Loaded afresh with the handler's own defaults and password, so it shows what the file holds
    // and not what is in memory.
    const auto onDisk = SaveGameData::Load(handler._DefaultSaveData, handler.password);
    const auto& entries = w.bestTimes().categoryStats;
    // The file keeps bare times in the order of the categories in memory, so the place found in
    // one list is used in the other.
    std::size_t at = 0;
    while (at < entries.size() && entries[at].categoryType != QuizCategoryType::SecondBase)
        ++at;
    // Also catches a category that was not found, since the search then ends one past the last
    // entry.
    ASSERT_LT(at, onDisk.playerStats.size());
    const float t = w.clock().GetElapsedTime();
    EXPECT_NEAR(t, 1.5f, 0.05f);
    EXPECT_EQ(onDisk.playerStats[at], t);
    // The memory must still hold the old best here. The won screen compares against it, and a time
    // already recorded would equal the best and hide the "new best" label.
    EXPECT_EQ(best(QuizCategoryType::SecondBase), 0) << "the won screen records it in memory";

    ASSERT_TRUE(w.stepUntil([&] { return w.current() != ScreenName::QuizScreen; }, frames(10),
                            "the result screen"));
    EXPECT_EQ(w.current(), ScreenName::QuizWonResultScreen);
    EXPECT_TRUE(newBestShown()) << "still asked against the old best";
    EXPECT_EQ(best(QuizCategoryType::SecondBase), t);
    // The won screen must leave the file with the same contents that the last answer wrote.
    EXPECT_EQ(SaveGameData::Load(handler._DefaultSaveData, handler.password), onDisk);
}

TEST_F(ResultScreensTest, ASlowerWinKeepsTheBestAndHidesTheLabel) {
    play(QuizCategoryType::FirstBase, "RRR", frames(0.4));
    const float first = best(QuizCategoryType::FirstBase);
    ASSERT_TRUE(newBestShown());
    // Back to the menu first, so the second quiz starts the way a player would start it, with the
    // first record still in memory.
    w.quitToMenu();

    play(QuizCategoryType::FirstBase, "RRR", frames(1.2));
    EXPECT_EQ(w.current(), ScreenName::QuizWonResultScreen);
    EXPECT_FALSE(newBestShown());
    EXPECT_EQ(best(QuizCategoryType::FirstBase), first);
    // Three answers of 1.2 s make 3.6 s, written as "00:03": the part of a second is cut off, not
    // rounded up.
    EXPECT_EQ(w.wonScreen().timeTakenText->text, "00:03");
    EXPECT_EQ(best(QuizCategoryType::SecondBase), 0) << "other categories untouched";
}

// When nothing can be saved the won screen still says "new best", but also, once a run and under
// the time, that it could not be kept; the log says why.
TEST_F(ResultScreensTest, ANewBestThatCannotBeSavedIsSaidOnceUnderTheTime) {
    const std::string save = engine::Application::persistentDataPath() + "/GameData.dat";
    // The directory below cannot be created while a file of that name exists. Removing a file that
    // is not there does no harm; the call just returns false.
    std::filesystem::remove(save);
    std::filesystem::create_directory(save); // nothing can replace it
    // The three quizzes of this test use three categories, so each win is the first of its
    // category and counts as a new best.
    play(QuizCategoryType::ThirdBase, "RRR", frames(0.5));
    EXPECT_TRUE(newBestShown());
    EXPECT_TRUE(saveProblemShown());
    EXPECT_EQ(w.wonScreen().saveProblemText->text, "This time could not be saved.");
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error, "The best times cannot be saved: "), 1)
        << w.rt.log.text();
    w.quitToMenu();

    // The same world goes on, so this win meets the same failure and shows that the message and
    // the log line are not repeated.
    play(QuizCategoryType::FirstBase, "RRR", frames(0.5));
    EXPECT_TRUE(newBestShown());
    EXPECT_FALSE(saveProblemShown()) << "said once";
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error, "The best times cannot be saved: "), 1)
        << "the same reason is not logged again";
    w.quitToMenu();

    // Takes the directory away again, which works only while it is empty, and so makes room for a
    // real file.
    std::filesystem::remove(save);
    play(QuizCategoryType::SecondBase, "RRR", frames(0.5));
    EXPECT_FALSE(saveProblemShown());
    EXPECT_TRUE(std::filesystem::is_regular_file(save)) << "a new best is written at once";
}

/// The won screen shown on a quiz stopped at time t, against an earlier best.
struct BestCase {
    // Used as the end of the test's name, so it has to be unique and free of spaces.
    const char* name;
    // A negative value stands for "the same as the measured time", which is known only after the
    // stopwatch has stopped.
    float earlier; // the stored best; 0: none
    float t;
    bool label;
    // A negative value again means the measured time, that is, the new time has been recorded or
    // equals the old one.
    float after; // the stored best afterwards
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class WonBestTest : public ResultScreensTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(WonBestTest, TheLabelComparesAgainstTheOldBest) {
    const BestCase& c = GetParam();
    for (auto& entry : w.bestTimes().categoryStats)
        if (entry.categoryType == QuizCategoryType::ShortStop)
            entry.bestTiming = c.earlier;
    // A finished quiz with every answer right, stopped at exactly t.
    w.quiz().SetCategoryData(QuizCategoryType::ShortStop);
    // The won screen is shown directly below, so the score of a full win has to be put in place by
    // hand.
    w.quiz().correctAnswerCount = w.quiz().TotalQuestions();
    w.quiz().QuitOrCompleteQuiz();
    w.clock().StartTimer();
    // Turns seconds into 0.02 s frames, to the nearest whole: 2.0 / 0.02 + 0.5 is about 100.5, cut
    // to 100. Without the half, a quotient just under 100 would be cut to 99.
    w.step(static_cast<int>(c.t / 0.02f + 0.5f));
    w.clock().StopTimer();
    // The measured value is used from here on, since the sum of a hundred frame times need not be
    // exactly 2.0.
    const float t = w.clock().GetElapsedTime();
    ASSERT_NEAR(t, c.t, 0.01f);
    // The first loop has stored -1 as the best; this replaces it with the exact float just
    // measured, so that the two times are truly equal.
    if (c.earlier < 0) // the same time as the best
        for (auto& entry : w.bestTimes().categoryStats)
            if (entry.categoryType == QuizCategoryType::ShortStop)
                entry.bestTiming = t;
    // The comparison and the recording happen as the screen is shown, so the old best, the score
    // and the stopped clock must all be in place before this call.
    w.views().ChangeView(ScreenName::QuizWonResultScreen);
    EXPECT_EQ(newBestShown(), c.label);
    EXPECT_EQ(best(QuizCategoryType::ShortStop), c.after < 0 ? t : c.after);
    EXPECT_EQ(w.wonScreen().timeTakenText->text, Utility::GetFormattedTimeString(t));
}

// The "Faster" case expects 5.0 to be replaced by the measured time, and "Slower" expects 1.0 to
// stay. An equal time does not earn the label.
INSTANTIATE_TEST_SUITE_P(Bests, WonBestTest,
                         ::testing::Values(BestCase{"NoEarlierTime", 0, 2.0f, true, -1},
                                           BestCase{"Faster", 5.0f, 2.0f, true, -1},
                                           BestCase{"Slower", 1.0f, 2.0f, false, 1.0f},
                                           BestCase{"EqualToTheBest", -1, 2.0f, false, -1}),
                         [](const ::testing::TestParamInfo<BestCase>& info) {
                             return std::string(info.param.name);
                         });

// The delay runs on after the screen is left: 0.1 s before the tap and 0.2 s after it make up the
// 0.3 s at which the confetti starts.
TEST_F(ResultScreensTest, HomeBeforeTheConfettiStillLetsItsDelayedStartRun) {
    play(QuizCategoryType::SecondBase, "RRR", 1);
    w.step(frames(0.1));
    ASSERT_EQ(w.tap(homeButton(w.wonScreen())), TapResult::Clicked);
    EXPECT_FALSE(confettiOn());
    w.step(frames(0.2));
    EXPECT_TRUE(confettiOn()) << "the pending delayed action switches it on again";
}

// The wrong answer is in the middle, so the quiz has to go on to the third question before it is
// lost, and the score still counts the two right ones.
TEST_F(ResultScreensTest, AWrongAnswerLosesAfterEveryQuestionAndListsWhatWentWrong) {
    w.heard();
    play(QuizCategoryType::SecondBase, "RWR", frames(0.3));
    EXPECT_EQ(w.current(), ScreenName::QuizLoseResultScreen);
    EXPECT_TRUE(w.heard().count(AudioType::GameLose));
    EXPECT_FALSE(w.heard().count(AudioType::GameWin));
    QuizLoseResultScreen& lost = w.lostScreen();
    EXPECT_EQ(lost.gameLostResultText->text, "02/03");
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Debug, "Final Time"), 0) << "no time";
    // Nothing was recorded earlier in this world, so a lost quiz must leave each category at 0.
    for (const auto& entry : w.bestTimes().categoryStats)
        EXPECT_EQ(entry.bestTiming, 0) << entry.categoryName << ": nothing recorded";

    // One review row: the question, the answer given, the right one, why.
    ASSERT_EQ(lost.reviewEntries.size(), 1u);
    const auto& kept = w.quiz().WrongAnswers().at(0);
    const Games::UI::ReviewEntry& row = lost.reviewEntries[0].get();
    EXPECT_EQ(row.questionText->text, kept.questionText);
    EXPECT_EQ(row.chosenAnswerText->text, "Your answer: " + kept.chosenOptionText);
    EXPECT_EQ(row.rightAnswerText->text, "Right answer: " + kept.rightOptionText);
    EXPECT_EQ(row.explanationText->text, kept.explanation);
    // Compares the addresses of the two objects, so the row must hang directly under the list's
    // content and not merely look like it.
    EXPECT_EQ(&row.object().parent()->getComponent<engine::RectTransform>()->object(),
              &lost.reviewContent->object());
    EXPECT_GE(lost.reviewContent->sizeDelta().y,
              row.object().getComponent<engine::RectTransform>()->sizeDelta().y)
        << "the list is tall enough to scroll to its last row";

    // Home, and a second lost quiz rebuilds the list from that quiz alone.
    w.heard();
    ASSERT_EQ(w.tap(homeButton(lost)), TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::ButtonClick}));
    EXPECT_EQ(w.current(), ScreenName::MainMenuScreen);
    play(QuizCategoryType::FirstBase, "WWW", 1);
    EXPECT_EQ(lost.gameLostResultText->text, "00/03");
    // Three and not four: the row of the first lost quiz must be gone from the list.
    EXPECT_EQ(lost.reviewEntries.size(), 3u);
    // Gives the old row a frame to be removed. Children still waiting to be destroyed are then
    // left out of the count.
    w.step();
    std::size_t live = 0;
    for (std::size_t i = 0; i < lost.reviewContent->object().childCount(); ++i)
        live += lost.reviewContent->object().child(i).destroyPending() ? 0 : 1;
    EXPECT_EQ(live, 3u);
    // Three rows are taller than the list's window: it scrolls to the last one.
    auto* scroll =
        lost.object().find("Content/Safe/ReviewScroll")->getComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // The wheel checks below need room to scroll; with an offset range of 0 they would prove
    // nothing.
    EXPECT_GT(scroll->maxScrollOffset(), 0);

    // A mouse wheel or a trackpad over the list scrolls it, a notch at a time, to its end.
    const auto centre = scroll->object().getComponent<engine::RectTransform>()->windowCenter();
    ASSERT_TRUE(centre);
    // The event is only queued, so a frame has to be stepped before its effect can be read.
    // Negative notches move the list down.
    const auto wheel = [&](float notches) {
        w.rt.runtime.input().queuePointer(
            {engine::PointerEvent::Type::Wheel, *centre, 0, engine::Vec2{0, notches}});
        w.step();
    };
    wheel(-1);
    // One notch moves by the wheel step, unless the list has less than that left to scroll.
    EXPECT_NEAR(scroll->scrollOffset(), std::min(scroll->wheelStep, scroll->maxScrollOffset()),
                1e-3f);
    // Far more notches than the list is long, so the offset has to stop at the end and not run
    // past it.
    wheel(-100);
    EXPECT_NEAR(scroll->scrollOffset(), scroll->maxScrollOffset(), 1e-3f) << "to the last row";

    // Scrolled down, then shown again after another lost quiz: back at the first row.
    ASSERT_GT(scroll->scrollOffset(), 0);
    w.quitToMenu();
    play(QuizCategoryType::ThirdBase, "WWW", 1);
    w.step();
    // Three wrong answers give a list as long as before, so the 0 comes from going back to the top
    // and not from a list too short to scroll.
    EXPECT_EQ(scroll->scrollOffset(), 0);
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();
}

TEST(ScoreText, WritesEachNumberWithAtLeastTwoDigits) {
    struct Case {
        int correct, total;
        const char* text;
    };
    // Numbers of three digits are not cut, and a minus sign stands before the padding: -7 becomes
    // "-07", not "-7".
    const Case cases[] = {{7, 10, "07/10"},  {10, 10, "10/10"}, {0, 10, "00/10"},
                          {0, 0, "00/00"},   {3, 3, "03/03"},   {120, 150, "120/150"},
                          {-7, 10, "-07/10"}};
    for (const Case& c : cases)
        EXPECT_EQ(Games::UI::ScoreText(c.correct, c.total), c.text) << c.correct << "/" << c.total;
    // The smallest int, written as a difference because 2147483648 does not fit in an int. Its
    // positive counterpart does not fit either, so simply negating it to get the digits would
    // overflow.
    EXPECT_EQ(Games::UI::TwoDigitNumber(-2147483647 - 1), "-2147483648");
}

} // namespace
} // namespace screens_test
