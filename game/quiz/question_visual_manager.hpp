#pragma once
// The quiz progress manager: the state of the quiz being played (category, drawn questions,
// the question on screen, right answers, running or not) and the animated scene of the
// current question, which it creates, starts, plays answers on and removes.
//
// States:
//   Idle               no quiz, lists empty, no scene       creation; QuitOrCompleteQuiz
//   Started            running, index -1, no scene          SetCategoryData
//   Showing question n the scene of question n exists; its  ShowNextQuestion returning true
//                      introduction starts 0.5 s (real time) after it was created
//   Past the last      scene removed, still running         ShowNextQuestion returning false
// correctAnswerCount, currentCategoryType and the wrong answers survive QuitOrCompleteQuiz for
// the result screens; the next SetCategoryData resets them.
//
// Scene templates: SetCategoryData makes the scenes of the questions it draws (the bank holds
// plays as data until then), and the end of the quiz, or the next draw, lets them go again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/asset.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/quiz_category_type.hpp"
#include "game/ui/singleton.hpp"

namespace Games::Pennantia {

/// One question of the current quiz that was answered wrongly, as the player saw it: the texts
/// of the option chosen and of the right option come from the option list shown for it.
struct WrongAnswer {
    std::int32_t questionIndex = 0;
    std::string questionText;
    std::string chosenOptionText;
    std::string rightOptionText;
    std::string explanation;
};

class QuestionVisualManager : public Games::UI::Singleton<QuestionVisualManager> {
public:
    using Action = std::function<void()>;

    // -- Public fields
    QuizCategoryType currentCategoryType = QuizCategoryType::FirstBase;
    std::int32_t correctAnswerCount = 0;
    bool isQuizRunning = false;

    // -- Properties
    /// The 1-based number of the question on screen (0 before the first question).
    std::int32_t CurrentQuestionNumber() const { return currentQuestionIndex + 1; }
    /// The bank's maxQuestionsPerCategory: the length of every quiz. Throws
    /// MissingReferenceError without a bank.
    std::int32_t TotalQuestions() const;

    // -- Quiz
    /// Why a quiz of the category cannot start (the bank's CategoryRefusal, or that there is no
    /// bank), or empty when it can. The main menu asks it before it offers a category.
    std::string CategoryRefusal(QuizCategoryType quizCategoryType) const;
    /// Starts a quiz: running, the category, a copy of its options, index -1, count 0, then
    /// the draw. A refused draw or an unknown category throws; what was set before the failing
    /// step stays set, the drawn list keeps its earlier value.
    void SetCategoryData(QuizCategoryType quizCategoryType);
    /// Moves to the next position and shows it (see ShowQuestion); false past the last one.
    bool ShowNextQuestion(Action onQuestionVisualComplete);
    /// The question on screen; throws std::out_of_range outside the drawn list.
    Data::QuestionData& GetCurrentQuestionData();
    /// The question at index; nullptr at or past the end; throws std::out_of_range below 0.
    Data::QuestionData* GetQuestionDataFromIndex(std::int32_t index);
    /// The live option list of the quiz (not a copy: it empties when the quiz ends).
    std::vector<std::string>& GetCurrentOptionsData() { return currentCategoryOptions; }

    // -- Scenes (each callback comes once, on a later frame, when the scene has ended)
    /// Plays the introduction again, running or not.
    void ReplayQuestionVisual(Action onVisualPlayComplete);
    /// While running: plays the answer scene of answerIndex. Otherwise nothing (no callback).
    void ShowSelectedOptionVisual(std::int32_t answerIndex, Action animationCompleteCallback);
    /// While running: plays the answer scene of the right answer. Otherwise nothing.
    void ShowCorrectAnswerVisual(Action animationCompleteCallback);

    void OnCorrectlyAnswered() { ++correctAnswerCount; }
    /// Keeps the question on screen as answered wrongly with the option at chosenOptionIndex.
    /// An index outside the options shown leaves that option's text empty; without a question
    /// on screen nothing is kept. Never throws, so the answer's verdict goes on regardless.
    void OnWronglyAnswered(std::int32_t chosenOptionIndex);
    /// The wrong answers of the current (or last) quiz, in the order they were given.
    const std::vector<WrongAnswer>& WrongAnswers() const { return wrongAnswers; }
    /// Removes the scene, empties the option and question lists in place, stops running.
    void QuitOrCompleteQuiz();
    /// Destroys the current scene's whole object if it still exists (its waits end with it
    /// at once). The handle stays, and then counts as missing.
    void ClearVisuals();

    // -- Read-only views for tests and tools
    const std::vector<Data::QuestionData*>& CurrentQuizQuestions() const {
        return currentQuizQuestions;
    }
    const engine::Ref<QuestionVisualPlayer>& CurrentVisualPlayer() const {
        return currentVisualPlayer;
    }
    std::int32_t CurrentQuestionIndex() const { return currentQuestionIndex; }

    /// The authored field: questionsData (the bank, "data/questions.json").
    void visitFields(engine::FieldVisitor& v) override;

    /// Seconds of real time between a scene's creation and the start of its introduction.
    static constexpr float kIntroductionDelay = 0.5f;

private:
    /// Removes the old scene; past TotalQuestions returns false. Otherwise sets the index,
    /// creates the question's scene at the origin without rotation (no parent) and schedules
    /// its introduction.
    bool ShowQuestion(std::int32_t questionIndex, Action onQuestionVisualComplete);

    engine::AssetRef<Data::QuestionsData> questionsData;
    std::vector<std::string> currentCategoryOptions;
    std::int32_t currentQuestionIndex = 0;
    engine::Ref<QuestionVisualPlayer> currentVisualPlayer;
    std::vector<Data::QuestionData*> currentQuizQuestions;
    std::vector<WrongAnswer> wrongAnswers;
};

} // namespace Games::Pennantia
