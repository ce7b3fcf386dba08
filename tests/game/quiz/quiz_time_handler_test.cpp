// The quiz stopwatch on the manual clock: start, stop, pause and resume, the application's
// pause and focus events, and the rule that every quiz's time starts at 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "support/test_runtime.hpp"

using Games::Pennantia::QuizTimeHandler;

namespace {

class Stopwatch : public ::testing::Test {
protected:
    void SetUp() override {
        rt.clock->setStep(0.25); // within the longest step the runtime counts (1/3 s)
        watch = &rt.scene().createObject("Managers").addComponent<QuizTimeHandler>();
    }
    /// Moves the game clock on by whole frames of 0.25 s.
    void wait(double seconds) { rt.step(static_cast<int>(seconds / 0.25 + 0.5)); }

    testing_support::TestRuntime rt;
    QuizTimeHandler* watch = nullptr;
};

TEST_F(Stopwatch, RegistersAsTheInstance) {
    EXPECT_EQ(QuizTimeHandler::Instance.tryGet(), watch);
}

TEST_F(Stopwatch, StartThenReadAfterTwelveAndAHalfSeconds) {
    wait(3);
    watch->StartTimer();
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 0);
    wait(12.5);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 12.5f);
    watch->StopTimer();
    wait(4);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 12.5f) << "a stopped stopwatch keeps its time";
}

TEST_F(Stopwatch, PauseLeavesOutTheTimeUntilTheResume) {
    watch->StartTimer();
    wait(20);
    watch->PauseTimer();
    wait(30);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 20);
    watch->ResumeTimer();
    wait(5);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 25);
}

TEST_F(Stopwatch, OperationsThatDoNothing) {
    watch->ResumeTimer(); // no pause before it
    EXPECT_FALSE(watch->IsRunning());
    watch->PauseTimer(); // not running
    EXPECT_FALSE(watch->IsPaused());
    watch->StartTimer();
    wait(4);
    watch->StartTimer(); // running: keeps the first start
    wait(1);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 5);
    watch->ResumeTimer();
    wait(1);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 6);
}

TEST_F(Stopwatch, ApplicationPauseAndFocusShareOnePauseMark) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, bool>> events; // 'p' pause(value), 'f' focus(value)
        float expected; // after: start, 10 s, events (5 s after each), 10 s
    } cases[] = {
        {"focus lost then regained", {{'f', false}, {'f', true}}, 25},
        {"paused then resumed", {{'p', true}, {'p', false}}, 25},
        // Lost focus, then paused: one pause; the first return restarts, the second does
        // nothing.
        {"blur, pause, focus, resume", {{'f', false}, {'p', true}, {'f', true}, {'p', false}}, 30},
        {"blur, pause, resume, focus", {{'f', false}, {'p', true}, {'p', false}, {'f', true}}, 30},
        {"a gained focus without a loss", {{'f', true}}, 25},
    };
    for (const Case& c : cases) {
        watch->StopTimer();
        rt.step();
        watch->StartTimer();
        wait(10);
        for (auto [kind, value] : c.events) {
            if (kind == 'p')
                rt.runtime.postPause(value);
            else
                rt.runtime.postFocus(value);
            wait(5);
        }
        wait(10);
        // Counted: the first 10 s, the 5 s after each event that left it running, the last 10.
        EXPECT_FLOAT_EQ(watch->GetElapsedTime(), c.expected) << c.name;
    }
}

TEST_F(Stopwatch, AQuizThatEndsWhilePausedLeavesNoMarkBehind) {
    // The quiz screen pauses while a scene plays, and the quiz ends there: the screen stops
    // the stopwatch. A later focus gain must not start it again, and the next quiz counts
    // from 0.
    watch->StartTimer();
    wait(30);
    watch->PauseTimer();
    wait(2);
    watch->StopTimer();
    EXPECT_FALSE(watch->IsPaused());
    rt.runtime.postFocus(false);
    rt.step();
    rt.runtime.postFocus(true);
    wait(10);
    EXPECT_FALSE(watch->IsRunning());
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 30) << "the won screen still reads the quiz's time";
    watch->StartTimer();
    wait(1);
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), 1);
}

TEST_F(Stopwatch, ReadingsWithinAFrameAreEqual) {
    watch->StartTimer();
    wait(2);
    const float a = watch->GetElapsedTime();
    watch->PauseTimer();
    watch->ResumeTimer();
    EXPECT_FLOAT_EQ(watch->GetElapsedTime(), a);
}

} // namespace
