#pragma once
// Registers the quiz screen, its answer button, the two result screens and the review row,
// with the operations their authored buttons call. Call once at start, after the UI
// framework's types (Games::UI::RegisterUITypes), before any content that holds them loads.
//
//   QuizScreen            view operations; OnReplayClicked, OnQuitClicked
//   OptionButton          ShowCorrectAnswerSprite, ShowWrongAnswerSprite, ShowDefaultSprite
//   QuizWonResultScreen   view operations; OnHomeButtonClicked
//   QuizLoseResultScreen  view operations; OnHomeButtonClicked
//   ReviewEntry
// The view operations are Show, Hide, Enable, Disable and Redraw (register_ui_types.hpp).
namespace Games::UI {

void RegisterQuizScreenTypes();

} // namespace Games::UI
