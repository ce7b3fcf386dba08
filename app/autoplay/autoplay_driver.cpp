/*
 * Plays a parsed script against the running game, one frame at a time, and prints what it sees.
 * beforeFrame first reports a newly opened result screen, then taps on from a held answer, then
 * hands steps to advance until one has to wait. A step method returns true when done and false to
 * be tried again on a later frame; waiting_ names what it lacks and failure_ why the run must end.
 * next_, phase_, stepStarted_ and readySince_ carry the progress from frame to frame.
 */
#include "app/autoplay/autoplay_driver.hpp"

#include <cstdio>

#include "app/autoplay/game_view.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/widgets/text.hpp"
#include "engine/widgets/toggle.hpp"
#include "game/quiz/option_button.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/screens/leaderboard_cell_view.hpp"
#include "game/screens/leaderboard_screen.hpp"
#include "game/screens/main_menu_screen.hpp"
#include "game/screens/quiz_lose_result_screen.hpp"
#include "game/screens/quiz_screen.hpp"
#include "game/screens/quiz_won_result_screen.hpp"

namespace app::autoplay {
using Games::Pennantia::QuestionVisualManager;
using Games::UI::ScreenName;
using K = Step::Kind;

namespace {
engine::RectTransform* rectOf(const engine::RefBase& ref) {
    engine::Object* o = ref.targetObject();
    return o ? o->getComponent<engine::RectTransform>() : nullptr;
}

// Returns a reference, so the fallback string is static: a local one would be gone before the
// caller read it. A missing label prints as empty text.
const std::string& textOf(const engine::Ref<engine::Text>& t) {
    static const std::string none;
    return t ? t->text : none;
}

bool isScreen(ScreenName name) {
    const auto now = currentScreen();
    return now && *now == name;
}

std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

std::string onOff(bool on) {
    return on ? "on" : "off";
}
} // namespace

Driver::Driver(std::vector<Step> steps, engine::EventSystem& events, std::ostream& out)
    : steps_(std::move(steps)), events_(events), out_(out) {}

// The order matters. Results are looked at before any step runs, since a home step could leave the
// result screen in this same frame and its line would be lost. The loop may finish several steps
// in one frame, for example an expect that already holds and the tap after it.
bool Driver::beforeFrame() {
    // A player sees the splash say so; a script has nothing left to wait for.
    if (const std::string& failed = engine::SceneManager::failedLoad();
        !failed.empty() && failure_.empty())
        failure_ = failed;
    if (!failure_.empty())
        return false;
    watchResults();
    if (goOnFromHeldAnswer())
        return true;
    while (next_ < steps_.size() && failure_.empty()) {
        const Step& step = steps_[next_];
        const double now = engine::Time::time();
        if (stepStarted_ < 0)
            stepStarted_ = now;
        if (!advance(step)) {
            // The timeout writes its message if the step gave none of its own, so a more exact
            // reason is kept. A step begun at 30 s and still not done fails at the first try after
            // 150 s.
            if (failure_.empty() && now - stepStarted_ > kStepTimeout)
                failure_ = describe(step) + ": waited " + std::to_string(int(kStepTimeout)) +
                           " s of game time for " + (waiting_.empty() ? "it" : waiting_);
            if (!failure_.empty())
                return false;
            return true; // try again next frame
        }
        // Clear the per-step state before the next step reads it: a phase_ left at 1 would make a
        // quit step skip its first tap, and an old readySince_ would cut short the pause before an
        // answer.
        ++next_;
        phase_ = 0;
        stepStarted_ = -1;
        readySince_ = -1;
        waiting_.clear();
    }
    if (!failure_.empty())
        return false;
    return next_ < steps_.size() || awaitingLastQuiz();
}

// Keeps the run going when the script's last step is an answer and the running quiz has reached
// its last question, say 10 of 10. On question 7 of 10 it returns false and the run ends there.
bool Driver::awaitingLastQuiz() {
    if (steps_.empty() || steps_.back().kind != K::Answer)
        return false;
    const auto& quiz = QuestionVisualManager::Instance;
    if (!quiz || !quiz->isQuizRunning || quiz->CurrentQuestionNumber() < quiz->TotalQuestions())
        return false;
    const double now = engine::Time::time();
    // The loop put stepStarted_ back to -1 after the last step, so the field can time this wait
    // too. Running out sets failure_, which makes finished() false although no step is left.
    if (stepStarted_ < 0)
        stepStarted_ = now;
    if (now - stepStarted_ > kStepTimeout) {
        failure_ = describe(steps_.back()) + ": waited " + std::to_string(int(kStepTimeout)) +
                   " s of game time for the quiz to end";
        return false;
    }
    return true;
}

bool Driver::advance(const Step& step) {
    switch (step.kind) {
    case K::Start:
        return start(step);
    case K::Answer:
        return answer(step);
    case K::Replay:
        return replay();
    case K::Quit:
        return quit(step);
    case K::Home:
        return home();
    case K::Leaderboard:
        return leaderboard();
    case K::Settings:
        return settings();
    case K::Music:
    case K::Effects:
    case K::Pause:
        return flipSwitch(step);
    case K::Wait:
        waitFor("the time to pass");
        return engine::Time::time() - stepStarted_ >= step.seconds;
    case K::Expect:
        return expect(step);
    }
    return true;
}

// A null widget counts as not ready, not as an error, so the step tries again until its timeout.
// The result of tap is dropped because probe has just answered Clicked for the same widget.
bool Driver::tapWhenReady(engine::RectTransform* widget, const std::string& what) {
    if (!widget || events_.probe(*widget) != engine::TapResult::Clicked) {
        waitFor(what);
        return false;
    }
    (void)events_.tap(*widget);
    return true;
}

// The step ends with the tap on the toggle and does not wait for the quiz screen; an answer or
// expect step that follows does its own waiting.
bool Driver::start(const Step& step) {
    auto* menu = screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
    if (!menu || !isScreen(ScreenName::MainMenuScreen)) {
        waitFor("the main menu");
        return false;
    }
    for (const auto& entry : menu->categoryDataList)
        if (engine::enumTable<Games::Pennantia::QuizCategoryType>().nameOf(
                static_cast<std::int64_t>(entry.categoryType)) == step.name) {
            // A category the question bank refuses is greyed out for good: no use waiting.
            if (entry.toggle && !entry.toggle->interactable()) {
                failure_ = describe(step) + ": the " + step.name +
                           " toggle is greyed out: the question bank refuses the category (the "
                           "log says why)";
                return false;
            }
            return tapWhenReady(rectOf(entry.toggle), "the " + step.name + " toggle");
        }
    failure_ = describe(step) + ": the main menu has no toggle for " + step.name;
    return false;
}

bool Driver::answer(const Step& step) {
    auto* quiz = screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen);
    if (!quiz || !isScreen(ScreenName::QuizScreen) || quiz->generatedOptions.empty() ||
        !quiz->currentQuestionData) {
        waitFor("the quiz screen");
        return false;
    }
    const auto& options = quiz->generatedOptions;
    // The buttons are open when every one of them would take a tap.
    for (const auto& option : options)
        if (!option || events_.probe(*rectOf(option->optionButton)) != engine::TapResult::Clicked) {
            readySince_ = -1;
            waitFor("the answer buttons to open");
            return false;
        }
    const double now = engine::Time::time();
    // The pause counts from the frame when the whole set of buttons was last seen to open: open at
    // 12.0 s, answered at the first frame from 13.0 s on.
    if (readySince_ < 0)
        readySince_ = now;
    if (now - readySince_ < kAnswerSeconds) {
        waitFor("a moment to choose");
        return false;
    }
    const int count = static_cast<int>(options.size());
    const int right = quiz->currentQuestionData->correctAnswerIndex;
    // A wrong answer is the option after the right one, wrapping at the end: with 4 options, right
    // 1 gives 2 and right 3 gives 0.
    int chosen = right;
    if (step.choice == Step::Choice::Wrong)
        chosen = (right + 1) % count;
    else if (step.choice == Step::Choice::Index)
        chosen = step.optionIndex;
    // The parser cannot know how many options a question will have, so an index from the script is
    // checked here. With 4 options, 3 is the last valid one.
    if (chosen < 0 || chosen >= count) {
        failure_ = describe(step) + ": there is no option " + std::to_string(chosen) +
                   " (this question has " + std::to_string(count) + ")";
        return false;
    }
    return tapWhenReady(rectOf(options[chosen]->optionButton), "the answer button");
}

bool Driver::replay() {
    auto* quiz = screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen);
    if (!quiz || !isScreen(ScreenName::QuizScreen)) {
        waitFor("the quiz screen");
        return false;
    }
    return tapWhenReady(rectOf(quiz->replayButton), "the replay button");
}

// Phase 0 taps quit and phase 1 answers the popup. Moving on returns false, so the popup is looked
// for on a later frame, and phase_ keeps quit from being tapped twice.
bool Driver::quit(const Step& step) {
    if (phase_ == 0) {
        auto* quiz = screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen);
        if (!quiz || !isScreen(ScreenName::QuizScreen)) {
            waitFor("the quiz screen");
            return false;
        }
        if (!tapWhenReady(boundButton(quiz->object(), "OnQuitClicked"), "the quit button"))
            return false;
        phase_ = 1;
        return false;
    }
    // popupObject finds a registered popup even while it is closed, so the list of open popups
    // must confirm that it is showing.
    engine::Object* popup = popupObject(Games::UI::PopupName::QuitPopUp);
    bool open = false;
    for (auto p : openPopups())
        open = open || p == Games::UI::PopupName::QuitPopUp;
    if (!popup || !open) {
        waitFor("the quit popup");
        return false;
    }
    switch (step.reply) {
    case Step::QuitReply::Yes:
        return tapWhenReady(boundButton(*popup, "OnYesBtnPressed"), "the yes button");
    case Step::QuitReply::No:
        return tapWhenReady(boundButton(*popup, "OnNoBtnPressed"), "the no button");
    case Step::QuitReply::Escape:
        // Press and release are queued together, so the key is not left held down. The step ends
        // here, without waiting for the popup to close.
        events_.runtime().input().queueKeyDown(engine::Key::Escape);
        events_.runtime().input().queueKeyUp(engine::Key::Escape);
        return true;
    }
    return true;
}

bool Driver::home() {
    const auto now = currentScreen();
    const bool onResult =
        now && (*now == ScreenName::QuizWonResultScreen ||
                *now == ScreenName::QuizLoseResultScreen || *now == ScreenName::LeaderboardScreen);
    if (!onResult) {
        waitFor("a result screen or the leaderboard");
        return false;
    }
    // currentScreen() gave a name, so the controller and its current view exist and need no check.
    auto* vc = controller();
    return tapWhenReady(boundButton(vc->CurrentView()->object(), "OnHomeButtonClicked"),
                        "the home button");
}

bool Driver::leaderboard() {
    if (phase_ == 0) {
        auto* menu = screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
        if (!menu || !isScreen(ScreenName::MainMenuScreen)) {
            waitFor("the main menu");
            return false;
        }
        if (!tapWhenReady(boundButton(menu->object(), "OnLeaderboardClicked"),
                          "the leaderboard button"))
            return false;
        phase_ = 1;
        return false;
    }
    auto* board = screenOf<Games::UI::LeaderboardScreen>(ScreenName::LeaderboardScreen);
    if (!board || !isScreen(ScreenName::LeaderboardScreen)) {
        waitFor("the leaderboard");
        return false;
    }
    // Rows replaced on this show are destroyed at the end of the frame: read the next one.
    if (phase_ == 1) {
        phase_ = 2;
        waitFor("the leaderboard rows");
        return false;
    }
    printLeaderboard();
    return true;
}

// Relies on leaderboard() having checked that the screen is there. Children without a cell view
// and rows about to be destroyed are left out of the line.
void Driver::printLeaderboard() {
    auto* board = screenOf<Games::UI::LeaderboardScreen>(ScreenName::LeaderboardScreen);
    std::string line = "leaderboard ";
    bool first = true;
    if (engine::Object* rows = board->leaderboardCellViewParent.targetObject())
        for (std::size_t i = 0; i < rows->childCount(); ++i) {
            engine::Object& row = rows->child(i);
            auto* cell = row.getComponent<Games::UI::LeaderboardCellView>();
            if (!cell || row.destroyPending())
                continue;
            line +=
                (first ? "" : "|") + textOf(cell->categoryNameText) + "=" + textOf(cell->timeText);
            first = false;
        }
    out_ << line << std::endl;
}

bool Driver::settings() {
    auto* menu = screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
    if (!menu || !isScreen(ScreenName::MainMenuScreen)) {
        waitFor("the main menu");
        return false;
    }
    // Read before the tap, because the same button opens and closes the panel. The line is printed
    // when the tap took it from closed to open; a closing tap prints nothing.
    const bool wasOpen = menu->IsSettingsOpen();
    if (!tapWhenReady(boundButton(menu->object(), "OnSettingsClicked"), "the settings button"))
        return false;
    if (!wasOpen && menu->IsSettingsOpen())
        out_ << "settings music=" << onOff(menu->musicToggle && menu->musicToggle->isOn())
             << " effects=" << onOff(menu->sfxToggle && menu->sfxToggle->isOn())
             << " pause=" << onOff(menu->pauseToggle && menu->pauseToggle->isOn()) << std::endl;
    return true;
}

// Compares before tapping, since a tap flips the switch: tapping one already in the wanted state
// would turn it the wrong way.
bool Driver::flipSwitch(const Step& step) {
    auto* menu = screenOf<Games::UI::MainMenuScreen>(ScreenName::MainMenuScreen);
    if (!menu || !isScreen(ScreenName::MainMenuScreen)) {
        waitFor("the main menu");
        return false;
    }
    const auto& toggle = step.kind == K::Music     ? menu->musicToggle
                         : step.kind == K::Effects ? menu->sfxToggle
                                                   : menu->pauseToggle;
    const std::string name = step.kind == K::Music     ? "the music switch"
                             : step.kind == K::Effects ? "the effects switch"
                                                       : "the pause switch";
    if (!toggle) {
        failure_ = describe(step) + ": the main menu has no " + name.substr(4);
        return false;
    }
    if (toggle->isOn() == step.on)
        return true;
    return tapWhenReady(rectOf(toggle), name);
}

// Compares the screen name alone, so an open popup does not prevent a match. The failure message
// uses stateName() and does show it, as in "QuizScreen+QuitPopUp".
bool Driver::expect(const Step& step) {
    const std::string now = stateName();
    const auto screen = currentScreen();
    if (screen && Games::UI::NameOf(*screen) == step.name)
        return true;
    if (engine::Time::time() - stepStarted_ >= kExpectGrace)
        failure_ = describe(step) + ": the current screen is " + now;
    waitFor(step.name);
    return false;
}

bool Driver::goOnFromHeldAnswer() {
    auto* quiz = screenOf<Games::UI::QuizScreen>(ScreenName::QuizScreen);
    if (!quiz || !isScreen(ScreenName::QuizScreen) || !quiz->IsHoldingAnswer())
        return false;
    // The tap that goes on, once it would reach the layer (the screen settled for a
    // screenshot); the step under way waits meanwhile.
    engine::RectTransform* layer = rectOf(quiz->continueLayer);
    if (layer && events_.probe(*layer) == engine::TapResult::Clicked)
        (void)events_.tap(*layer);
    return true;
}

// Acts on a change of screen, so a result that stays up for many frames gives one line. Other
// screens are recorded too, or a second win would look like the first one still showing.
void Driver::watchResults() {
    const auto screen = currentScreen();
    const std::string name = screen ? Games::UI::NameOf(*screen) : std::string();
    if (name == lastScreen_)
        return;
    lastScreen_ = name;
    if (!screen ||
        (*screen != ScreenName::QuizWonResultScreen && *screen != ScreenName::QuizLoseResultScreen))
        return;
    const auto& quiz = QuestionVisualManager::Instance;
    if (!quiz)
        return;
    const std::string category(engine::enumTable<Games::Pennantia::QuizCategoryType>().nameOf(
        static_cast<std::int64_t>(quiz->currentCategoryType)));
    out_ << "quiz category=" << category << " score=" << twoDigits(quiz->correctAnswerCount) << "/"
         << twoDigits(quiz->TotalQuestions());
    if (*screen == ScreenName::QuizWonResultScreen) {
        auto* won = screenOf<Games::UI::QuizWonResultScreen>(*screen);
        // best=new follows the label's own active flag; without the won screen's component the
        // line reads time=? and best=kept.
        const bool best =
            won && won->newBestTimeText && won->newBestTimeText->object().activeSelf();
        out_ << " time=" << (won ? textOf(won->timeTakenText) : std::string("?"))
             << " result=won best=" << (best ? "new" : "kept");
    } else {
        out_ << " result=lost";
    }
    out_ << std::endl;
}

} // namespace app::autoplay
