// The content checker: the shipped content passes, and each breach fed to it in an otherwise
// sound bank (a copy of the shipped one with one thing broken) is reported with its file and
// its place.
#include "tools/contentcheck/content_checker.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::Pennantia::Data::QuestionData;
using Games::Pennantia::Data::QuestionsData;
using namespace Games::Pennantia::Plays;

// Fixture for running the checker on the shipped content or on a changed copy of its bank. A
// breach test goes through BrokenBank, which writes the copy to the temporary folder, and then
// CheckBank, which checks that file. The data path and the asset store are reached through static
// calls and outlive a test, so SetUp notes the path and TearDown puts it back.
class ContentCheck : public ::testing::Test {
protected:
    // The game's types are registered before any bank is read or written, and the data path is
    // noted before a test can change it.
    void SetUp() override {
        Games::RegisterGameTypes();
        previous = engine::Application::dataPath();
    }
    void TearDown() override {
        // The store is emptied here so that assets loaded for one test's folder do not wait for
        // the next test.
        engine::AssetStore::clear();
        engine::Application::setDataPath(previous);
    }

    // Sets the content folder alone; the other options keep their defaults, and CheckBank changes
    // two more.
    static contentcheck::Options Shipped() {
        contentcheck::Options o;
        o.contentDir = PENNANTIA_CONTENT_DIR;
        return o;
    }

    /// The shipped bank, changed by `breakIt`, written to a file of its own.
    std::string BrokenBank(const std::function<void(QuestionsData&)>& breakIt) {
        // The loop over the cases comes through here each time, so the folder and the store are
        // put in the same state before every read.
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
        const std::filesystem::path file =
            std::filesystem::path(PENNANTIA_CONTENT_DIR) / "data" / "questions.json";
        // auto without a reference takes a copy. The result of ReadQuestionsData is a temporary
        // that ends with this statement, so a reference into it could dangle.
        auto bank = *Games::Pennantia::Data::ReadQuestionsData(file.string()).bank;
        breakIt(bank);
        // Later calls in the same test overwrite this file, so check one broken bank before making
        // the next. The matching in the breach test looks for the name bank.json.
        const std::string path = folder.path() + "/bank.json";
        // The stream is a temporary, closed and flushed at the end of the statement, so the file
        // is complete before the path is returned.
        std::ofstream(path) << engine::writeJson(bank);
        return path;
    }

    // Checks one bank file against the shipped content folder. Turning checkContentFiles off
    // narrows the run to the bank, but the scenes its questions name are still looked at, as the
    // scene cases below rely on.
    std::vector<contentcheck::Breach> CheckBank(const std::string& path) {
        auto options = Shipped();
        options.bankFile = path;
        options.checkContentFiles = false;
        return contentcheck::Check(options);
    }

    // Gives one breach a line, for the message of a failed test.
    static std::string Listed(const std::vector<contentcheck::Breach>& breaches) {
        std::string s;
        for (const auto& b : breaches)
            s += b.text() + "\n";
        return s;
    }

    // Declared first, so it is destroyed last: the log stays captured and off stderr until the
    // other members are gone.
    testing_support::TestRuntime rt;
    // Holds the banks the tests write, apart from the runtime's own persistent folder. GoogleTest
    // builds a new fixture for each test, so it starts empty.
    testing_support::TempFolder folder;
    // The data path found by SetUp, for TearDown to restore.
    std::string previous;
};

// An empty list of breaches would also come from a check that read nothing, so the counts of
// questions and scenes must be above zero too.
TEST_F(ContentCheck, TheShippedContentHasNoBreach) {
    contentcheck::Summary summary;
    const auto breaches = contentcheck::Check(Shipped(), &summary);
    EXPECT_TRUE(breaches.empty()) << Listed(breaches);
    EXPECT_GT(summary.questions, 0);
    EXPECT_GT(summary.scenes, 0);
}

// Each case edits a fresh copy of the shipped bank, so the positions and options used here depend
// on what that bank holds. A change to the shipped questions can call for a change here.
TEST_F(ContentCheck, EachBreachOfABankIsReportedWithItsPlace) {
    struct Case {
        const char* name;
        std::function<void(QuestionsData&)> breakIt;
        const char* place;
        const char* message;
    };
    // The return type is spelled out because a lambda would otherwise return a copy, and the edit
    // would be lost. The cases capture this lambda by reference, so it has to be declared before
    // them.
    auto question = [](QuestionsData& b, std::size_t entry, std::size_t position) -> QuestionData& {
        return b.categoriesQuestionData.at(entry).questions.at(position);
    };
    // The first question whose options include the action, asked of the ball's fielder.
    auto WithAction = [](QuestionsData& b, Action action) -> QuestionData& {
        // Goes through the bank in order and returns the question itself, not a copy. The place it
        // finds depends on the shipped bank, so the cases using it rely on the message.
        for (auto& entry : b.categoriesQuestionData)
            for (auto& q : entry.questions)
                for (const auto& o : q.play.outcomes)
                    if (o.action == action)
                        return q;
        // Without such a question the case would have nothing to break, so the test stops with the
        // name of the action.
        throw std::logic_error("no question offers " + std::string(NameOf(action)));
    };
    const Case cases[] = {
        {"too many options",
         [](QuestionsData& b) {
             // Fills up to nine whatever the category starts with, one more than the eight the
             // message allows.
             auto& options = b.categoriesQuestionData[0].options;
             while (options.size() < 9)
                 options.push_back("Option " + std::to_string(options.size()));
         },
         "FirstBase options", "9 options; a category has 4 to 8"},
        {"an option too long for its button",
         [](QuestionsData& b) { b.MiscellaneousOptions[0] = "Throw it all the way to the plate"; },
         "MiscellaneousOptions", "is longer than the 24 characters a button holds"},
        {"a right answer that is not an option",
         [&](QuestionsData& b) { question(b, 1, 2).correctAnswerIndex = 40; }, "",
         "correctAnswerIndex 40 is not a position among"},
        {"a Miscellaneous count of nothing",
         [](QuestionsData& b) { b.categoryQuestionsCount[2] = 0; }, "categoryQuestionsCount",
         "ThirdBase is left out of Miscellaneous quizzes"},
        {"three sentences of explanation",
         [&](QuestionsData& b) {
             // Three sentences that do end in '.', because a wrong ending is reported first and
             // the sentences are then not counted.
             question(b, 0, 0).explanation = "Step on it. It is close. Nobody else can.";
         },
         "FirstBase question 1 (position 0)", "more than two sentences"},
        {"an option that is nobody's answer",
         [](QuestionsData& b) {
             // Every SecondBase question answered by option 6 moves to option 5, so option 6 is
             // right in none and falls below the minimum of two.
             for (auto& q : b.categoriesQuestionData[1].questions)
                 if (q.correctAnswerIndex == 6) {
                     q.correctAnswerIndex = 5;
                     // All flags are cleared before one is set, so each moved question keeps a
                     // single right outcome that matches its index.
                     for (auto& o : q.play.outcomes)
                         o.correct = false;
                     q.play.outcomes.at(5).correct = true;
                 }
         },
         "SecondBase", "every option is the answer of at least 2"},
        {"the same situation twice",
         [&](QuestionsData& b) {
             // Position 4 comes after position 1, so the later question is the one reported, and
             // its message points back to question 2.
             question(b, 3, 4).play = question(b, 3, 1).play;
             // The index goes with the play, so it still points at the outcome the copied play
             // marks as correct.
             question(b, 3, 4).correctAnswerIndex = question(b, 3, 1).correctAnswerIndex;
         },
         "ShortStop question 5 (position 4)", "same situation and answer as ShortStop question 2"},
        {"a force out where no force is on",
         [&](QuestionsData& b) {
             // A steal: the runner is not forced, so a touch of a base puts nobody out.
             QuestionData& q = WithAction(b, Action::StepOnBase);
             // The only runner goes from first to second with the pitch.
             q.play.runners = {{Base::First, Speed::Fast, RunnerStart::WithPitch, Base::Second}};
             // The batter does not run, so nobody has to make room at first and no force is on.
             q.play.batter.runsTo = Base::None;
             q.play.hit = {HitKind::NotInPlay, Spot::None, HitStrength::Routine, Fielder::Catcher};
             // Only stepping on the base claims an out. The others claim none, so they add no
             // doubtful outs of their own.
             for (auto& o : q.play.outcomes)
                 o.outsMade = o.action == Action::StepOnBase ? 1 : 0;
         },
         "", "for an out, but no runner is forced there"},
        {"a run on an inning-ending double play",
         [&](QuestionsData& b) {
             QuestionData& q = WithAction(b, Action::Throw);
             // With one out already, the two outs claimed below make three and end the inning.
             q.play.outs = 1;
             // The batter running to first forces the runner from first to second. The runner on
             // third is not forced, as second is empty, and is the one who would score.
             q.play.runners = {{Base::First, Speed::Average, RunnerStart::OnContact, Base::Second},
                               {Base::Third, Speed::Average, RunnerStart::OnContact, Base::Home}};
             q.play.batter.runsTo = Base::First;
             // The player asked also fields the ball, so the throw below starts from them.
             q.play.hit = {HitKind::GroundBall, Spot::ShortstopArea, HitStrength::Routine,
                           q.play.player};
             // Every outcome is set to zero first, so the one changed next is the only one that
             // claims outs or a run.
             for (auto& o : q.play.outcomes) {
                 o.outsMade = 0;
                 o.runsScored = 0;
             }
             for (auto& o : q.play.outcomes)
                 if (o.action == Action::Throw) {
                     // Second, then first: both outs are forces.
                     o.base = Base::Second;
                     // The throw needs someone else to receive it: the second baseman covers when
                     // the shortstop is asked, and the shortstop covers for anyone else.
                     o.fielder = q.play.player == Fielder::Shortstop ? Fielder::SecondBaseman
                                                                     : Fielder::Shortstop;
                     // One out before the play and two on it make three. The last is a force at
                     // first, and under the rules of baseball no run scores on a third out made
                     // that way.
                     o.outsMade = 2;
                     o.runsScored = 1;
                     // One wrong outcome is enough, so the later throws stay at zero.
                     break;
                 }
         },
         "", "so no run counts"},
        {"outs beyond three",
         [&](QuestionsData& b) {
             QuestionData& q = question(b, 0, 1);
             // Two outs before the play and two on it would make four.
             q.play.outs = 2;
             q.play.outcomes.at(0).outsMade = 2;
         },
         "FirstBase question 2 (position 1)", "beyond three"},
        {"a scene that is not there",
         [&](QuestionsData& b) {
             // The reference is given a path and no object, so the bank can be written with the
             // name of a scene that does not exist.
             question(b, 2, 0).visualPlayerPrefab =
                 engine::AssetRef<engine::Template>(nullptr, "templates/plays/gone.json");
         },
         "", "templates/plays/gone.json"},
        {"a scene whose introduction never ends",
         [&](QuestionsData& b) {
             // The path is joined from adjacent string literals, so PENNANTIA_SOURCE_DIR has to be
             // a literal itself. The template comes from the quiz tests' data, not from the
             // shipped content.
             question(b, 2, 1).visualPlayerPrefab.load(
                 PENNANTIA_SOURCE_DIR "/tests/game/quiz/data/templates/short_play.json");
         },
         "the introduction", "holds or loops, so the timeline never ends"},
    };
    for (const auto& c : cases) {
        const auto breaches = CheckBank(BrokenBank(c.breakIt));
        bool found = false;
        // A breach counts if it lies in the bank file at the expected place, or if the name of its
        // file contains that place. The message must match in both.
        for (const auto& b : breaches)
            found = found ||
                    (b.file.find("bank.json") != std::string::npos &&
                     b.place.find(c.place) != std::string::npos &&
                     b.message.find(c.message) != std::string::npos) ||
                    (b.file.find(c.place) != std::string::npos &&
                     b.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.name << ": not reported; got\n" << Listed(breaches);
    }
}

// A bank file with one fragment of its text changed: a misspelt key, a word outside its list,
// an empty word, a value of the wrong type. The content check and the game's load each refuse
// it with the same line, naming the file, the question and the field.
TEST_F(ContentCheck, TheCheckAndTheGamesLoadRefuseABrokenBankInTheSameWords) {
    // One edit of the bank's text and the line both readers must give for it.
    struct Case {
        const char* what;
        std::string from, to; ///< the first `from` of the small test bank becomes `to`
        std::string place;    ///< the line after the file: the question and the field
        std::string message;  ///< how the line's message begins
        // True when the fault lies inside question 100, which is then marked broken. A fault in
        // the category or the bank itself leaves both questions usable.
        bool inQuestion = true;
    };
    // The small bank's first question has number 100 and position 0, and its field faults are
    // reported under this prefix.
    const std::string q = "FirstBase question 100 (position 0): ";
    // Only the start of a message is compared, so a case may leave off the list of known fields.
    // Each fragment must occur first in the first question, or outside the questions where
    // inQuestion is false.
    const Case cases[] = {
        {"a misspelt key of a play", R"("outs": 0)", R"("ouds": 0)", q + "play.ouds",
         "no field of this name (the fields here: player, outs, runners, batter, hit, infield, "
         "game, outcomes)"},
        {"a misspelt key deep in a play", R"("strength")", R"("strenght")", q + "play.hit.strenght",
         "no field of this name"},
        {"a misspelt key of a question", R"("questionText")", R"("questionTxt")", q + "questionTxt",
         "no field of this name"},
        {"a word outside its list", R"("GroundBall")", R"("Grounder")", q + "play.hit.kind",
         "'Grounder' is not a HitKind (the words: GroundBall, LineDrive, FlyBall, PopUp, "
         "InfieldFly, Bunt, NotInPlay)"},
        {"an empty word", R"("runsTo": "First")", R"("runsTo": "")", q + "play.batter.runsTo",
         "an empty word is not a Base: leave the key out where there is none"},
        {"a text for a number", R"("outs": 0)", R"("outs": "none")", q + "play.outs",
         "expected a whole number, found \"none\""},
        {"a text for a flag", R"("correct": false)", R"("correct": "no")",
         q + "play.outcomes[0].correct", "expected true or false, found \"no\""},
        {"a misspelt key of a category", R"("categoryType")", R"("categoryTyp")",
         "categoriesQuestionData[0].categoryTyp", "no field of this name", false},
        {"a misspelt key of the bank", R"("maxQuestionsPerCategory")",
         R"("maxQuestionPerCategory")", "maxQuestionPerCategory", "no field of this name", false},
    };
    const std::string dataDir = PENNANTIA_SOURCE_DIR "/tests/game/quiz/data";
    std::ifstream in(dataDir + "/good_bank.json");
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function, not a string.
    const std::string sound((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as no text, so the test stops here and not at a fragment
    // that seems to be missing.
    ASSERT_FALSE(sound.empty());
    for (const auto& c : cases) {
        // Adds the case's name to each failure in this round of the loop.
        SCOPED_TRACE(c.what);
        // Each case starts from the sound text, so the edits do not add up.
        std::string text = sound;
        const auto at = text.find(c.from);
        // A fragment no longer in the bank ends the test here, since replacing at npos would
        // throw.
        ASSERT_NE(at, std::string::npos) << c.from;
        // Only the first occurrence changes, which leaves the second question whole for the last
        // check below.
        text.replace(at, c.from.size(), c.to);
        const std::string path = folder.path() + "/broken_bank.json";
        std::ofstream(path, std::ios::trunc) << text;
        // For the first case this is the path, then "FirstBase question 100 (position 0):
        // play.ouds", then the start of the message, joined by ": ".
        const std::string expected = path + ": " + c.place + ": " + c.message;

        // The check's line.
        contentcheck::Options options;
        // The options are built by hand, not from Shipped(), because this bank belongs to the test
        // data folder.
        options.contentDir = dataDir;
        options.bankFile = path;
        options.statsFile.clear();
        options.checkContentFiles = false;
        std::string checkLine;
        // rfind with position 0 matches only at the start of the line. The whole line is kept, to
        // be looked for in the game's log.
        for (const auto& b : contentcheck::Check(options))
            if (b.text().rfind(expected, 0) == 0)
                checkLine = b.text();
        EXPECT_FALSE(checkLine.empty()) << "the check does not say " << expected;

        // The game's line, at load or when a draw reads the question.
        engine::Application::setDataPath(dataDir);
        // The file has the same path in every case, so the store is emptied to keep an earlier
        // case's bank from being used again.
        engine::AssetStore::clear();
        // Made anew in each round, so the count below covers this case alone.
        engine::Log::Capture log;
        const auto bank = Games::Pennantia::Data::LoadQuestionsData(path);
        auto& questions = bank->categoriesQuestionData.at(0).questions;
        // Both questions are read as a draw would read them, since a fault inside a question may
        // be logged only then.
        bank->ReadQuestion(questions.at(0));
        bank->ReadQuestion(questions.at(1));
        // The game must log the check's own line exactly once, so a line that is missing, reworded
        // or repeated fails.
        EXPECT_EQ(log.count(engine::LogLevel::Error, checkLine), 1) << log.text();
        // The question is broken; the next one, untouched, is not.
        EXPECT_EQ(questions.at(0).broken(), c.inQuestion);
        EXPECT_FALSE(questions.at(1).broken());
    }
}

// The first question is given a short template that has no scene for option 2. The place is not
// compared, only the message.
TEST_F(ContentCheck, AScenesMissingAnswerIsReported) {
    const auto path = BrokenBank([](QuestionsData& b) {
        b.categoriesQuestionData[0].questions[0].visualPlayerPrefab.load(
            PENNANTIA_SOURCE_DIR "/tests/game/quiz/data/templates/short_play.json");
    });
    const auto breaches = CheckBank(path);
    bool found = false;
    for (const auto& b : breaches)
        found =
            found || b.message.find("there is no answer scene for option 2") != std::string::npos;
    EXPECT_TRUE(found) << Listed(breaches);
}

TEST_F(ContentCheck, AnUnreadableBankIsOneBreachNotACrash) {
    const std::string path = folder.path() + "/broken.json";
    // The JSON stops after the colon, before any value.
    std::ofstream(path) << "{ \"maxQuestionsPerCategory\": ";
    const auto breaches = CheckBank(path);
    // Ends the test when the list is empty, because front() on an empty vector is undefined.
    ASSERT_FALSE(breaches.empty());
    EXPECT_NE(breaches.front().file.find("broken.json"), std::string::npos);
}

} // namespace
