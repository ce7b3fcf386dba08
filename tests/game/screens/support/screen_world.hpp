#pragma once
// A small game scene for the quiz screens' tests, on the manual clock: the managers, a sound
// component whose effects can be told apart by ear, the save-data owner, the real quiz, won and
// lost screen templates, and stand-ins for the main menu and the quit popup. The content folder
// is a temporary one that links the game's templates and sprites and holds a three-question
// bank with short scenes (0.1 s introductions, 0.06 s answers).
//
// Effects: each kind's clip is 10 ms of a constant level, a power of two apart, so one short
// mix tells exactly which kinds started since the last one (heard()).
#include <functional>
#include <set>
#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/core/input.hpp"
#include "engine/render/null_backend.hpp"
#include "engine/render/render_system.hpp"
#include "engine/widgets/event_system.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "game/screens/quiz_lose_result_screen.hpp"
#include "game/screens/quiz_screen.hpp"
#include "game/screens/quiz_won_result_screen.hpp"
#include "game/ui/view_controller.hpp"
#include "support/test_runtime.hpp"

namespace screens_test {

using Games::Pennantia::AudioType;
using Games::Pennantia::OptionButton;
using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::QuizTimeHandler;
using Games::UI::QuizLoseResultScreen;
using Games::UI::QuizScreen;
using Games::UI::QuizWonResultScreen;
using Games::UI::ScreenName;
using Games::UI::ViewController;

/// A content folder for one test: links into the game's content and the test data.
class TestContent {
public:
    TestContent();
    ~TestContent();
    TestContent(const TestContent&) = delete;
    TestContent& operator=(const TestContent&) = delete;

private:
    testing_support::TempFolder folder_;
    std::string previous_;
};

/// Frames of 0.02 s in a number of seconds.
inline int frames(double seconds) {
    return static_cast<int>(seconds / 0.02 + 0.5);
}

struct ScreenWorld {
    TestContent content;
    testing_support::TestRuntime rt;
    engine::NullBackend backend{engine::PixelSize{1080, 1920}};
    engine::RenderSystem render{rt.runtime, backend};
    engine::EventSystem events{rt.runtime};
    engine::AudioEngine audio;

    ScreenWorld();
    ~ScreenWorld();

    void step(int n = 1) { rt.step(n); }
    /// Steps until done() holds; fails the test (and returns false) when budget frames pass.
    bool stepUntil(const std::function<bool()>& done, int budget, const std::string& what);

    // -- The scene
    ViewController& views() { return ViewController::Instance.get(); }
    QuestionVisualManager& quiz() { return QuestionVisualManager::Instance.get(); }
    QuizTimeHandler& clock() { return QuizTimeHandler::Instance.get(); }
    QuizScreen& quizScreen();
    QuizWonResultScreen& wonScreen();
    QuizLoseResultScreen& lostScreen();
    Games::Pennantia::Data::PlayerQuizStats& bestTimes();
    /// The name of the current screen.
    ScreenName current();

    // -- Playing as the menu and the player do
    /// On the main menu: starts a quiz of the category and opens the quiz screen.
    void startQuiz(QuizCategoryType category);
    /// Steps until the answer buttons open (fails the test after 5 s).
    bool waitForAnswers();
    /// Taps a widget through the event system.
    engine::TapResult tap(const engine::Component& widget);
    engine::TapResult tapOption(int index);
    /// What the quit popup's "yes" does: ends the quiz and opens the main menu.
    void quitToMenu();
    /// The right answer's index for the question on screen.
    int rightIndex();
    int wrongIndex() { return (rightIndex() + 1) % static_cast<int>(options().size()); }
    const std::vector<engine::Ref<OptionButton>>& options() {
        return quizScreen().generatedOptions;
    }

    // -- Looks
    /// "normal", "right" or "wrong": the button's picture, checked against its icons and label.
    std::string look(const OptionButton& button);
    bool bannerShown();
    /// The explanation is on screen (its text and the panel around it).
    bool explanationShown();
    /// The verdict banner's fill: "right", "wrong", "other", or "none" without an Image.
    std::string bannerColour();
    /// The question panel's anchored position (x).
    float panelX();

    /// The effect kinds started since the last call, by ear.
    std::set<AudioType> heard();
};

} // namespace screens_test
