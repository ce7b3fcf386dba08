/*
 * Turns the figures of the quiz just ended into the won screen. Show drives it: the elapsed time
 * comes from the stopwatch singleton, the score and category from the quiz manager, and
 * SetFinalScore writes them into the labels. A full score also passes through playerQuizStats,
 * which judges and records the time, and a new best goes on to the save handler. Those singletons
 * must be in place before Show runs.
 */
#include "game/screens/quiz_won_result_screen.hpp"

#include "engine/core/log.hpp"
#include "engine/data/field_visitor.hpp"
#include "game/persistence/saved_data_handler.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "game/screens/score_text.hpp"
#include "game/ui/view_controller.hpp"
#include "game/utilities/helper_execute.hpp"
#include "game/utilities/utility.hpp"

namespace Games::UI {

using Games::Pennantia::AudioManager;
using Games::Pennantia::AudioType;
using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizTimeHandler;

void QuizWonResultScreen::visitFields(engine::FieldVisitor& v) {
    BaseUI::visitFields(v);
    engine::field(v, "gameWonResultText", gameWonResultText);
    engine::field(v, "timeTakenText", timeTakenText);
    engine::field(v, "playerQuizStats", playerQuizStats);
    engine::field(v, "confettiLeftParticle", confettiLeftParticle);
    engine::field(v, "confettiRightParticle", confettiRightParticle);
    engine::field(v, "newBestTimeText", newBestTimeText);
    engine::field(v, "saveProblemText", saveProblemText);
}

void QuizWonResultScreen::start() {
    SetConfettiActive(false);
}

// The labels are filled before the base Show runs, so they already hold this quiz's values by
// then.
void QuizWonResultScreen::Show() {
    AudioManager::Instance->PlaySFX(AudioType::GameWin);
    HelperExecute::Execute(
        *this, [this] { ActiveParticles(); }, kConfettiDelay);
    SetFinalScore();
    Screen::Show();
}

void QuizWonResultScreen::Hide() {
    Screen::Hide();
    SetConfettiActive(false);
}

void QuizWonResultScreen::SetFinalScore() {
    const float t = QuizTimeHandler::Instance->GetElapsedTime();
    engine::Log::debug("Final Time");
    const QuestionVisualManager& quiz = QuestionVisualManager::Instance.get();
    gameWonResultText->text = ScoreText(quiz.correctAnswerCount, quiz.TotalQuestions());
    // Only a full score touches the record: 10 of 10 records the time, while 9 of 10 just shows
    // "09/10" with the time and leaves the new-best label alone.
    if (quiz.correctAnswerCount == quiz.TotalQuestions()) {
        engine::Log::debug("Final Time Saved");
        // Asked before the time is recorded, so it compares against the old best.
        ShowNewBestTimeText(t);
        const bool best = playerQuizStats->IsNewBestTime(t, quiz.currentCategoryType);
        // The time is handed over whether or not it is a best; best decides only whether
        // SaveNewBest runs.
        playerQuizStats->SaveTimingToCategory(t, quiz.currentCategoryType);
        if (best)
            SaveNewBest();
    }
    timeTakenText->text = Utility::GetFormattedTimeString(t);
}

void QuizWonResultScreen::SaveNewBest() {
    // An empty result from SaveNow means success. The first failure makes tell true and sets
    // toldSaveProblem; a second failure then makes tell false, which hides the label again, as a
    // successful save does.
    const bool failed = !Games::Data::SavedDataHandler::Instance->SaveNow().empty();
    const bool tell = failed && !toldSaveProblem;
    toldSaveProblem = toldSaveProblem || tell;
    if (saveProblemText)
        saveProblemText->object().setActive(tell);
}

void QuizWonResultScreen::ShowNewBestTimeText(float timeTaken) {
    const bool best = playerQuizStats->IsNewBestTime(
        timeTaken, QuestionVisualManager::Instance->currentCategoryType);
    newBestTimeText->object().setActive(best);
}

void QuizWonResultScreen::ActiveParticles() {
    SetConfettiActive(true);
}

void QuizWonResultScreen::OnHomeButtonClicked() {
    AudioManager::Instance->PlaySFX(AudioType::ButtonClick);
    ViewController::Instance->ChangeView(ScreenName::MainMenuScreen);
}

void QuizWonResultScreen::SetConfettiActive(bool active) {
    confettiLeftParticle->setActive(active);
    confettiRightParticle->setActive(active);
}

} // namespace Games::UI
