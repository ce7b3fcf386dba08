#include "game/quiz/question_visual_manager.hpp"

#include <stdexcept>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/scene_file.hpp"
#include "game/utilities/helper_execute.hpp"

namespace Games::Pennantia {

void QuestionVisualManager::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "questionsData", questionsData);
}

std::int32_t QuestionVisualManager::TotalQuestions() const {
    return questionsData->maxQuestionsPerCategory;
}

std::string QuestionVisualManager::CategoryRefusal(QuizCategoryType quizCategoryType) const {
    if (!questionsData)
        return "the question bank could not be loaded";
    return questionsData->CategoryRefusal(quizCategoryType);
}

void QuestionVisualManager::SetCategoryData(QuizCategoryType quizCategoryType) {
    isQuizRunning = true;
    currentCategoryType = quizCategoryType;
    currentCategoryOptions = questionsData->GetCurrentCategoryOptions(quizCategoryType);
    currentQuestionIndex = -1;
    correctAnswerCount = 0;
    wrongAnswers.clear();
    questionsData->ReleaseQuestionScenes(currentQuizQuestions);
    // Only the drawn questions' scenes are made, now, so the bank costs no more than a quiz.
    // A question whose scene turns out unfit is left out of the draw, and the quiz drawn
    // again without it (until it is whole, or the category has too few questions left and
    // the draw refuses it).
    for (;;) {
        currentQuizQuestions =
            questionsData->GetRandomQuestionsFromCurrentCategory(quizCategoryType);
        bool whole = true;
        for (Data::QuestionData* question : currentQuizQuestions)
            whole = questionsData->GenerateQuestionScene(*question) && whole;
        if (whole)
            break;
        questionsData->ReleaseQuestionScenes(currentQuizQuestions);
    }
}

bool QuestionVisualManager::ShowNextQuestion(Action onQuestionVisualComplete) {
    // The position moves even when nothing is shown: in a quiz of ten, the call after position 9
    // leaves it at 10, and GetCurrentQuestionData then throws.
    currentQuestionIndex += 1;
    return ShowQuestion(currentQuestionIndex, std::move(onQuestionVisualComplete));
}

bool QuestionVisualManager::ShowQuestion(std::int32_t questionIndex,
                                         Action onQuestionVisualComplete) {
    ClearVisuals();
    if (questionIndex >= TotalQuestions())
        return false;
    currentQuestionIndex = questionIndex;
    Data::QuestionData& question =
        *currentQuizQuestions.at(static_cast<std::size_t>(questionIndex));
    questionsData->GenerateQuestionScene(question); // made again if it was let go meanwhile
    const engine::Template& scene = question.visualPlayerPrefab.get();
    engine::Object& made = engine::instantiate(scene, engine::Vec3{0, 0, 0});
    // At the origin and unrotated, whatever the template's root was authored with.
    made.transform().localEulerAngles = engine::Vec3{0, 0, 0};
    currentVisualPlayer = made.getComponent<QuestionVisualPlayer>();
    if (!currentVisualPlayer) {
        made.destroy();
        throw engine::DataError("question " + std::to_string(question.questionIndex) +
                                ": the scene template '" + scene.path() +
                                "' has no QuestionVisualPlayer on its root");
    }
    HelperExecute::Execute(
        *this,
        [this, onQuestionVisualComplete = std::move(onQuestionVisualComplete)] {
            // Whatever the handle holds by now: a scene removed meanwhile fails here, logged.
            currentVisualPlayer->ShowInitialVisualTimeline(onQuestionVisualComplete);
        },
        kIntroductionDelay);
    return true;
}

Data::QuestionData& QuestionVisualManager::GetCurrentQuestionData() {
    if (currentQuestionIndex < 0 ||
        static_cast<std::size_t>(currentQuestionIndex) >= currentQuizQuestions.size())
        throw std::out_of_range("no question at position " + std::to_string(currentQuestionIndex) +
                                " of the quiz's " + std::to_string(currentQuizQuestions.size()));
    return *currentQuizQuestions[static_cast<std::size_t>(currentQuestionIndex)];
}

Data::QuestionData* QuestionVisualManager::GetQuestionDataFromIndex(std::int32_t index) {
    // This test must precede the cast: -1 as a size_t is a huge number, which would return nullptr
    // below instead of throwing.
    if (index < 0)
        throw std::out_of_range("no question at position " + std::to_string(index));
    if (static_cast<std::size_t>(index) >= currentQuizQuestions.size())
        return nullptr;
    return currentQuizQuestions[static_cast<std::size_t>(index)];
}

void QuestionVisualManager::ReplayQuestionVisual(Action onVisualPlayComplete) {
    currentVisualPlayer->ShowInitialVisualTimeline(std::move(onVisualPlayComplete));
}

void QuestionVisualManager::ShowSelectedOptionVisual(std::int32_t answerIndex,
                                                     Action animationCompleteCallback) {
    if (!isQuizRunning)
        return;
    currentVisualPlayer->ShowAnswerVisualTimeline(answerIndex,
                                                  std::move(animationCompleteCallback));
}

void QuestionVisualManager::ShowCorrectAnswerVisual(Action animationCompleteCallback) {
    if (!isQuizRunning)
        return;
    // The right answer's index also selects its timeline, because the answer timelines follow the
    // order of the options. Before the first question the position is -1, which the cast makes
    // huge, so at() throws.
    const std::int32_t correct =
        currentQuizQuestions.at(static_cast<std::size_t>(currentQuestionIndex))->correctAnswerIndex;
    currentVisualPlayer->ShowAnswerVisualTimeline(correct, std::move(animationCompleteCallback));
}

void QuestionVisualManager::OnWronglyAnswered(std::int32_t chosenOptionIndex) {
    if (currentQuestionIndex < 0 ||
        static_cast<std::size_t>(currentQuestionIndex) >= currentQuizQuestions.size())
        return;
    const Data::QuestionData& question =
        *currentQuizQuestions[static_cast<std::size_t>(currentQuestionIndex)];
    // A Miscellaneous quiz shows each question's own list, the others the category's.
    const std::vector<std::string>& shown = currentCategoryType == QuizCategoryType::Miscellaneous
                                                ? question.options
                                                : currentCategoryOptions;
    // With four options shown, 0 to 3 give their text, while -1 and 4 give an empty one.
    const auto textAt = [&shown](std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < shown.size()
                   ? shown[static_cast<std::size_t>(index)]
                   : std::string();
    };
    // The texts are copied, so the record outlives the option and question lists that
    // QuitOrCompleteQuiz empties.
    wrongAnswers.push_back({question.questionIndex, question.questionText,
                            textAt(chosenOptionIndex), textAt(question.correctAnswerIndex),
                            question.explanation});
}

void QuestionVisualManager::QuitOrCompleteQuiz() {
    ClearVisuals();
    questionsData->ReleaseQuestionScenes(currentQuizQuestions);
    currentCategoryOptions.clear();
    currentQuizQuestions.clear();
    isQuizRunning = false;
}

// The handle is read with tryGet because having no scene is normal here, as before the first
// question or when the quiz is quit after its last scene was removed.
void QuestionVisualManager::ClearVisuals() {
    // Destruction lands at the end of the frame, but the engine ends the scene's routines
    // (its completion waits) as soon as it is asked for, so none reports after this.
    if (QuestionVisualPlayer* player = currentVisualPlayer.tryGet())
        player->object().destroy();
}

} // namespace Games::Pennantia
