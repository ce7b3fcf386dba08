#pragma once
// The quiz stopwatch. The quiz screen starts it when it opens, pauses it while its answer
// buttons are locked, resumes it when they open and stops it when it closes, so only answer
// time counts. It also stands still while the application is paused or without focus.
//
// Every reading of "now" is the scaled game clock as of the start of the frame (Time::time),
// so two readings within a frame are equal. A pause from the screen and one from the
// application set the same pause mark: whichever resume comes first restarts it, the other
// does nothing. StopTimer also clears the mark, so a stopwatch stopped while paused (a quiz
// that ends while its buttons are locked) cannot be restarted by a later focus gain, and the
// next quiz's StartTimer finds it stopped and starts from 0.
#include "game/ui/singleton.hpp"

namespace Games::Pennantia {

class QuizTimeHandler : public Games::UI::Singleton<QuizTimeHandler> {
public:
    /// Starts from 0; does nothing while running.
    void StartTimer();
    /// Keeps the time measured so far and clears the pause mark; a stopped stopwatch keeps its
    /// elapsed time.
    void StopTimer();
    /// While running: stops and sets the pause mark. Otherwise nothing.
    void PauseTimer();
    /// With the pause mark set: runs on from the time it stood at. Otherwise nothing.
    void ResumeTimer();
    /// Seconds measured: now - start while running, the stored time otherwise.
    float GetElapsedTime() const;

    bool IsRunning() const { return timerRunning; }
    bool IsPaused() const { return wasRunningBeforePause; }

    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;

private:
    static float Now();

    float startTime = 0;
    bool timerRunning = false;
    float elapsedTime = 0;
    bool wasRunningBeforePause = false;
};

} // namespace Games::Pennantia
