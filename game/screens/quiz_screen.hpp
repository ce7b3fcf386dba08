#pragma once
// The quiz screen: one quiz, question by question. It shows the question with its numbers,
// one answer button per option, the running clock and the replay and quit buttons; it takes
// the first answer pressed, shows the verdict, has the question's answer scenes played, brings
// in the next question and, after the last one, opens the won or the lost result screen.
//
// The clock (the quiz stopwatch) runs exactly while the answer buttons are open: every lock of
// the buttons pauses it and every release resumes it.
//
// One question after the first (scene lengths are authored):
//   ShowQuestion             locked; looks reset; the panel moves out to the left
//   [0.5 s real time]        SetupQuestion: the next scene is made, texts set, panel moves in
//   [0.5 s real time]        the introduction scene plays
//   introduction ends        buttons, replay and clock come alive
//   an option is pressed     locked; sound; the button marked; the verdict banner
//   [1 s scaled time]        banner hidden; a wrong answer plays the chosen option's scene,
//                            then "Correct Answer" for 1 s and the right button is marked
//   right answer's scene     the explanation shows under the banner; at its end, ShowQuestion
//
// With "Pause after each answer" on (answer_pause.hpp), the end of the right answer's scene
// does not bring the next question: the explanation stays, and the answer's verdict shows
// again on a badge below the scene with "Tap to continue", until a tap on the continue layer;
// the buttons stay locked and the stopwatch stands still meanwhile. Off, the timing above is
// kept to the frame.
//
// The screen's routines and delayed steps belong to this component and go on while it is
// hidden. A quiz that ends meanwhile (a quit) stops them doing more: the quiz progress manager
// plays no scene for an ended quiz, and a pending between-questions step of an ended quiz only
// moves the panel back in place (no further question, no second completion). Opening the
// screen starts clean: routines and steps left from an earlier quiz are stopped, and the
// banner, the explanation and the panel are put back as the template has them.
#include <cstdint>
#include <vector>

#include "engine/core/routine_handle.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/image.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "engine/widgets/text.hpp"
#include "game/quiz/option_button.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/ui/screen.hpp"
#include "game/ui/tweens.hpp"

namespace Games::UI {

class QuizScreen : public Screen {
public:
    using OptionButton = Games::Pennantia::OptionButton;

    // -- Authored fields, in order
    /// The answer button copied once per option (a template whose root has an OptionButton).
    engine::AssetRef<engine::Template> optionsPrefab;
    engine::Ref<engine::Text> questionText;
    /// The buttons are made under it, in option order; its layout arranges them.
    engine::Ref<engine::RectTransform> optionsParent;
    /// "QUESTION " and the number of the question in this quiz.
    engine::Ref<engine::Text> questionNumberText;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Button> replayButton;
    /// The verdict banner (hidden in the template); holds answerText.
    engine::Ref<engine::Object> correctAnswerObject;
    engine::Ref<engine::Text> answerText;
    /// Moves the question panel sideways between questions.
    engine::Ref<Translate> fadeQueAnimate;
    /// "Que: " and the question's authored number.
    engine::Ref<engine::Text> questionIndexText;
    // -- Run-time state
    /// The answer buttons on screen, in option order.
    std::vector<engine::Ref<OptionButton>> generatedOptions;
    /// The question on screen (owned by the question bank), or none.
    Games::Pennantia::Data::QuestionData* currentQuestionData = nullptr;
    // -- Authored, optional
    /// Why the right answer is right: shown while the right answer's scene plays.
    engine::Ref<engine::Text> explanationText;
    /// The explanation's backing panel, shown and hidden with it (the text sits inside it).
    engine::Ref<engine::Object> explanationPanel;
    /// The banner's fill for each verdict (its Image, when it has one).
    engine::Color rightVerdictColor{0.1804f, 0.6196f, 0.3569f, 1};
    engine::Color wrongVerdictColor{0.7765f, 0.1569f, 0.1569f, 1};
    /// Over the play and question areas, hidden: while "Pause after each answer" holds an
    /// answer it is shown, and a tap on it goes on (its button calls OnContinueClicked).
    engine::Ref<engine::Object> continueLayer;
    /// The badge on it, in the verdict's colour, and its verdict text.
    engine::Ref<engine::Image> continueBadge;
    engine::Ref<engine::Text> continueVerdictText;

    // -- Screen
    /// Builds the buttons, starts the stopwatch, presents the first question, then the base.
    void Show() override;
    /// Stops the stopwatch, then the base.
    void Hide() override;

    // -- The question cycle
    void ShowQuestion();
    void SetupQuestion();
    /// Out to the left (true) or in from the right (false).
    void FadeQue(bool fadeIn);
    /// The buttons of the quiz's option list.
    void CreateOptions();
    /// The buttons of the current question's own option list (Miscellaneous quizzes).
    void CreateMissOptions();
    void OnOptionSelected(OptionButton& selectedOptionButton, std::int32_t optionIndex);
    /// After a right answer: when it was the last and every answer was right, the quiz's time
    /// goes to the save file at once (SavedDataHandler::KeepWonTime).
    void KeepTimeOfAWin();
    /// Marks the first button whose index is the right answer's.
    void ShowCorrectAnswerSprite();
    void OnQuestionsCompleted();
    /// Locks or releases the answer buttons and the replay button, and pauses or resumes the
    /// stopwatch with them.
    void ToggleOptionsInteraction(bool interactable);
    void ToggleReplayInteraction(bool interactable);
    void ControlTimer(bool value);
    void ResetOptionsSprite();
    void UpdateElapsedTime();

    // -- Bound buttons
    void OnReplayClicked();
    void OnQuitClicked();
    /// A tap while an answer is held: the next question comes (nothing otherwise).
    void OnContinueClicked();
    /// An answer's verdict and explanation are held, waiting for a tap.
    bool IsHoldingAnswer() const { return holdingAnswer; }

    // -- Verdict routines
    /// After a right answer: "Correct Answer" for 1 s, then the right answer's scene.
    engine::Routine ShowCorrectAnswerCooldown();
    /// After a wrong answer: "Wrong Answer" for 1 s, then the chosen option's scene.
    engine::Routine ShowWrongAnswerCooldown(engine::Ref<OptionButton> selectedOptionButton,
                                            std::int32_t optionIndex);
    /// When the chosen option's scene has ended: "Correct Answer" for 1 s, the pressed button
    /// back to normal, the right one marked, then the right answer's scene.
    engine::Routine ShowCorrectAnswerCooldown(engine::Ref<OptionButton> selectedOptionButton);

    /// Every frame while shown: the clock text.
    void update() override;
    void visitFields(engine::FieldVisitor& v) override;

    /// Seconds of real time between questions (panel out, then the next one in).
    static constexpr float kQuestionGap = 0.5f;
    /// Seconds of scaled game time a verdict shows.
    static constexpr float kVerdictTime = 1.0f;
    static constexpr float kPanelOffset = 3800.0f;

private:
    /// Destroys the buttons on screen and makes one per text of options.
    void BuildOptions(const std::vector<std::string>& options);
    /// The question on screen; throws MissingReferenceError before the first one.
    Games::Pennantia::Data::QuestionData& CurrentQuestion() const;
    /// Stops the steps left from an earlier quiz; banner and explanation hidden, panel in place.
    void StopEarlierQuizSteps();
    /// The explanation of the question on screen, shown (when there is one and a label for it).
    void ShowExplanation();
    /// Shows the verdict banner with its text, in the verdict's colour.
    void ShowVerdict(bool right);
    void HideExplanation();
    /// The right answer's scene has ended: the next question, or the hold for a tap.
    void AfterAnswer();
    void ShowContinueLayer(bool shown);

    /// The answer on screen was right (the verdict a hold shows again).
    bool lastAnswerRight = false;
    bool holdingAnswer = false;
};

} // namespace Games::UI
