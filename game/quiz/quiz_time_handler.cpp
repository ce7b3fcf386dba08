/*
 * Keeps a start time while running and a stored elapsed time while standing, and converts one into
 * the other at each pause and resume.
 */
#include "game/quiz/quiz_time_handler.hpp"

#include "engine/core/time.hpp"

namespace Games::Pennantia {

float QuizTimeHandler::Now() {
    return engine::Time::time();
}

void QuizTimeHandler::StartTimer() {
    if (timerRunning)
        return;
    startTime = Now();
    elapsedTime = 0;
    timerRunning = true;
}

void QuizTimeHandler::StopTimer() {
    if (timerRunning) {
        timerRunning = false;
        elapsedTime = Now() - startTime;
    }
    wasRunningBeforePause = false;
}

void QuizTimeHandler::PauseTimer() {
    // A second pause ends here, so it cannot overwrite the stored time with a later reading.
    if (!timerRunning)
        return;
    wasRunningBeforePause = true;
    timerRunning = false;
    elapsedTime = Now() - startTime;
}

void QuizTimeHandler::ResumeTimer() {
    if (!wasRunningBeforePause)
        return;
    timerRunning = true;
    wasRunningBeforePause = false;
    // Moves the start back by the time already measured: with 12 seconds stored and a resume at
    // 100, the start becomes 88 and the pause is not counted.
    startTime = Now() - elapsedTime;
}

float QuizTimeHandler::GetElapsedTime() const {
    return timerRunning ? Now() - startTime : elapsedTime;
}

void QuizTimeHandler::onApplicationPause(bool paused) {
    if (paused)
        PauseTimer();
    else
        ResumeTimer();
}

void QuizTimeHandler::onApplicationFocus(bool focused) {
    if (focused)
        ResumeTimer();
    else
        PauseTimer();
}

} // namespace Games::Pennantia
