// Whole quizzes on the real content, driven the way the quiz screen drives the quiz core:
// every question's scene plays, answers are timed only while the buttons would be open, a won
// quiz's time becomes the best time, a focus loss writes the save file, and a new run of the
// program reads it back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/application.hpp"
#include "engine/core/random.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/persistence/saved_data_handler.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/quiz/quiz_time_handler.hpp"
#include "game/register_game_types.hpp"
#include "support/host/test_host.hpp"

namespace {

using Games::Data::SavedDataHandler;
using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::QuizTimeHandler;

constexpr const char* kManagers = R"({ "objects": [
  { "name": "Managers", "components": [
      { "type": "QuestionVisualManager", "questionsData": "data/questions.json" },
      { "type": "QuizTimeHandler" } ] },
  { "template": "templates/managers/saved_data_handler.json" } ] })";

Games::Pennantia::Data::PlayerQuizStats& bestTimes() {
    engine::AssetRef<Games::Pennantia::Data::PlayerQuizStats> stats;
    stats.load("data/player_stats.json");
    return stats.get();
}

/// One run of the program: a runtime with the managers of the game scene.
struct ProgramRun {
    testing_support::TestHost rt;

    explicit ProgramRun(const std::string& dataFolder) {
        engine::Application::setPersistentDataPath(dataFolder);
        engine::AssetStore::clear(); // a new program run reads its assets afresh
        rt.runtime.setScene(engine::loadSceneFromText(kManagers, "managers.json"));
    }

    /// Steps until done() or the frame budget runs out (which fails the test).
    void stepUntil(const std::function<bool()>& done, int budget, const char* what) {
        for (int i = 0; i < budget && !done(); ++i)
            rt.step();
        ASSERT_TRUE(done()) << what << " did not happen within " << budget << " frames";
    }

    /// Plays a whole quiz, answering right unless wrongAt is the question's 0-based position,
    /// taking `answerFrames` frames to answer each. Returns the stopwatch's time.
    float playQuiz(QuizCategoryType category, int wrongAt, int answerFrames) {
        auto& quiz = QuestionVisualManager::Instance.get();
        auto& clock = QuizTimeHandler::Instance.get();
        quiz.SetCategoryData(category);
        clock.StartTimer();
        clock.PauseTimer();
        for (int n = 0;; ++n) {
            bool introDone = false;
            if (!quiz.ShowNextQuestion([&] { introDone = true; }))
                break;
            stepUntil([&] { return introDone; }, 1500, "the introduction");
            clock.ResumeTimer();
            rt.step(answerFrames);
            clock.PauseTimer();
            const auto& question = quiz.GetCurrentQuestionData();
            const int options = static_cast<int>(quiz.GetCurrentOptionsData().size());
            int answer = question.correctAnswerIndex;
            if (n == wrongAt)
                answer = (answer + 1) % options;
            bool answerDone = false;
            if (answer == question.correctAnswerIndex) {
                quiz.OnCorrectlyAnswered();
            } else {
                bool chosenDone = false;
                quiz.ShowSelectedOptionVisual(answer, [&] { chosenDone = true; });
                stepUntil([&] { return chosenDone; }, 1500, "the chosen answer's scene");
            }
            quiz.ShowCorrectAnswerVisual([&] { answerDone = true; });
            stepUntil([&] { return answerDone; }, 1500, "the right answer's scene");
        }
        quiz.QuitOrCompleteQuiz();
        clock.StopTimer();
        return clock.GetElapsedTime();
    }
};

class QuizRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        previousData = engine::Application::dataPath();
        previousPersistent = engine::Application::persistentDataPath();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        Games::RegisterGameTypes();
        engine::Random::seed(1234);
    }
    void TearDown() override {
        engine::AssetStore::clear();
        engine::Application::setDataPath(previousData);
        engine::Application::setPersistentDataPath(previousPersistent);
    }
    testing_support::TempFolder data;
    std::string previousData, previousPersistent;
};

TEST_F(QuizRoundTrip, AWonQuizSetsTheBestTimeWhichSurvivesARestart) {
    {
        ProgramRun run(data.path());
        // Ten questions answered in 50 frames of 0.02 s each: 10 seconds of answer time.
        const float time = run.playQuiz(QuizCategoryType::SecondBase, -1, 50);
        auto& quiz = QuestionVisualManager::Instance.get();
        EXPECT_EQ(quiz.correctAnswerCount, quiz.TotalQuestions());
        EXPECT_NEAR(time, 10.0f, 0.05f) << "only answer time counts";
        // The won screen holds the same best-times record as the save-data owner: the asset is
        // shared by its path.
        ASSERT_TRUE(SavedDataHandler::Instance);
        auto& stats = bestTimes();
        ASSERT_TRUE(stats.IsNewBestTime(time, QuizCategoryType::SecondBase));
        stats.SaveTimingToCategory(time, QuizCategoryType::SecondBase);
        EXPECT_FALSE(stats.IsNewBestTime(time, QuizCategoryType::SecondBase))
            << "an equal time is not a new best";
        run.rt.runtime.postFocus(false); // the player switches away: the save is written
        run.rt.step();
        EXPECT_TRUE(std::filesystem::exists(data.path() + "/GameData.dat"));
    }
    {
        ProgramRun next(data.path());
        auto& stats = bestTimes();
        EXPECT_FALSE(stats.IsNewBestTime(10.5f, QuizCategoryType::SecondBase));
        EXPECT_TRUE(stats.IsNewBestTime(9.0f, QuizCategoryType::SecondBase));
        EXPECT_TRUE(stats.IsNewBestTime(30.0f, QuizCategoryType::ThirdBase)) << "no time yet";
    }
}

TEST_F(QuizRoundTrip, EveryCategoryPlaysThroughAndOneWrongAnswerLoses) {
    ProgramRun run(data.path());
    for (auto category : {QuizCategoryType::FirstBase, QuizCategoryType::ThirdBase,
                          QuizCategoryType::ShortStop, QuizCategoryType::Miscellaneous}) {
        run.playQuiz(category, 3, 5);
        run.rt.step(); // the last scene goes at the end of the frame
        auto& quiz = QuestionVisualManager::Instance.get();
        EXPECT_EQ(quiz.correctAnswerCount, quiz.TotalQuestions() - 1)
            << engine::enumTable<QuizCategoryType>().nameOf(static_cast<int>(category));
        EXPECT_FALSE(quiz.isQuizRunning);
        EXPECT_FALSE(quiz.CurrentVisualPlayer()) << "the last scene is gone";
    }
    EXPECT_EQ(run.rt.log.count(engine::LogLevel::Error), 0) << run.rt.log.text();
}

} // namespace
