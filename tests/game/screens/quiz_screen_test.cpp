// The quiz screen played through taps on the manual clock: a right and a wrong answer (locks,
// sounds, looks, verdict timing, the next question), the clock that counts only answer time,
// a replay, a Miscellaneous quiz's own buttons per question, and quits at every awkward
// moment of the question cycle.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/playable_director.hpp"
#include "engine/core/settings.hpp"
#include "game/screens/answer_pause.hpp"
#include "game/screens/support/screen_world.hpp"
#include "game/utilities/utility.hpp"

namespace screens_test {
namespace {

using engine::TapResult;
using Kinds = std::set<AudioType>;

// Drives the quiz screen through taps and counted frames and checks what the player sees, hears
// and can press at each step of a question. A test starts a quiz in its own ScreenWorld, waits for
// the answer buttons to open, taps, then steps to the frame just before an expected change and to
// the frame of the change itself. The helpers read the question on screen now, so their results
// change as the quiz moves on. Sounds gather until w.heard() reads and clears them, so tests call
// it before a tap to drop earlier ones. The quit tests inherit the same world and helpers and add
// a moment at which to leave.
class QuizScreenTest : public ::testing::Test {
protected:
    ScreenWorld w;

    // Needs a current visual player, which is gone once a quiz has been quit. The index is the
    // option's place among the answer buttons, and at() throws for an option that has no scene.
    engine::PlayableDirector& answerScene(int index) {
        return w.quiz().CurrentVisualPlayer()->optionsPlayableDirector.at(index).get();
    }
    engine::PlayableDirector& introScene() {
        return w.quiz().CurrentVisualPlayer()->initialPlayableDirector.get();
    }
    // Read from the live buttons and not from the quiz data, so a comparison shows which list the
    // buttons were really built from.
    std::vector<std::string> optionTexts() {
        std::vector<std::string> out;
        for (const auto& b : w.options())
            out.push_back(b->optionText->text);
        return out;
    }
    /// Every answer button and the replay button refuse taps (they may also be out of reach,
    /// on a panel moving in).
    void expectLocked(const std::string& when) {
        // Asks the flag and also presses for real: if a lock failed, the press would answer the
        // question and upset the checks that follow. An option may give any result but Clicked,
        // while the replay button has to report exactly NotInteractable.
        for (std::size_t i = 0; i < w.options().size(); ++i) {
            EXPECT_FALSE(w.options()[i]->optionButton->isInteractable()) << i << " " << when;
            EXPECT_NE(w.tapOption(static_cast<int>(i)), TapResult::Clicked) << i << " " << when;
        }
        EXPECT_EQ(w.tap(w.quizScreen().replayButton.get()), TapResult::NotInteractable) << when;
    }
    std::string clockText() { return w.quizScreen().timerText->text; }
};

TEST_F(QuizScreenTest, ARightAnswerLocksSoundsMarksWaitsASecondAndBringsTheNextQuestion) {
    w.startQuiz(QuizCategoryType::FirstBase);
    QuizScreen& s = w.quizScreen();
    // Taken from the quiz's list by position, so it still means the first question after the
    // screen has gone on to the second.
    const auto& first = *w.quiz().CurrentQuizQuestions().at(0);

    // The first question is set up at once, without the panel moving.
    EXPECT_EQ(w.current(), ScreenName::QuizScreen);
    EXPECT_EQ(s.questionNumberText->text, "QUESTION 1");
    EXPECT_EQ(s.questionIndexText->text, "Que: " + std::to_string(first.questionIndex));
    EXPECT_EQ(s.questionText->text, first.questionText);
    EXPECT_EQ(optionTexts(),
              (std::vector<std::string>{"FirstBase A", "FirstBase B", "FirstBase C"}));
    EXPECT_FALSE(s.fadeQueAnimate->isAnimationRunning);
    EXPECT_EQ(w.panelX(), 0);
    EXPECT_FALSE(w.bannerShown());
    w.step();
    EXPECT_EQ(clockText(), "00:00");
    expectLocked("while the introduction is due");

    // The introduction starts 0.5 s later and opens the buttons when it ends.
    w.step(frames(0.5) - 2);
    // The single frame stepped before the lock check counts towards the delay. At 0.02 s a frame,
    // 0.5 s is 25 frames: 1 + 23 have passed here with nothing played, and the next step is the
    // 25th.
    EXPECT_EQ(introScene().playCount(), 0);
    w.step();
    EXPECT_EQ(introScene().playCount(), 1);
    ASSERT_TRUE(w.waitForAnswers());
    EXPECT_EQ(w.clock().GetElapsedTime(), 0) << "no time counted before the buttons opened";

    // Answer time counts; the press stops it.
    w.step(frames(0.4));
    // Kept as the reference for the rest of the test: the stopwatch has to show this value through
    // the verdict, the scene, the gap and the next introduction.
    const float answered = w.clock().GetElapsedTime();
    // The tolerance is just over one 0.02 s frame, so it does not matter whether the frame in
    // which the buttons opened is counted.
    EXPECT_NEAR(answered, 0.4f, 0.021f);
    // Drops what the introduction may have sounded, so that the next call returns only what the
    // tap caused.
    w.heard();
    ASSERT_EQ(w.tapOption(w.rightIndex()), TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::CorrectAnswer}));
    EXPECT_EQ(w.quiz().correctAnswerCount, 1);
    EXPECT_EQ(w.look(*w.options()[w.rightIndex()]), "right");
    EXPECT_EQ(w.look(*w.options()[w.wrongIndex()]), "normal");
    EXPECT_TRUE(w.bannerShown());
    EXPECT_EQ(s.answerText->text, "Correct Answer");
    EXPECT_EQ(w.bannerColour(), "right");
    expectLocked("during the verdict");
    // The lock check has just pressed each option and the replay button, so an empty set also
    // shows that a refused press makes no click.
    EXPECT_EQ(w.heard(), Kinds{}) << "a second press does nothing";

    // One second of verdict, the clock standing still; then the right answer's scene.
    w.step(frames(1.0) - 1);
    EXPECT_TRUE(w.bannerShown());
    // Compared exactly, because a stopped stopwatch returns the very same float; a single frame
    // leaking in would fail here.
    EXPECT_EQ(w.clock().GetElapsedTime(), answered);
    w.step();
    EXPECT_FALSE(w.bannerShown());
    EXPECT_TRUE(answerScene(w.rightIndex()).playing());
    EXPECT_TRUE(w.explanationShown());
    EXPECT_EQ(s.explanationText->text, first.explanation);
    EXPECT_EQ(w.look(*w.options()[w.rightIndex()]), "right") << "kept through the scene";

    // The scene ends: looks reset, explanation gone, panel out; 0.5 s later the next question.
    ASSERT_TRUE(w.stepUntil([&] { return s.fadeQueAnimate->isAnimationRunning; }, frames(1),
                            "the panel moving out"));
    // Checked on the frame in which the panel is first seen moving, so the looks and the
    // explanation must be cleared by then and not at some later point of the gap.
    EXPECT_FALSE(w.explanationShown());
    for (const auto& b : w.options())
        EXPECT_EQ(w.look(*b), "normal");
    // Panel positions run along x: 0 is in place, negative is out to the left, positive is the
    // side a new question enters from. The quit tests rely on the sign of this target to recognise
    // the gap.
    EXPECT_EQ(s.fadeQueAnimate->toPosition.x, -3800);
    EXPECT_EQ(s.questionNumberText->text, "QUESTION 1");
    w.step(frames(0.5) - 1);
    // The old number has to stand for the whole gap: 24 frames after the panel starts it is
    // unchanged, and the 25th brings the new question.
    EXPECT_EQ(s.questionNumberText->text, "QUESTION 1");
    w.step();
    EXPECT_EQ(s.questionNumberText->text, "QUESTION 2");
    EXPECT_EQ(s.fadeQueAnimate->fromPosition.x, 3800) << "the new question comes in from the right";
    EXPECT_EQ(s.fadeQueAnimate->toPosition.x, 0);
    expectLocked("while the next introduction is due");
    ASSERT_TRUE(w.waitForAnswers());
    // The stopwatch is not reset for a new question. It carries on from the earlier value, so the
    // final time is the sum of the answer times: 0.4 s after the first answer is still 0.4 s when
    // the second question opens.
    EXPECT_NEAR(w.clock().GetElapsedTime(), answered, 1e-4) << "nothing counted in between";
    EXPECT_FALSE(s.fadeQueAnimate->isAnimationRunning);
    EXPECT_EQ(w.panelX(), 0);
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();
}

// Follows the longer path of a wrong pick: verdict, the chosen option's scene, a second verdict,
// the right option's scene, and only then the next question.
TEST_F(QuizScreenTest, AWrongAnswerPlaysTheChosenSceneThenMarksTheRightOne) {
    w.startQuiz(QuizCategoryType::SecondBase);
    QuizScreen& s = w.quizScreen();
    ASSERT_TRUE(w.waitForAnswers());
    // Both indices are taken once, before the tap, since the checks below follow the same two
    // buttons through four phases.
    const int right = w.rightIndex();
    const int wrong = w.wrongIndex();
    const auto& question = *s.currentQuestionData;
    w.heard();
    ASSERT_EQ(w.tapOption(wrong), TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::WrongAnswer}));
    EXPECT_EQ(w.quiz().correctAnswerCount, 0);
    EXPECT_EQ(w.look(*w.options()[wrong]), "wrong");
    // The right option must not be given away yet; it is marked only when its own scene starts.
    EXPECT_EQ(w.look(*w.options()[right]), "normal");
    EXPECT_TRUE(w.bannerShown());
    EXPECT_EQ(s.answerText->text, "Wrong Answer");
    EXPECT_EQ(w.bannerColour(), "wrong");
    expectLocked("during the verdict");

    // After a second the chosen option's scene plays, with the banner hidden.
    w.step(frames(1.0) - 1);
    EXPECT_TRUE(w.bannerShown());
    w.step();
    EXPECT_FALSE(w.bannerShown());
    EXPECT_TRUE(answerScene(wrong).playing());
    EXPECT_FALSE(answerScene(right).playing());
    EXPECT_FALSE(w.explanationShown()) << "the explanation belongs to the right answer's scene";
    EXPECT_EQ(w.look(*w.options()[wrong]), "wrong") << "through the chosen option's scene";

    // Its end: "Correct Answer" for a second, the pressed button still wrong.
    ASSERT_TRUE(w.stepUntil([&] { return w.bannerShown(); }, frames(1), "the second verdict"));
    // The banner was seen hidden when the chosen scene began, so the wait above can only have
    // ended on a new showing and not on the first verdict.
    EXPECT_EQ(s.answerText->text, "Correct Answer");
    EXPECT_EQ(w.bannerColour(), "right") << "the right answer's colour, after a wrong pick too";
    EXPECT_EQ(w.look(*w.options()[wrong]), "wrong");
    w.step(frames(1.0) - 1);
    EXPECT_TRUE(w.bannerShown());
    w.step();
    EXPECT_FALSE(w.bannerShown());
    // Both looks change on the frame the second verdict ends: the pressed button is cleared as the
    // right one is marked, so the two marks are not shown together.
    EXPECT_EQ(w.look(*w.options()[wrong]), "normal");
    EXPECT_EQ(w.look(*w.options()[right]), "right");
    EXPECT_TRUE(answerScene(right).playing());
    EXPECT_TRUE(w.explanationShown());
    expectLocked("during the right answer's scene");

    // The quiz keeps the wrong answer for the lost screen.
    ASSERT_EQ(w.quiz().WrongAnswers().size(), 1u);
    const auto& kept = w.quiz().WrongAnswers()[0];
    EXPECT_EQ(kept.questionText, question.questionText);
    // The options are lettered in order, so index 0 gives "SecondBase A" and index 1 gives
    // "SecondBase B". The texts therefore prove that the right indices were stored, not just some
    // option.
    EXPECT_EQ(kept.chosenOptionText, "SecondBase " + std::string(1, char('A' + wrong)));
    EXPECT_EQ(kept.rightOptionText, "SecondBase " + std::string(1, char('A' + right)));
    EXPECT_EQ(kept.explanation, question.explanation);

    // Then the next question, every look cleared.
    ASSERT_TRUE(w.stepUntil([&] { return s.questionNumberText->text == "QUESTION 2"; }, frames(2),
                            "the second question"));
    for (const auto& b : w.options())
        EXPECT_EQ(w.look(*b), "normal");
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();
}

TEST_F(QuizScreenTest, PauseAfterEachAnswerHoldsTheVerdictAndExplanationUntilATap) {
    // The setting is held outside the test's world and would stay on for later tests in the same
    // process. A failed ASSERT returns from the test at once, so the key is removed in a
    // destructor, which runs on that way out too.
    struct Reset {
        ~Reset() { engine::Settings::deleteKey(Games::UI::kPauseAfterAnswerKey); }
    } reset;
    Games::UI::SetPauseAfterAnswer(true);
    w.startQuiz(QuizCategoryType::FirstBase);
    QuizScreen& s = w.quizScreen();
    engine::Object& layer = s.continueLayer.get();
    // The layer is pressed through its rectangle, the same way before and after the hold, so the
    // tap result alone tells whether it is there to take the press.
    const auto& tapLayer = *layer.getComponent<engine::RectTransform>();

    // Both cases run in one quiz, one after the other, so the expected number depends on their
    // order: the first answers question 1 and leads to 2, the second answers question 2 and leads
    // to 3.
    struct Case {
        bool right;
        const char* verdict;
        const char* next; // the question that comes after the tap
    };
    for (const Case& c :
         {Case{true, "Correct Answer", "QUESTION 2"}, Case{false, "Wrong Answer", "QUESTION 3"}}) {
        // The previous pass ends as the new question appears, with its buttons still locked until
        // the introduction is over.
        ASSERT_TRUE(w.waitForAnswers()) << c.verdict;
        w.step(frames(0.4));
        const float answered = w.clock().GetElapsedTime();
        ASSERT_EQ(w.tapOption(c.right ? w.rightIndex() : w.wrongIndex()), TapResult::Clicked);
        EXPECT_FALSE(layer.activeSelf()) << "nothing is held during the verdict";
        // The limit has to cover the wrong pick, which goes through two verdicts and two scenes
        // before it reaches the hold.
        ASSERT_TRUE(w.stepUntil([&] { return s.IsHoldingAnswer(); }, frames(5), "the hold"));

        // Held: the explanation stays, the verdict shows again with its colour, nothing moves
        // on and the clock stands still, however long the player reads.
        EXPECT_TRUE(layer.activeSelf());
        EXPECT_TRUE(w.explanationShown()) << c.verdict;
        // After a wrong pick this is "Wrong Answer", the player's own result, although the last
        // banner before the hold said "Correct Answer".
        EXPECT_EQ(s.continueVerdictText->text, c.verdict);
        EXPECT_EQ(s.continueBadge->color, c.right ? s.rightVerdictColor : s.wrongVerdictColor);
        const std::string number = s.questionNumberText->text;
        // Thirty seconds is far longer than the one-second verdict and the 0.5 s gap, so a timer
        // still running behind the hold would show itself in the checks below.
        w.step(frames(30));
        EXPECT_TRUE(s.IsHoldingAnswer());
        EXPECT_TRUE(w.explanationShown());
        EXPECT_EQ(s.questionNumberText->text, number);
        EXPECT_FALSE(s.fadeQueAnimate->isAnimationRunning);
        EXPECT_EQ(w.clock().GetElapsedTime(), answered) << "the stopwatch waits with the player";
        // Locked, and out of reach: the layer over them takes every tap (and goes on).
        for (const auto& b : w.options())
            EXPECT_FALSE(b->optionButton->isInteractable());
        EXPECT_FALSE(s.replayButton->isInteractable());

        // A tap goes on: one click, and the next question as without the hold.
        w.heard();
        ASSERT_EQ(w.tap(tapLayer), TapResult::Clicked);
        EXPECT_EQ(w.heard(), (Kinds{AudioType::ButtonClick}));
        EXPECT_FALSE(s.IsHoldingAnswer());
        EXPECT_FALSE(layer.activeSelf());
        EXPECT_FALSE(w.explanationShown());
        EXPECT_TRUE(s.fadeQueAnimate->isAnimationRunning) << "the panel moves out at once";
        w.step(frames(0.5));
        EXPECT_EQ(s.questionNumberText->text, c.next);
    }
    ASSERT_TRUE(w.waitForAnswers());
    // The layer's object is still there but switched off, so a press at its place must not land on
    // it.
    EXPECT_EQ(w.tap(tapLayer), TapResult::Unreachable) << "no layer while answering";
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();
}

TEST_F(QuizScreenTest, AReplayLocksTheButtonsAndStopsTheClockUntilTheIntroductionEnds) {
    w.startQuiz(QuizCategoryType::ThirdBase);
    ASSERT_TRUE(w.waitForAnswers());
    // Gives the stopwatch a value above zero, so that a replay resetting it would be noticed as
    // well as one that lets it run.
    w.step(frames(0.2));
    w.heard();
    ASSERT_EQ(w.tap(w.quizScreen().replayButton.get()), TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::ButtonClick}));
    // Read after the tap and before another frame is stepped, so it is the value at which the
    // replay stopped the stopwatch.
    const float before = w.clock().GetElapsedTime();
    EXPECT_TRUE(introScene().playing());
    expectLocked("during the replay");
    w.step(frames(0.1) - 1);
    EXPECT_EQ(w.clock().GetElapsedTime(), before);
    ASSERT_TRUE(w.waitForAnswers());
    // One play from the start of the question and one from the replay.
    EXPECT_EQ(introScene().playCount(), 2);
    w.step(frames(0.2));
    EXPECT_GT(w.clock().GetElapsedTime(), before);
}

TEST_F(QuizScreenTest, TheClockShowsTheStopwatchEveryFrameWhileShown) {
    w.startQuiz(QuizCategoryType::FirstBase);
    ASSERT_TRUE(w.waitForAnswers());
    w.step(frames(2.0));
    // One more frame puts the time at about 2.02 s. Without it, summed float rounding could leave
    // the time just under two seconds, which would be written as "00:01".
    w.step();
    EXPECT_EQ(clockText(), Utility::GetFormattedTimeString(w.clock().GetElapsedTime()));
    EXPECT_EQ(clockText(), "00:02");
    // The quit popup lies over the screen and leaves the clock running.
    w.heard();
    ASSERT_EQ(w.tap(*w.quizScreen()
                         .object()
                         .find("Content/Safe/TopBar/QuitButton")
                         ->getComponent<engine::Button>()),
              TapResult::Clicked);
    EXPECT_EQ(w.heard(), (Kinds{AudioType::ButtonClick}));
    // Relies on the quit popup being the first entry in the list of popups.
    EXPECT_TRUE(w.views().popups[0].popup->isActive);
    EXPECT_TRUE(w.rt.log.contains("QuitPopUp"));
    const float open = w.clock().GetElapsedTime();
    w.step(frames(1.0));
    EXPECT_NEAR(w.clock().GetElapsedTime() - open, 1.0f, 0.021f);
}

TEST_F(QuizScreenTest, AMiscellaneousQuizBuildsEachQuestionsOwnButtons) {
    w.startQuiz(QuizCategoryType::Miscellaneous);
    QuizScreen& s = w.quizScreen();
    // n follows the number on the screen, so each pass must end with the next question already
    // shown; the wait at the bottom sees to that.
    for (int n = 1; n <= w.quiz().TotalQuestions(); ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        // Fetched anew in each pass, because the screen points to another question by then.
        const auto& question = *s.currentQuestionData;
        EXPECT_EQ(optionTexts(), question.options) << "the question's own list";
        // rfind with position 0 can match only at the very start: it returns 0 for a text
        // beginning with "Misc" and npos for others, so this fails just for a text from the shared
        // list.
        EXPECT_NE(optionTexts().front().rfind("Misc", 0), 0u) << "not the quiz's shared list";
        // Only the current buttons are left under the grid once the frame is over.
        w.step();
        // Children that are switched off are left out, so the count is of buttons the player could
        // see.
        std::size_t live = 0;
        for (std::size_t i = 0; i < s.optionsParent->object().childCount(); ++i)
            live += s.optionsParent->object().child(i).activeSelf() ? 1 : 0;
        EXPECT_EQ(live, question.options.size());
        expectLocked("as they are built");
        ASSERT_TRUE(w.waitForAnswers());
        // The answer is judged by this index, so the rebuilt buttons must be numbered from 0 again
        // for each question, whatever the number of options before.
        for (std::size_t i = 0; i < w.options().size(); ++i)
            EXPECT_EQ(w.options()[i]->CurrentOptionIndex(), static_cast<int>(i));
        ASSERT_EQ(w.tapOption(w.rightIndex()), TapResult::Clicked);
        // After the last question no further number appears; the wait for the won screen below the
        // loop takes over.
        if (n < w.quiz().TotalQuestions()) {
            ASSERT_TRUE(w.stepUntil(
                [&] { return s.questionNumberText->text == "QUESTION " + std::to_string(n + 1); },
                frames(4), "the next question"));
        }
    }
    EXPECT_TRUE(w.stepUntil([&] { return w.current() == ScreenName::QuizWonResultScreen; },
                            frames(4), "the won screen"));
}

// -- Quits

/// Where in the question cycle the player quits.
enum class QuitAt { Verdict, WrongVerdict, GapBetweenQuestions, GapAfterLastQuestion };

struct QuitCase {
    // Becomes the end of the test's name, so GoogleTest needs it to be unique and made of letters,
    // digits and underscores only.
    const char* name;
    QuitAt at;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class QuitTest : public QuizScreenTest, public ::testing::WithParamInterface<QuitCase> {
protected:
    /// Answers right until the last question (when asked), then brings the quiz to the moment.
    void reach(QuitAt at) {
        const int total = w.quiz().TotalQuestions();
        // The gap after the last question is reached only by answering them all; the other moments
        // come within the first question's cycle.
        const int answers = at == QuitAt::GapAfterLastQuestion ? total : 1;
        // The wait looks at the panel's target and not at its running flag, because the panel also
        // runs when it comes in. Going out the target is -3800, coming in it is 0, so a question
        // that has just arrived cannot end the wait early.
        for (int n = 1; n <= answers; ++n) {
            ASSERT_TRUE(w.waitForAnswers());
            const bool wrong = at == QuitAt::WrongVerdict;
            ASSERT_EQ(w.tapOption(wrong ? w.wrongIndex() : w.rightIndex()), TapResult::Clicked);
            if (at == QuitAt::Verdict || at == QuitAt::WrongVerdict) {
                // Halfway through the one-second verdict, so hiding the banner is still pending
                // when the player quits.
                w.step(frames(0.5));
                ASSERT_TRUE(w.bannerShown());
                return;
            }
            // On to the gap that follows this answer's scene.
            ASSERT_TRUE(w.stepUntil([&] { return w.quizScreen().fadeQueAnimate->toPosition.x < 0; },
                                    frames(3), "the panel moving out"));
            // Only 0.2 s into the 0.5 s gap, which leaves the step to the next question or to the
            // result still to come.
            w.step(frames(0.2));
            if (n < answers) {
                ASSERT_TRUE(w.waitForAnswers());
            }
        }
    }
};

TEST_P(QuitTest, NothingFurtherHappensAndThePanelIsBackForTheNextQuiz) {
    w.startQuiz(QuizCategoryType::FirstBase);
    reach(GetParam().at);
    const bool inVerdict = w.bannerShown();
    w.quitToMenu();
    // Drops the sounds of the quiz and of quitting, so the check below covers only the wait that
    // follows.
    w.heard();
    // Long enough for the rest of a verdict, a scene and a gap, so a step that survived the quit
    // would have acted by now.
    w.step(frames(5.0));

    EXPECT_EQ(w.current(), ScreenName::MainMenuScreen) << "no result screen";
    EXPECT_FALSE(w.bannerShown()) << (inVerdict ? "the verdict still hides after its second" : "");
    EXPECT_FALSE(w.quiz().CurrentVisualPlayer()) << "no scene plays";
    EXPECT_FALSE(w.quiz().isQuizRunning);
    EXPECT_EQ(w.heard(), Kinds{}) << "no result sound";
    // Matters for the two gap cases, where the panel was on its way to -3800 when the player left.
    EXPECT_EQ(w.panelX(), 0) << "the panel is back in place";
    EXPECT_FALSE(w.quizScreen().fadeQueAnimate->isAnimationRunning);
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 0) << w.rt.log.text();

    // The next quiz starts from its first question, undisturbed.
    w.startQuiz(QuizCategoryType::SecondBase);
    EXPECT_EQ(w.quizScreen().questionNumberText->text, "QUESTION 1");
    ASSERT_TRUE(w.waitForAnswers());
    // Asked a second time once the introduction is over, so a late step of the old quiz that moved
    // the new one on would be seen.
    EXPECT_EQ(w.quizScreen().questionNumberText->text, "QUESTION 1");
    EXPECT_EQ(w.panelX(), 0);
}

// The generator takes the case's own name, which gives endings such as "/WrongVerdict" in place of
// a bare index.
INSTANTIATE_TEST_SUITE_P(
    Moments, QuitTest,
    ::testing::Values(QuitCase{"RightVerdict", QuitAt::Verdict},
                      QuitCase{"WrongVerdict", QuitAt::WrongVerdict},
                      QuitCase{"GapBetweenQuestions", QuitAt::GapBetweenQuestions},
                      QuitCase{"GapAfterLastQuestion", QuitAt::GapAfterLastQuestion}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

// Differs from the quit tests in leaving no pause: the old quiz's pending step falls due while the
// new quiz is already running, and it must not act on it.
TEST_F(QuizScreenTest, ANewQuizStartedWhileAStepOfTheOldOneIsPendingStartsClean) {
    w.startQuiz(QuizCategoryType::FirstBase);
    ASSERT_TRUE(w.waitForAnswers());
    ASSERT_EQ(w.tapOption(w.rightIndex()), TapResult::Clicked);
    ASSERT_TRUE(w.stepUntil([&] { return w.quizScreen().fadeQueAnimate->toPosition.x < 0; },
                            frames(3), "the panel moving out"));
    w.quitToMenu();
    w.startQuiz(QuizCategoryType::ThirdBase); // within the old quiz's 0.5 s gap
    EXPECT_EQ(w.panelX(), 0);
    // Outlasts what is left of the old 0.5 s gap, so the checks below come after the moment the
    // old step was due.
    w.step(frames(1.0));
    EXPECT_EQ(w.quizScreen().questionNumberText->text, "QUESTION 1");
    // The screen's text and the quiz's own count are both checked, since a stray step could move
    // one without the other.
    EXPECT_EQ(w.quiz().CurrentQuestionNumber(), 1);
    ASSERT_TRUE(w.waitForAnswers());
    EXPECT_EQ(w.panelX(), 0);
}

} // namespace
} // namespace screens_test

namespace screens_test {
namespace {

// Shows how the cycle stops when a scene is missing: one error is logged, and the quiz stays on
// the question instead of skipping ahead.
TEST_F(QuizScreenTest, AnOptionWithNoSceneEndsTheChainWithTheButtonsLocked) {
    w.startQuiz(QuizCategoryType::FirstBase);
    ASSERT_TRUE(w.waitForAnswers());
    // A fourth option the question's scene has no answer scene for.
    w.quiz().GetCurrentOptionsData().push_back("FirstBase D");
    // The buttons are built from the list only when this is called, so the added text has no
    // button before it.
    w.quizScreen().CreateOptions();
    // The introduction opened the earlier buttons, not the ones just built, so these are opened by
    // hand.
    w.quizScreen().ToggleOptionsInteraction(true);
    w.step();
    // Index 3 is the fourth button; the question came with three options, A to C.
    ASSERT_EQ(w.tapOption(3), TapResult::Clicked);
    // One frame past the verdict, when the chosen option's scene would have started.
    w.step(frames(1.0) + 1);
    EXPECT_EQ(w.rt.log.count(engine::LogLevel::Error), 1) << w.rt.log.text();
    w.step(frames(5.0));
    EXPECT_EQ(w.quizScreen().questionNumberText->text, "QUESTION 1") << "the quiz goes no further";
    EXPECT_EQ(w.current(), ScreenName::QuizScreen);
    for (const auto& b : w.options())
        EXPECT_FALSE(b->optionButton->isInteractable());
    // The press stopped the stopwatch, and as no further question opens its buttons, nothing
    // starts it again.
    EXPECT_FALSE(w.clock().IsRunning());
}

} // namespace
} // namespace screens_test
