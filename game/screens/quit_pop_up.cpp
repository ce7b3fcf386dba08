/*
 * Carries out the two answers of the quit confirmation; both click and hide, and only yes touches
 * the quiz.
 */
#include "game/screens/quit_pop_up.hpp"

#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/ui/view_controller.hpp"

namespace Games::UI {

void QuitPopUp::OnYesBtnPressed() {
    Games::Pennantia::AudioManager::Instance->PlaySFX(Games::Pennantia::AudioType::ButtonClick);
    // Ended before the view changes, because the quiz screen's delayed steps check isQuizRunning
    // before they go on.
    Games::Pennantia::QuestionVisualManager::Instance->QuitOrCompleteQuiz();
    ViewController::Instance->ChangeView(ScreenName::MainMenuScreen);
    Hide();
}

void QuitPopUp::OnNoBtnPressed() {
    Games::Pennantia::AudioManager::Instance->PlaySFX(Games::Pennantia::AudioType::ButtonClick);
    Hide();
}

void QuitPopUp::Show() {
    Popup::Show();
}

void QuitPopUp::Hide() {
    Popup::Hide();
}

} // namespace Games::UI
