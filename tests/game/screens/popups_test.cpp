// The quit popup over a running quiz (yes, no, Escape) and the settings popup.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/input.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/screens/quit_pop_up.hpp"
#include "game/screens/settings_popup.hpp"
#include "support/screens_world.hpp"

namespace {

using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizCategoryType;
using Games::UI::PopupName;
using Games::UI::QuitPopUp;
using Games::UI::ScreenName;
using screens_test::ScreensWorld;

enum class Answer { Yes, No, Escape };

// The expected outcome of one answer: the click sounds it adds, whether the quiz goes on, and the
// screen left showing.
struct Close {
    Answer answer;
    std::size_t clicks;
    bool quizRunsOn;
    const char* screenAfter;
};
// These names also serve as test names, so they must be distinct and free of spaces.
const char* answerName(Answer a) {
    switch (a) {
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    case Answer::Escape:
        return "Escape";
    }
    return "Unknown";
}
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Close& c, std::ostream* os) {
    *os << answerName(c.answer);
}

class QuitPopUpCloses : public ::testing::TestWithParam<Close> {};

TEST_P(QuitPopUpCloses, EndsTheQuizOnlyOnYes) {
    const Close& c = GetParam();
    ScreensWorld w;
    // The manager comes with the world, so fetch it after w is built. SetCategoryData() then sets
    // the quiz running before its screen is shown.
    auto& quiz = QuestionVisualManager::Instance.get();
    quiz.SetCategoryData(QuizCategoryType::ThirdBase);
    w.controller().ChangeView(ScreenName::QuizScreen);
    w.controller().ShowPopup(PopupName::QuitPopUp);
    w.step();
    auto& popup = w.get<QuitPopUp>("QuitPopUp");
    ASSERT_TRUE(popup.isActive);

    const std::size_t before = w.clicksPlaying();
    switch (c.answer) {
    case Answer::Yes:
        ASSERT_EQ(w.tap("QuitPopUp/Frame/Panel/YesButton"), engine::TapResult::Clicked);
        break;
    case Answer::No:
        ASSERT_EQ(w.tap("QuitPopUp/Frame/Panel/NoButton"), engine::TapResult::Clicked);
        break;
    case Answer::Escape:
        // The key is only queued here, so a frame has to pass before the popup can react to it.
        w.world.runtime.input().queueKeyDown(engine::Key::Escape);
        w.step();
        break;
    }
    EXPECT_EQ(w.clicksPlaying() - before, c.clicks);
    EXPECT_FALSE(popup.isActive);
    w.step(); // closing has no animation: the canvas goes off with the next frame
    EXPECT_FALSE(popup.canvas->enabled());
    EXPECT_EQ(quiz.isQuizRunning, c.quizRunsOn);
    EXPECT_EQ(w.current(), c.screenAfter);
}

// Yes is the one answer that stops the quiz and returns to the menu; Escape ends as No does, but
// adds 0 clicks instead of 1.
INSTANTIATE_TEST_SUITE_P(Rows, QuitPopUpCloses,
                         ::testing::Values(Close{Answer::Yes, 1, false, "MainMenuScreen"},
                                           Close{Answer::No, 1, true, "QuizScreen"},
                                           Close{Answer::Escape, 0, true, "QuizScreen"}),
                         [](const ::testing::TestParamInfo<Close>& info) {
                             return std::string(answerName(info.param.answer));
                         });

TEST(QuitPopUp, YesThenANewQuizStartsFromItsFirstQuestion) {
    ScreensWorld w;
    auto& quiz = QuestionVisualManager::Instance.get();
    quiz.SetCategoryData(QuizCategoryType::FirstBase);
    // Set by hand, as if three answers had been right, so that the 0 checked at the end shows a
    // real reset and not a count that was 0 all along.
    quiz.correctAnswerCount = 3;
    w.controller().ChangeView(ScreenName::QuizScreen);
    w.controller().ShowPopup(PopupName::QuitPopUp);
    w.step();
    w.get<QuitPopUp>("QuitPopUp").OnYesBtnPressed();
    EXPECT_FALSE(quiz.isQuizRunning);
    // The same manager starts the next quiz with nothing rebuilt in between, so anything left over
    // from the quiz that was quit would show here.
    quiz.SetCategoryData(QuizCategoryType::SecondBase);
    EXPECT_EQ(quiz.correctAnswerCount, 0);
    EXPECT_TRUE(quiz.isQuizRunning);
}

TEST(SettingsPopup, OpensAndClosesLikeAnyPopup) {
    ScreensWorld w;
    auto& popup = w.get<Games::UI::SettingsPopup>("SettingsPopup");
    EXPECT_FALSE(popup.isActive);
    EXPECT_FALSE(popup.canvas->enabled()) << "popups start closed";
    w.controller().ShowPopup(PopupName::SettingsPopup);
    // Opening takes effect within the call: the canvas is on before a frame passes. Closing is
    // checked in two stages, isActive right after the tap and the canvas one frame later.
    EXPECT_TRUE(popup.canvas->enabled());
    w.step(10); // the panel pops in
    ASSERT_EQ(w.tap("SettingsPopup/Frame/Panel/CloseButton"), engine::TapResult::Clicked);
    EXPECT_FALSE(popup.isActive);
    w.step();
    EXPECT_FALSE(popup.canvas->enabled());
}

} // namespace
