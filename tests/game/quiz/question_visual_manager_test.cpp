// The quiz progress manager over the small test bank: its states, the scene of each
// question and the real-time delay before its introduction, answer scenes, what survives the
// end of a quiz, and refused starts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/scene_file.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/register_game_types.hpp"
#include "quiz_test_support.hpp"
#include "support/case_name.hpp"
#include "support/test_runtime.hpp"

using Games::Pennantia::QuestionVisualManager;
using Games::Pennantia::QuestionVisualPlayer;
using Games::Pennantia::QuizCategoryType;

namespace {

/// Counts the calls of a completion callback.
struct Calls {
    // The counter is shared with the callbacks handed out, so one that fires late still has
    // somewhere to count.
    std::shared_ptr<int> count = std::make_shared<int>(0);
    std::function<void()> callback() {
        // Copied to a local so that the lambda holds the counter itself and not a pointer to this
        // Calls object.
        auto c = count;
        return [c] { ++*c; };
    }
    int operator()() const { return *count; }
};

// Every test begins with a fresh manager over good_bank.json. Tests that need another bank call
// load again, which replaces the whole scene.
class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_test::RegisterTypes();
        load("good_bank.json");
    }
    void load(const std::string& bank) {
        // The bank's name is pasted into the JSON as it is, so it must not contain quotes or
        // backslashes. An absolute path works as well as a bare file name.
        rt.runtime.setScene(engine::loadSceneFromText(
            R"({ "objects": [ { "name": "Managers", "components": [
                { "type": "QuestionVisualManager", "questionsData": ")" +
                bank + R"(" } ] } ] })",
            "test scene"));
        // Fetched again after each load, because a pointer to the manager of the replaced scene
        // would be stale.
        manager = QuestionVisualManager::Instance.tryGet();
        ASSERT_NE(manager, nullptr);
    }
    /// Question scenes in the scene that are not on their way out.
    int scenes() {
        int n = 0;
        // Only root objects are searched, which is enough because question scenes are made at the
        // top level.
        for (std::size_t i = 0; i < rt.runtime.scene().rootCount(); ++i) {
            engine::Object& o = rt.runtime.scene().root(i);
            // Destruction waits for a later frame, so without the destroyPending test the old
            // scene would be counted beside the new one until the next step.
            n += o.getComponent<QuestionVisualPlayer>() && !o.destroyPending();
        }
        return n;
    }
    // Looked up on each call, since every question brings a new player. Usable only while a
    // question's scene exists.
    engine::PlayableDirector& intro() {
        return manager->CurrentVisualPlayer()->initialPlayableDirector.get();
    }
    engine::PlayableDirector& option(int i) {
        return manager->CurrentVisualPlayer()->optionsPlayableDirector.at(i).get();
    }
    /// Frames of 0.02 s for a number of seconds.
    static int frames(double seconds) { return static_cast<int>(seconds / 0.02 + 0.5); }

    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{quiz_test::TestDataDir()};
    // Null until load has run.
    QuestionVisualManager* manager = nullptr;
};

TEST_F(ProgressTest, WalksTheStatesOfAQuiz) {
    // Idle, as created.
    EXPECT_FALSE(manager->isQuizRunning);
    // The number is the index plus one: index 0 reads as 1 here, while a started quiz stands at
    // index -1 and reads as 0 until its first question is shown.
    EXPECT_EQ(manager->CurrentQuestionNumber(), 1) << "index 0 before any quiz";
    EXPECT_TRUE(manager->GetCurrentOptionsData().empty());
    EXPECT_TRUE(manager->CurrentQuizQuestions().empty());
    // The quiz length is known before a category is chosen.
    EXPECT_EQ(manager->TotalQuestions(), 3);

    // Started.
    manager->SetCategoryData(QuizCategoryType::SecondBase);
    EXPECT_TRUE(manager->isQuizRunning);
    EXPECT_EQ(manager->currentCategoryType, QuizCategoryType::SecondBase);
    // Starting a quiz does not show anything yet; the first ShowNextQuestion moves on to question
    // 1.
    EXPECT_EQ(manager->CurrentQuestionNumber(), 0);
    EXPECT_EQ(manager->correctAnswerCount, 0);
    EXPECT_EQ(manager->GetCurrentOptionsData(),
              (std::vector<std::string>{"SecondBase A", "SecondBase B", "SecondBase C"}));
    EXPECT_EQ(manager->CurrentQuizQuestions().size(), 3u);
    EXPECT_THROW(manager->GetCurrentQuestionData(), std::out_of_range) << "before the first";
    EXPECT_EQ(scenes(), 0);

    // Showing questions 1..3, one scene at a time.
    for (int n = 1; n <= 3; ++n) {
        // Fatal, because the lines below use the scene this call makes. A null callback is
        // accepted when nobody needs to know of the introduction's end.
        ASSERT_TRUE(manager->ShowNextQuestion(nullptr)) << n;
        EXPECT_EQ(manager->CurrentQuestionNumber(), n);
        // Addresses are compared: the current question is the very entry of the draw, not a copy
        // of it.
        EXPECT_EQ(&manager->GetCurrentQuestionData(), manager->CurrentQuizQuestions()[n - 1]);
        EXPECT_EQ(scenes(), 1) << "the old scene is on its way out at once";
        rt.step();
        // The step has carried out the old scene's destruction. Without it the count from the
        // second question on would be 3.
        EXPECT_EQ(rt.runtime.scene().rootCount(), 2u) << "managers and one scene";
        EXPECT_EQ(manager->CurrentVisualPlayer()->object().transform().position(), engine::Vec3{});
    }

    // Past the last: no scene, still running, the number one past the total.
    EXPECT_FALSE(manager->ShowNextQuestion(nullptr));
    // One past the three questions. The number moves on even though nothing was shown.
    EXPECT_EQ(manager->CurrentQuestionNumber(), 4);
    EXPECT_TRUE(manager->isQuizRunning);
    rt.step();
    EXPECT_EQ(rt.runtime.scene().rootCount(), 1u);
    EXPECT_FALSE(manager->CurrentVisualPlayer()) << "the handle stays, and counts as missing";
    // Index 2 is the last of three. Past the end this lookup gives null, whereas
    // GetCurrentQuestionData throws when there is no current question.
    EXPECT_EQ(manager->GetQuestionDataFromIndex(2), manager->CurrentQuizQuestions()[2]);
    EXPECT_EQ(manager->GetQuestionDataFromIndex(3), nullptr);

    // Idle again; the score and category survive for the result screens.
    manager->OnCorrectlyAnswered();
    // The score only counts calls and does not look at which question is on show, so two calls
    // after the last question make 2.
    manager->OnCorrectlyAnswered();
    // Taken as a reference before quitting, so the check below can tell a list cleared in place
    // from one replaced by another.
    std::vector<std::string>& liveOptions = manager->GetCurrentOptionsData();
    manager->QuitOrCompleteQuiz();
    EXPECT_FALSE(manager->isQuizRunning);
    EXPECT_TRUE(liveOptions.empty()) << "the list handed out earlier is the live one";
    EXPECT_TRUE(manager->CurrentQuizQuestions().empty());
    EXPECT_EQ(manager->correctAnswerCount, 2);
    EXPECT_EQ(manager->currentCategoryType, QuizCategoryType::SecondBase);
    EXPECT_EQ(manager->CurrentQuestionNumber(), 4);

    // The next quiz resets them.
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    // The score is reset by the next start and not by the quit, which is what lets it outlive the
    // quiz.
    EXPECT_EQ(manager->correctAnswerCount, 0);
    EXPECT_EQ(manager->CurrentQuestionNumber(), 0);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(ProgressTest, TheSceneIsMadeAtTheOriginUnrotatedAtTheTop) {
    // The bank's one scene template, authored away from the origin and turned.
    engine::AssetRef<engine::Template> scene;
    // Loads the template by its path to change the pose the question's scene is copied from. This
    // has to come before the question is shown.
    scene.load("templates/test_play.json");
    engine::Transform& authored = scene.get().root().transform();
    authored.localPosition = {5, -3, 0};
    authored.localEulerAngles = {0, 0, 30};
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    ASSERT_TRUE(manager->ShowNextQuestion(nullptr));
    const engine::Object& made = manager->CurrentVisualPlayer()->object();
    // No parent means the scene is a root object, so its local and world poses are the same.
    EXPECT_EQ(made.parent(), nullptr);
    EXPECT_EQ(made.transform().position(), engine::Vec3{});
    EXPECT_EQ(made.transform().localEulerAngles, engine::Vec3{});
    EXPECT_FLOAT_EQ(made.transform().worldRotationZ(), 0);
}

// The parameter is the time scale. The delay has to take the same number of frames at each one.
class IntroductionDelay : public ProgressTest, public ::testing::WithParamInterface<float> {};

TEST_P(IntroductionDelay, StartsHalfASecondOfRealTimeAfterTheScene) {
    // At 0 game time stands still, so a delay counted in game time would never end, and at 3 it
    // would end after a third of the frames.
    engine::Time::setTimeScale(GetParam());
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    Calls done;
    ASSERT_TRUE(manager->ShowNextQuestion(done.callback()));
    // 0.5 s is 25 frames, so this stops at frame 24, with 0.48 s gone.
    rt.step(frames(0.5) - 1);
    EXPECT_EQ(intro().playCount(), 0) << "not before 0.5 s of real time";
    rt.step();
    EXPECT_EQ(intro().playCount(), 1) << "at 0.5 s of real time, time scale " << GetParam();
    // The introduction has only just begun, so its end cannot have been reported.
    EXPECT_EQ(done(), 0);
    // The time scale is static and not part of the fixture, so it is put back for whatever runs
    // next.
    engine::Time::setTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, IntroductionDelay, ::testing::Values(1.0f, 0.25f, 3.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // to_string gives six decimals, so 0.25 becomes "0.250000" and is cut
                             // to "0.25". Test names may not contain spaces or dots, hence the
                             // pass through caseName.
                             return testing_support::caseName(
                                 "scale " + std::to_string(info.param).substr(0, 4));
                         });

TEST_F(ProgressTest, TheIntroductionReportsItsEndOnce) {
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    Calls done;
    manager->ShowNextQuestion(done.callback());
    rt.step(frames(0.5)); // the introduction (0.1 s) starts
    // Five frames carry the introduction exactly to its end, one frame short of the report.
    rt.step(frames(0.1));
    EXPECT_FALSE(intro().playing());
    EXPECT_EQ(done(), 0) << "seen in the frame after it stopped";
    rt.step();
    EXPECT_EQ(done(), 1);
    // Another second of frames, to catch a wait that reports again and again.
    rt.step(50);
    EXPECT_EQ(done(), 1);

    // A replay plays it again and reports again, quiz running or not.
    Calls replay;
    // A replay has no half-second delay: 5 frames of play and 1 to notice the end are enough,
    // where a delayed start would need 25 more.
    manager->ReplayQuestionVisual(replay.callback());
    rt.step(frames(0.1) + 1);
    EXPECT_EQ(replay(), 1);
}

TEST_F(ProgressTest, TheNextQuestionCancelsThePreviousScenesWaits) {
    manager->SetCategoryData(QuizCategoryType::ThirdBase);
    Calls first, second;
    manager->ShowNextQuestion(first.callback());
    // The first introduction has just ended; its wait would see that in the next frame.
    rt.step(frames(0.5) + frames(0.1));
    // These three checks pin the exact moment: the introduction has run and stopped, but its
    // callback is still owed. That is when a wait left behind would do harm.
    ASSERT_EQ(intro().playCount(), 1);
    ASSERT_FALSE(intro().playing());
    ASSERT_EQ(first(), 0);
    manager->ShowNextQuestion(second.callback());
    // 32 frames: 25 of delay, 5 of introduction, 1 to notice its end and 1 to spare. A wait left
    // from the first scene would have fired within them.
    rt.step(frames(0.6) + 2);
    EXPECT_EQ(first(), 0);
    EXPECT_EQ(second(), 1);
    EXPECT_EQ(scenes(), 1);
}

TEST_F(ProgressTest, AnswerScenesPlayWhileTheQuizRuns) {
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    manager->ShowNextQuestion(nullptr);
    // 35 frames, enough for the delay, the introduction and its report, so that only the answer
    // scenes are at work below.
    rt.step(frames(0.7));
    Calls chosen, right;
    manager->ShowSelectedOptionVisual(1, chosen.callback());
    // Checked before any step: an answer scene starts within the call, without the introduction's
    // delay.
    EXPECT_TRUE(option(1).playing());
    // 0.06 s rounds to 3 frames, and one more is needed to notice the end. The half added in
    // frames() keeps a quotient a hair under 3 from being cut to 2.
    rt.step(frames(0.06) + 1);
    EXPECT_EQ(chosen(), 1);
    // Taken from the question itself, so the test holds whichever question was drawn first.
    const int correct = manager->GetCurrentQuestionData().correctAnswerIndex;
    manager->ShowCorrectAnswerVisual(right.callback());
    EXPECT_TRUE(option(correct).playing());
    rt.step(frames(0.06) + 1);
    EXPECT_EQ(right(), 1);
    // Index 3 is one past the last of three. While the quiz runs a bad index throws instead of
    // being ignored.
    EXPECT_THROW(manager->ShowSelectedOptionVisual(3, chosen.callback()), std::out_of_range)
        << "three options, three answer scenes";
}

TEST_F(ProgressTest, AfterTheQuizEndsAnswerScenesDoNothing) {
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    manager->ShowNextQuestion(nullptr);
    rt.step(frames(0.7));
    manager->OnCorrectlyAnswered();
    manager->QuitOrCompleteQuiz();
    Calls chosen, right;
    // The callback is dropped along with the scene, so a caller that waits for it after the quiz
    // has ended would wait for good.
    manager->ShowSelectedOptionVisual(0, chosen.callback());
    manager->ShowCorrectAnswerVisual(right.callback());
    // Two seconds of frames, far longer than an answer scene lasts, so a late start would show.
    rt.step(100);
    EXPECT_EQ(chosen(), 0);
    EXPECT_EQ(right(), 0);
    EXPECT_EQ(manager->correctAnswerCount, 1);
    EXPECT_EQ(manager->currentCategoryType, QuizCategoryType::FirstBase);
    EXPECT_EQ(scenes(), 0);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(ProgressTest, AQuitWithinTheDelayLeavesNothingToPlay) {
    manager->SetCategoryData(QuizCategoryType::FirstBase);
    Calls done;
    manager->ShowNextQuestion(done.callback());
    // 0.1 s into the delay of 0.5 s: the scene exists, but its introduction has not started.
    rt.step(5);
    manager->QuitOrCompleteQuiz();
    // 50 frames, well past the 20 that the delay had left.
    rt.step(frames(1));
    EXPECT_EQ(done(), 0);
    EXPECT_EQ(scenes(), 0);
    // The routine runs on the Managers object, which outlives the quiz, so the quit does not stop
    // it. It wakes after the delay and fails once, which is logged and does not escape from step.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "routine on 'Managers' failed"), 1)
        << "the delayed start finds the scene gone: " << rt.log.text();
}

TEST_F(ProgressTest, AMiscellaneousQuizEndsAfterTheQuizLength) {
    manager->SetCategoryData(QuizCategoryType::Miscellaneous);
    // These are the category's general labels. The options of a drawn question come from the
    // question itself, as checked after the third one.
    EXPECT_EQ(manager->GetCurrentOptionsData(),
              (std::vector<std::string>{"Misc A", "Misc B", "Misc C"}));
    // The bank's counts take one question from each of four categories, one more than the quiz
    // length of 3.
    ASSERT_EQ(manager->CurrentQuizQuestions().size(), 4u) << "counts 1, 1, 1, 1";
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(manager->ShowNextQuestion(nullptr));
    // The third question shown is ThirdBase's, so the draw keeps the order of the categories and
    // is not shuffled as a whole.
    EXPECT_EQ(manager->GetCurrentQuestionData().options,
              (std::vector<std::string>{"ThirdBase A", "ThirdBase B", "ThirdBase C"}));
    EXPECT_FALSE(manager->ShowNextQuestion(nullptr)) << "the fourth drawn is never shown";
}

TEST_F(ProgressTest, ARefusedStartThrowsAndKeepsTheOldDraw) {
    // Brings a new manager as well as a new bank, so no quiz has been started on it yet.
    load("bad_bank.json");
    // No ShortStop entry: ends at the option lookup.
    EXPECT_THROW(manager->SetCategoryData(QuizCategoryType::ShortStop), std::runtime_error);
    // The category is set before the lookup that throws, so a refused start still changes it.
    EXPECT_EQ(manager->currentCategoryType, QuizCategoryType::ShortStop);
    EXPECT_TRUE(manager->GetCurrentOptionsData().empty());
    // FirstBase holds 2 questions of the 4 a quiz asks: the draw refuses, it does not hang.
    EXPECT_THROW(manager->SetCategoryData(QuizCategoryType::FirstBase), std::runtime_error);
    // No draw has succeeded on this manager, so the old draw that is kept is an empty one.
    EXPECT_TRUE(manager->CurrentQuizQuestions().empty());
    // A fresh manager would read 1, so 0 shows that the position was reset before the draw was
    // refused.
    EXPECT_EQ(manager->CurrentQuestionNumber(), 0);
}

// A bank whose questions have no templates of their own loads as data: a question's scene is
// made when a quiz draws it, and let go when the quiz is over.
TEST_F(ProgressTest, OnlyTheDrawnQuestionsHaveScenesAndOnlyWhileTheirQuizRuns) {
    using Games::Pennantia::Data::QuestionsData;
    Games::RegisterGameTypes(); // what generated scenes are made of
    // A copy of the good bank with each question's scene name removed, leaving the plays as the
    // only source of scenes.
    nlohmann::json bank;
    std::ifstream(quiz_test::TestDataDir() + "/good_bank.json") >> bank;
    for (auto& category : bank["categoriesQuestionData"])
        for (auto& question : category["questions"])
            question.erase("visualPlayerPrefab");
    // The process id keeps test processes that run side by side from writing to the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("pennantia-generated-bank-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before load reads it.
    std::ofstream(file) << bank.dump();
    load(file.string());
    engine::AssetRef<QuestionsData> shared; // the manager's own, from the asset cache
    shared.load(file.string());
    // Removal sits in a destructor so that it also happens when a fatal assertion leaves the test
    // early.
    struct Removed {
        std::filesystem::path file;
        ~Removed() { std::filesystem::remove(file); }
    } removed{file}; // after the test: each question is read from it when drawn
    QuestionsData& data = shared.get();
    // A scene counts only if the question holds it and the asset store has it under its generated
    // path, so 0 may mean that either one was let go.
    const auto made = [&] {
        int n = 0;
        for (const auto& category : data.categoriesQuestionData)
            for (std::size_t p = 0; p < category.questions.size(); ++p)
                n += category.questions[p].visualPlayerPrefab &&
                     engine::AssetStore::has<engine::Template>(
                         QuestionsData::GeneratedScenePath(category.categoryType, p));
        return n;
    };
    EXPECT_EQ(made(), 0) << "nothing is made at load";
    manager->SetCategoryData(QuizCategoryType::SecondBase); // 3 of its 3 questions
    EXPECT_EQ(made(), 3);
    for (const auto* q : manager->CurrentQuizQuestions())
        EXPECT_TRUE(q->visualPlayerPrefab) << q->questionIndex;
    ASSERT_TRUE(manager->ShowNextQuestion(nullptr));
    EXPECT_EQ(scenes(), 1);
    manager->QuitOrCompleteQuiz();
    // Checked without a step: the generated templates go at once, while the scene object made from
    // one waits for the next frame.
    EXPECT_EQ(made(), 0) << "let go with the quiz";
    rt.step();
    manager->SetCategoryData(QuizCategoryType::ThirdBase);
    EXPECT_EQ(made(), 3);
    // The ThirdBase quiz is not quit first, so it is the new start that has to release the
    // previous scenes. Keeping both draws would make 6.
    manager->SetCategoryData(QuizCategoryType::ShortStop);
    EXPECT_EQ(made(), 3) << "the last draw's scenes go with the next draw";
    ASSERT_TRUE(manager->ShowNextQuestion(nullptr));
    EXPECT_EQ(scenes(), 1);
}

// Bank errors never reach play: every question of SecondBase fails its checks (a right answer
// past the options, no scene, a scene without a player, too few answer scenes), one of
// ThirdBase's plays is wrong. The draw that reads them refuses the category, with the reason,
// before any scene is made; from then on it is refused up front. ShortStop and Miscellaneous
// are refused from the load on.
TEST_F(ProgressTest, ACategoryWhoseQuestionsFailTheirChecksIsRefusedBeforeItStarts) {
    load("bad_bank.json");
    struct Case {
        QuizCategoryType category;
        const char* reason;
    };
    // The reasons carry the arithmetic: four held with none fit for SecondBase, and four held with
    // one wrong play, so 3 fit, for ThirdBase. Both fall short of the 4 a quiz needs.
    const Case cases[] = {
        {QuizCategoryType::SecondBase,
         "holds 4 questions, 0 of them fit to draw, fewer than the 4"},
        {QuizCategoryType::ThirdBase, "holds 4 questions, 3 of them fit to draw, fewer than the 4"},
        {QuizCategoryType::ShortStop, "no category ShortStop"},
        {QuizCategoryType::Miscellaneous, "fewer than its count 3"},
    };
    for (const Case& c : cases) {
        // This first try is what reads the questions of SecondBase and ThirdBase, so it has to
        // come before their reason is asked for.
        EXPECT_THROW(manager->SetCategoryData(c.category), std::runtime_error);
        EXPECT_EQ(scenes(), 0);
        const std::string why = manager->CategoryRefusal(c.category);
        // Only a part of the message is compared, so its wording around the reason may change.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The second try has to be refused like the first, now that the outcome of the checks is
        // known.
        EXPECT_THROW(manager->SetCategoryData(c.category), std::runtime_error);
    }
}

} // namespace

namespace {

TEST_F(ProgressTest, KeepsTheQuizsWrongAnswersAsThePlayerSawThem) {
    // Called on a manager that has not started a quiz. It must neither record an entry nor fail
    // for want of a current question.
    manager->OnWronglyAnswered(0);
    EXPECT_TRUE(manager->WrongAnswers().empty()) << "no quiz, nothing to keep";

    struct Case {
        QuizCategoryType category;
        // 7 stands for a choice past the three options, the case in which no text belongs to the
        // chosen index.
        int chosen; // -1: the first option that is not the right one
        bool chosenKnown;
    };
    const Case cases[] = {
        {QuizCategoryType::FirstBase, -1, true},
        {QuizCategoryType::Miscellaneous, -1, true},
        {QuizCategoryType::ThirdBase, 7, false},
    };
    for (const Case& c : cases) {
        // Names the category in each failure inside the loop, since all cases share the same
        // lines.
        SCOPED_TRACE(std::string(
            engine::enumTable<QuizCategoryType>().nameOf(static_cast<int>(c.category))));
        manager->SetCategoryData(c.category);
        EXPECT_TRUE(manager->WrongAnswers().empty()) << "a new quiz starts with none";
        for (int n = 0; n < manager->TotalQuestions(); ++n) {
            ASSERT_TRUE(manager->ShowNextQuestion(nullptr));
            const auto& q = manager->GetCurrentQuestionData();
            // Picks the list the player sees: a Miscellaneous question brings its own options, the
            // other categories share one list.
            const std::vector<std::string> shown = c.category == QuizCategoryType::Miscellaneous
                                                       ? q.options
                                                       : manager->GetCurrentOptionsData();
            // Stepping one on from the right answer, wrapped at three, is always wrong: right
            // answer 2 gives 0, right answer 0 gives 1.
            const int chosen = c.chosen >= 0 ? c.chosen : (q.correctAnswerIndex + 1) % 3;
            manager->OnWronglyAnswered(chosen);
            // One entry is added for each wrong answer, so after question n + 1 the list holds n +
            // 1. Fatal, because back() below needs an entry.
            ASSERT_EQ(manager->WrongAnswers().size(), static_cast<std::size_t>(n + 1));
            const auto& kept = manager->WrongAnswers().back();
            EXPECT_EQ(kept.questionIndex, q.questionIndex);
            EXPECT_EQ(kept.questionText, q.questionText);
            // The lookup is reached only when chosenKnown is set, so index 7 never goes to at(),
            // which would throw.
            EXPECT_EQ(kept.chosenOptionText, c.chosenKnown ? shown.at(chosen) : "");
            // The right option's text is kept even when the chosen index fits no option.
            EXPECT_EQ(kept.rightOptionText, shown.at(q.correctAnswerIndex));
            EXPECT_EQ(kept.explanation, q.explanation);
        }
        manager->QuitOrCompleteQuiz();
        // The quit leaves the list alone and the next start empties it, as the check at the top of
        // the loop confirms for the following case.
        EXPECT_EQ(manager->WrongAnswers().size(),
                  static_cast<std::size_t>(manager->TotalQuestions()))
            << "they survive the end of the quiz for the lost screen";
    }
}

} // namespace
