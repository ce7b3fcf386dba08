/*
 * Drives a quiz question by question, as a chain of waits and callbacks. Show clears what an
 * earlier quiz left, builds the buttons and calls ShowQuestion, which leads to SetupQuestion. A
 * pressed button reaches OnOptionSelected, whose routines show the verdict and the answer scenes
 * and end in AfterAnswer, which goes back to ShowQuestion directly or after a tap. When no
 * question is left, OnQuestionsCompleted picks the result screen. The answer buttons, the replay
 * button and the stopwatch are locked and released together, so the stopwatch stands still while a
 * scene plays.
 */
#include "game/screens/quiz_screen.hpp"

#include <string>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/widgets/image.hpp"
#include "game/persistence/saved_data_handler.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "game/screens/answer_pause.hpp"
#include "game/ui/view_controller.hpp"
#include "game/utilities/helper_execute.hpp"
#include "game/utilities/utility.hpp"

namespace Games::UI {
namespace {

using Games::Pennantia::AudioManager;
using Games::Pennantia::AudioType;
using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::QuizTimeHandler;

QuestionVisualManager& Quiz() {
    return QuestionVisualManager::Instance.get();
}

void PlaySFX(AudioType type) {
    AudioManager::Instance->PlaySFX(type);
}

const char* VerdictText(bool right) {
    return right ? "Correct Answer" : "Wrong Answer";
}

} // namespace

void QuizScreen::visitFields(engine::FieldVisitor& v) {
    BaseUI::visitFields(v);
    engine::field(v, "optionsPrefab", optionsPrefab);
    engine::field(v, "questionText", questionText);
    engine::field(v, "optionsParent", optionsParent);
    engine::field(v, "questionNumberText", questionNumberText);
    engine::field(v, "timerText", timerText);
    engine::field(v, "replayButton", replayButton);
    engine::field(v, "correctAnswerObject", correctAnswerObject);
    engine::field(v, "answerText", answerText);
    engine::field(v, "fadeQueAnimate", fadeQueAnimate);
    engine::field(v, "questionIndexText", questionIndexText);
    engine::field(v, "generatedOptions", generatedOptions);
    engine::field(v, "explanationText", explanationText);
    engine::field(v, "explanationPanel", explanationPanel);
    engine::field(v, "rightVerdictColor", rightVerdictColor);
    engine::field(v, "wrongVerdictColor", wrongVerdictColor);
    engine::field(v, "continueLayer", continueLayer);
    engine::field(v, "continueBadge", continueBadge);
    engine::field(v, "continueVerdictText", continueVerdictText);
}

// -- Screen

void QuizScreen::Show() {
    // The order matters: ShowQuestion locks and resets the buttons that CreateOptions makes, and
    // its lock pauses the stopwatch just started, which then stands until the introduction's
    // callback releases it.
    StopEarlierQuizSteps();
    CreateOptions();
    QuizTimeHandler::Instance->StartTimer();
    ShowQuestion();
    Screen::Show();
}

void QuizScreen::Hide() {
    QuizTimeHandler::Instance->StopTimer();
    Screen::Hide();
}

void QuizScreen::update() {
    if (isActive)
        UpdateElapsedTime();
}

void QuizScreen::UpdateElapsedTime() {
    timerText->text = Utility::GetFormattedTimeString(QuizTimeHandler::Instance->GetElapsedTime());
}

// -- Buttons

void QuizScreen::CreateOptions() {
    BuildOptions(Quiz().GetCurrentOptionsData());
}

void QuizScreen::CreateMissOptions() {
    BuildOptions(Quiz().GetCurrentQuestionData().options);
}

void QuizScreen::BuildOptions(const std::vector<std::string>& options) {
    // Entries may be empty or already destroyed, hence tryGet. The list is emptied before new
    // buttons are made, so that the lock and sprite loops do not meet old ones.
    for (const engine::Ref<OptionButton>& old : generatedOptions) {
        if (OptionButton* button = old.tryGet()) {
            // Out of the layout and the drawing now; gone at the end of the frame.
            button->object().setActive(false);
            button->object().destroy();
        }
    }
    generatedOptions.clear();
    // A copy: the list may be the quiz's live one.
    const std::vector<std::string> texts = options;
    const engine::Template& prefab = optionsPrefab.get();
    engine::Object& parent = optionsParent->object();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        engine::Object& made = engine::instantiate(prefab, &parent);
        OptionButton* button = made.getComponent<OptionButton>();
        if (!button) {
            made.destroy();
            throw engine::DataError("the answer button template '" + prefab.path() +
                                    "' has no OptionButton on its root");
        }
        button->SetButtonCallback([this](OptionButton& selected, std::int32_t optionIndex) {
            OnOptionSelected(selected, optionIndex);
        });
        // The zero-based place in the list becomes the button's index, which OnOptionSelected
        // compares with correctAnswerIndex: the third button reports 2.
        button->SetOptionData(texts[i], static_cast<std::int32_t>(i));
        generatedOptions.emplace_back(button);
    }
}

void QuizScreen::ToggleOptionsInteraction(bool interactable) {
    for (const engine::Ref<OptionButton>& button : generatedOptions)
        button->ToggleOptionButtonInteractable(interactable);
    ToggleReplayInteraction(interactable);
    ControlTimer(interactable);
}

void QuizScreen::ToggleReplayInteraction(bool interactable) {
    replayButton->setInteractable(interactable);
}

void QuizScreen::ControlTimer(bool value) {
    if (value)
        QuizTimeHandler::Instance->ResumeTimer();
    else
        QuizTimeHandler::Instance->PauseTimer();
}

void QuizScreen::ResetOptionsSprite() {
    for (const engine::Ref<OptionButton>& button : generatedOptions)
        button->ShowDefaultSprite();
}

// -- Questions

void QuizScreen::ShowQuestion() {
    ToggleOptionsInteraction(false);
    ResetOptionsSprite();
    HideExplanation();
    // At number 0 no earlier question has to slide away, so the first one is set up at once. Later
    // ones slide the old question out, wait kQuestionGap, then change the texts and slide the
    // panel back.
    if (Quiz().CurrentQuestionNumber() == 0) {
        SetupQuestion();
        return;
    }
    FadeQue(true);
    HelperExecute::Execute(
        *this,
        [this] {
            // A quiz ended meanwhile (the player quit) asks no further question and is not
            // completed twice; only the panel comes back for the next quiz.
            if (Quiz().isQuizRunning)
                SetupQuestion();
            FadeQue(false);
        },
        kQuestionGap);
}

void QuizScreen::SetupQuestion() {
    QuestionVisualManager& quiz = Quiz();
    // The callback releases the lock that ShowQuestion set. False means no question is left;
    // currentQuestionData then still points at the last one.
    if (!quiz.ShowNextQuestion([this] { ToggleOptionsInteraction(true); })) {
        OnQuestionsCompleted();
        return;
    }
    currentQuestionData = &quiz.GetCurrentQuestionData();
    // Here the buttons are rebuilt from the question's own options for every question. The new
    // buttons did not exist when ShowQuestion set the lock, so it is set again.
    if (quiz.currentCategoryType == QuizCategoryType::Miscellaneous) {
        CreateMissOptions();
        ToggleOptionsInteraction(false);
    }
    questionIndexText->text = "Que: " + std::to_string(currentQuestionData->questionIndex);
    questionText->text = currentQuestionData->questionText;
    questionNumberText->text = "QUESTION " + std::to_string(quiz.CurrentQuestionNumber());
}

// True slides the panel from 0 to -kPanelOffset, out of its place; false brings it from
// +kPanelOffset to 0, so the next question comes in from the opposite side. Only positions change
// here, no alpha.
void QuizScreen::FadeQue(bool fadeIn) {
    Translate& tween = fadeQueAnimate.get();
    if (tween.isAnimationRunning)
        tween.StopAnimate();
    tween.fromPosition = fadeIn ? engine::Vec3{0, 0, 0} : engine::Vec3{kPanelOffset, 0, 0};
    const engine::Vec3 to = fadeIn ? engine::Vec3{-kPanelOffset, 0, 0} : engine::Vec3{0, 0, 0};
    tween.toPosition = to;
    tween.finalPosition = to;
    tween.StartAnimate();
}

void QuizScreen::OnQuestionsCompleted() {
    QuestionVisualManager& quiz = Quiz();
    quiz.QuitOrCompleteQuiz();
    // With 10 questions, 10 right answers open the won screen and 9 the lose screen. The counts
    // are read after the quiz was ended, so QuitOrCompleteQuiz must leave them in place.
    ViewController::Instance->ChangeView(quiz.correctAnswerCount == quiz.TotalQuestions()
                                             ? ScreenName::QuizWonResultScreen
                                             : ScreenName::QuizLoseResultScreen);
}

// -- Answers

void QuizScreen::OnOptionSelected(OptionButton& selectedOptionButton, std::int32_t optionIndex) {
    // Locked before anything else, so that a second press cannot answer the same question again;
    // this also pauses the stopwatch before KeepTimeOfAWin reads it.
    ToggleOptionsInteraction(false);
    lastAnswerRight = optionIndex == CurrentQuestion().correctAnswerIndex;
    if (lastAnswerRight) {
        PlaySFX(AudioType::CorrectAnswer);
        Quiz().OnCorrectlyAnswered();
        // Must follow OnCorrectlyAnswered, since it reads the quiz's count of right answers.
        KeepTimeOfAWin();
        selectedOptionButton.ShowCorrectAnswerSprite();
        startRoutine(ShowCorrectAnswerCooldown());
    } else {
        PlaySFX(AudioType::WrongAnswer);
        Quiz().OnWronglyAnswered(optionIndex);
        selectedOptionButton.ShowWrongAnswerSprite();
        // The routine gets its own Ref by value, since it goes on after this call has returned.
        startRoutine(
            ShowWrongAnswerCooldown(engine::Ref<OptionButton>(selectedOptionButton), optionIndex));
    }
}

engine::Routine QuizScreen::ShowCorrectAnswerCooldown() {
    ShowVerdict(true);
    co_await engine::WaitForSeconds{kVerdictTime};
    correctAnswerObject->setActive(false);
    ShowExplanation();
    Quiz().ShowCorrectAnswerVisual([this] { AfterAnswer(); });
}

// The first half of the wrong-answer path: the verdict, then the scene of the option the player
// chose. When that scene ends, the overload that takes the button goes on with the right answer.
engine::Routine QuizScreen::ShowWrongAnswerCooldown(engine::Ref<OptionButton> selectedOptionButton,
                                                    std::int32_t optionIndex) {
    ShowVerdict(false);
    co_await engine::WaitForSeconds{kVerdictTime};
    correctAnswerObject->setActive(false);
    Quiz().ShowSelectedOptionVisual(optionIndex, [this, selectedOptionButton] {
        startRoutine(ShowCorrectAnswerCooldown(selectedOptionButton));
    });
}

engine::Routine
QuizScreen::ShowCorrectAnswerCooldown(engine::Ref<OptionButton> selectedOptionButton) {
    // The banner reads "Correct Answer" although the player was wrong: it announces the right
    // answer about to be shown. The player's own result stays in lastAnswerRight, which
    // AfterAnswer uses for its verdict and badge.
    ShowVerdict(true);
    co_await engine::WaitForSeconds{kVerdictTime};
    selectedOptionButton->ShowDefaultSprite();
    correctAnswerObject->setActive(false);
    ShowCorrectAnswerSprite();
    ShowExplanation();
    Quiz().ShowCorrectAnswerVisual([this] { AfterAnswer(); });
}

void QuizScreen::AfterAnswer() {
    // Without a continue layer there would be nothing to tap and the quiz would stay held, so it
    // goes on as if the switch were off.
    if (!PauseAfterAnswer() || !continueLayer) {
        ShowQuestion();
        return;
    }
    // The buttons are locked and the stopwatch paused since the press; nothing releases them
    // until the next question's introduction has played.
    holdingAnswer = true;
    if (engine::Text* verdict = continueVerdictText.tryGet())
        verdict->text = VerdictText(lastAnswerRight);
    if (engine::Image* badge = continueBadge.tryGet())
        badge->color = lastAnswerRight ? rightVerdictColor : wrongVerdictColor;
    ShowContinueLayer(true);
}

void QuizScreen::OnContinueClicked() {
    if (!holdingAnswer)
        return;
    // Cleared before the next step, so that a double tap calls ShowQuestion once; a second call
    // would set up another question and skip one.
    holdingAnswer = false;
    PlaySFX(AudioType::ButtonClick);
    ShowContinueLayer(false);
    ShowQuestion();
}

void QuizScreen::ShowContinueLayer(bool shown) {
    if (engine::Object* layer = continueLayer.tryGet())
        layer->setActive(shown);
}

void QuizScreen::ShowVerdict(bool right) {
    correctAnswerObject->setActive(true);
    answerText->text = VerdictText(right);
    if (auto* banner = correctAnswerObject->getComponent<engine::Image>())
        banner->color = right ? rightVerdictColor : wrongVerdictColor;
}

void QuizScreen::ShowCorrectAnswerSprite() {
    const std::int32_t right = CurrentQuestion().correctAnswerIndex;
    for (const engine::Ref<OptionButton>& button : generatedOptions) {
        if (button->CurrentOptionIndex() == right) {
            button->ShowCorrectAnswerSprite();
            return;
        }
    }
}

void QuizScreen::KeepTimeOfAWin() {
    const QuestionVisualManager& quiz = Quiz();
    // With 10 questions only the answer to number 10 can pass, and only with all 10 right; one
    // wrong answer on the way leaves at most 9 and nothing is saved.
    if (quiz.CurrentQuestionNumber() != quiz.TotalQuestions() ||
        quiz.correctAnswerCount != quiz.TotalQuestions())
        return;
    // The last answer wins the quiz and the stopwatch has stopped counting (the buttons are
    // locked): the time is final, so it is saved now rather than after the answer's scenes.
    Games::Data::SavedDataHandler::Instance->KeepWonTime(
        QuizTimeHandler::Instance->GetElapsedTime(), quiz.currentCategoryType);
}

// -- Bound buttons

void QuizScreen::OnReplayClicked() {
    PlaySFX(AudioType::ButtonClick);
    // Locked as during an introduction, so a replay costs the player no time and cannot be started
    // twice.
    ToggleOptionsInteraction(false);
    Quiz().ReplayQuestionVisual([this] { ToggleOptionsInteraction(true); });
}

void QuizScreen::OnQuitClicked() {
    PlaySFX(AudioType::ButtonClick);
    ViewController::Instance->ShowPopup(PopupName::QuitPopUp);
}

// -- Additions

Games::Pennantia::Data::QuestionData& QuizScreen::CurrentQuestion() const {
    if (currentQuestionData == nullptr)
        throw engine::MissingReferenceError("the quiz screen has no question on screen");
    return *currentQuestionData;
}

void QuizScreen::StopEarlierQuizSteps() {
    // Ends waits left by an earlier quiz, such as a verdict pending when the player quit, which
    // would otherwise go on to show scenes and questions in the new one.
    stopAllRoutines();
    holdingAnswer = false;
    ShowContinueLayer(false);
    if (engine::Object* banner = correctAnswerObject.tryGet())
        banner->setActive(false);
    HideExplanation();
    if (Translate* tween = fadeQueAnimate.tryGet()) {
        if (tween->isAnimationRunning)
            tween->StopAnimate();
        // A slide stopped midway leaves the panel out of place, and the first question has no
        // slide that would bring it back.
        if (auto* panel = tween->object().getComponent<engine::RectTransform>())
            panel->setAnchoredPosition({0, 0});
    }
}

void QuizScreen::ShowExplanation() {
    // An ended quiz plays no more scenes, so there is nothing to explain.
    engine::Text* label = explanationText.tryGet();
    if (!label || currentQuestionData == nullptr || currentQuestionData->explanation.empty() ||
        !Quiz().isQuizRunning)
        return;
    label->text = currentQuestionData->explanation;
    // The panel is optional and the label is switched by itself, so the explanation also shows on
    // a screen without a panel.
    if (engine::Object* panel = explanationPanel.tryGet())
        panel->setActive(true);
    label->object().setActive(true);
}

void QuizScreen::HideExplanation() {
    if (engine::Text* label = explanationText.tryGet())
        label->object().setActive(false);
    if (engine::Object* panel = explanationPanel.tryGet())
        panel->setActive(false);
}

} // namespace Games::UI
