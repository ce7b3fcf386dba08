#pragma once
// Registers the quiz core's component types, the operations scenes and timelines call, and
// the question bank's loader. Call once at start, after engine::registerAnimTypes (the scenes
// need PlayableDirector and BezierCurve) and before any scene, template or bank is loaded.
//
//   components  QuestionVisualManager, QuizTimeHandler, QuestionVisualPlayer, Ball, Bat,
//               TestScript
//   operations  Ball.SetMoveTime(number), Ball.MoveBall(object with a BezierCurve),
//               QuestionVisualPlayer.ShowInitialVisualTimeline(),
//               QuestionVisualPlayer.ShowAnswerVisualTimeline(whole number),
//               QuizTimeHandler.StartTimer/StopTimer/PauseTimer/ResumeTimer()
//   assets      QuestionsData (bank files; breaches of its limits logged at load)
namespace Games::Pennantia {

void RegisterQuizTypes();

} // namespace Games::Pennantia
