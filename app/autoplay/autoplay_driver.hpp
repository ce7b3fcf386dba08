#pragma once
// The scripted player. Before every frame the program asks it to go on; it acts only as a
// person would, by tapping widgets through the event system (or pressing Escape), and before
// each tap it waits, frame by frame, until that widget is shown and a tap there would reach it
// (EventSystem::probe). A step that cannot happen within kStepTimeout seconds of game time
// fails the run, naming the step and what it waited for.
//
// It prints, one line each, every finished quiz (when a result screen opens), every
// leaderboard visit and every opening of the settings panel:
//
//   quiz category=FirstBase score=10/10 time=01:35 result=won best=new
//   quiz category=ThirdBase score=07/10 result=lost
//   leaderboard First Base=01:35|Second Base=00:00|...
//   settings music=on effects=off pause=off
//
// A script that ends on the last answer of a quiz waits for that quiz to end and prints its
// line, as it would before a step that follows.
//
// `expect SCREEN` gives a screen change already under way kExpectGrace seconds to finish. An
// answer is given kAnswerSeconds of game time after the buttons open, as a player takes a
// moment to choose; so a scripted quiz has a real time on the stopwatch (10 answers: 00:10).
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_script.hpp"
#include "engine/widgets/event_system.hpp"
#include "game/ui/view_names.hpp"

namespace app::autoplay {

class Driver {
public:
    static constexpr double kStepTimeout = 120.0;
    static constexpr double kExpectGrace = 10.0;
    static constexpr double kAnswerSeconds = 1.0;

    Driver(std::vector<Step> steps, engine::EventSystem& events, std::ostream& out);

    /// Called before each frame: watches for finished quizzes and runs the current step as far
    /// as it can go now. False when the script has ended (and a quiz it gave the last answer
    /// of has ended too) or failed: the run should stop.
    bool beforeFrame();
    bool finished() const { return next_ >= steps_.size() && failure_.empty(); }
    /// Empty unless a step failed: "line 4 (answer right): ..." .
    const std::string& failure() const { return failure_; }

private:
    /// Runs the current step; true when it is done.
    bool advance(const Step& step);
    bool start(const Step& step);
    bool answer(const Step& step);
    bool replay();
    bool quit(const Step& step);
    bool home();
    bool leaderboard();
    bool settings();
    bool flipSwitch(const Step& step);
    bool expect(const Step& step);

    /// Taps the widget when a tap would reach it now; false (and waiting_ set) when not.
    bool tapWhenReady(engine::RectTransform* widget, const std::string& what);
    void waitFor(std::string what) { waiting_ = std::move(what); }
    void watchResults();
    /// While the quiz screen holds an answer ("Pause after each answer"): taps on when the tap
    /// would reach it; true while the hold lasts (no step goes on meanwhile).
    bool goOnFromHeldAnswer();
    /// After the last step: true while the quiz whose last question it answered is still on
    /// its way to a result screen.
    bool awaitingLastQuiz();
    void printLeaderboard();

    std::vector<Step> steps_;
    engine::EventSystem& events_;
    std::ostream& out_;
    std::size_t next_ = 0;
    /// Progress inside a step of several taps, and when the step began (game time).
    int phase_ = 0;
    double stepStarted_ = -1;
    /// When the current step's widget became ready (game time), or -1.
    double readySince_ = -1;
    std::string waiting_;
    std::string failure_;
    /// The screen seen last, to notice a result screen opening.
    std::string lastScreen_;
};

} // namespace app::autoplay
