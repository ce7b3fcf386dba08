#pragma once
// For the benchmarks that boot the real game: whether the main menu is the screen on show, and
// a First Base quiz started from it as the menu starts one.
#include "game/quiz/question_visual_manager.hpp"
#include "game/ui/view_controller.hpp"

namespace bench {

inline bool mainMenuShown() {
    using Games::UI::ViewController;
    if (!ViewController::Instance)
        return false;
    const auto& view = ViewController::Instance->CurrentView();
    return view && ViewController::Instance->GetScreen<Games::UI::Screen>(
                       Games::UI::ScreenName::MainMenuScreen) == &view.get();
}

/// Draws a First Base quiz and changes to the quiz screen; the first question's scene comes a
/// few frames later. Returns the quiz progress manager.
inline Games::Pennantia::QuestionVisualManager& startFirstBaseQuiz() {
    auto& quiz = Games::Pennantia::QuestionVisualManager::Instance.get();
    quiz.SetCategoryData(Games::Pennantia::QuizCategoryType::FirstBase);
    Games::UI::ViewController::Instance->ChangeView(Games::UI::ScreenName::QuizScreen);
    return quiz;
}

} // namespace bench
