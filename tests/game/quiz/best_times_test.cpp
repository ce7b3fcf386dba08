// The best-times record: when a time is a new best, how it is recorded, and that every
// recording hands the whole list to the save-data owner.
#include "engine/core/object.hpp"
#include "game/quiz/player_quiz_stats.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/errors.hpp"
#include "engine/core/log.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"
#include "game/persistence/saved_data_handler.hpp"
#include "game/persistence/support/save_test_folder.hpp"
#include "support/test_runtime.hpp"

using Games::Data::SavedDataHandler;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Data::PlayerQuizCategoryStats;
using Games::Pennantia::Data::PlayerQuizStats;
using save_testing::SaveTestFolder;

namespace {

// Builds an entry in memory, for tests that need a list startWith cannot make, such as one with a
// category listed twice.
PlayerQuizCategoryStats entry(QuizCategoryType type, const char* name, float best) {
    PlayerQuizCategoryStats e;
    e.categoryType = type;
    e.categoryName = name;
    e.bestTiming = best;
    return e;
}

// startWith sets up one record shared by two parties: the handler refers to it by path, and stats
// points at the same loaded asset. Tests change it through stats and check what the handler would
// save. Both pointers are borrowed, from the scene and the asset store.
class BestTimesTest : public ::testing::Test {
protected:
    /// A save-data owner on the shared record, which starts with these times.
    void startWith(const std::vector<float>& times) {
        // For the times {10, 20} the list holds FirstBase, named N0, with 10 and SecondBase, named
        // N1, with 20.
        std::string json = R"({"categoryStats":[)";
        // The position in the list picks the category, so times may hold five values at most, and
        // index 2 is ThirdBase in the tests below.
        const char* names[] = {"FirstBase", "SecondBase", "ThirdBase", "ShortStop",
                               "Miscellaneous"};
        for (std::size_t i = 0; i < times.size(); ++i)
            json += std::string(i ? "," : "") + R"({"categoryType":")" + names[i] +
                    R"(","categoryName":"N)" + std::to_string(i) + R"(","bestTiming":)" +
                    engine::shortestFloat(times[i]) + "}";
        SaveTestFolder::write(statsPath, json + "]}");
        engine::Object& o = rt.scene().createObject("SaveManager");
        // The object stays inactive while the component is added and its fields are read.
        // Activating it first would start the handler without its record or its default times.
        o.setActive(false);
        handler = &o.addComponent<SavedDataHandler>();
        // No save file yet: the default record, holding the same times, is written and
        // copied into the record, which thus starts with exactly these times.
        std::string stored = "[";
        for (std::size_t i = 0; i < times.size(); ++i)
            stored += std::string(i ? "," : "") + engine::shortestFloat(times[i]);
        // The key playerStats occurs at two levels with different meanings: inside
        // _DefaultSaveData it is the list of times, while on the handler itself it is the path of
        // the record file.
        engine::readJson(R"({"password":"p","_DefaultSaveData":{"playerStats":)" + stored +
                             R"(]},"playerStats":")" + statsPath + R"("})",
                         *handler);
        o.setActive(true);
        // ASSERT needs a function returning void, which is why startWith hands its results over in
        // members.
        ASSERT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
        stats = engine::AssetStore::load<PlayerQuizStats>(statsPath).get();
    }

    // Gives the times in list order, the same shape as the saved playerStats, so the two can be
    // compared directly.
    std::vector<float> times() const {
        std::vector<float> out;
        for (const auto& e : stats->categoryStats)
            out.push_back(e.bestTiming);
        return out;
    }

    SaveTestFolder folder;
    // Needs folder to be built first, so the order of these two members matters.
    const std::string statsPath = folder.content("stats.json");
    testing_support::TestRuntime rt;
    SavedDataHandler* handler = nullptr;
    PlayerQuizStats* stats = nullptr;
};

// A won quiz of `timing` against a best of `best` in the third entry.
struct Case {
    // Zero stands for no time yet, not for an unbeatable one.
    float best;
    float timing;
    bool newBest;
};
const Case cases[] = {
    {0, 83.4f, true},         // no time yet: any time is a best
    {83.4f, 83.4f, false},    // an equal time is not a new best
    {83.4f, 83.1f, true},     // lower, though both show as 01:23
    {83.4f, 90, false},       // higher
    {83.4f, 83.39999f, true}, // fractions count
};

TEST_F(BestTimesTest, ANewBestIsALowerTimeOrTheFirstOneAndOnlyThatIsRecorded) {
    startWith({10, 20, 0, 40, 50});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.best) + " then " + std::to_string(c.timing));
        // Set directly on the shared record, so each case starts from its own best whatever the
        // case before it recorded.
        stats->categoryStats[2].bestTiming = c.best;
        // Asked before the time is recorded: afterwards the best would equal the timing, and an
        // equal time is not a new best.
        EXPECT_EQ(stats->IsNewBestTime(c.timing, QuizCategoryType::ThirdBase), c.newBest);
        stats->SaveTimingToCategory(c.timing, QuizCategoryType::ThirdBase);
        const float expected = c.newBest ? c.timing : c.best;
        EXPECT_EQ(times(), (std::vector<float>{10, 20, expected, 40, 50}));
        EXPECT_EQ(handler->RecordToSave().playerStats, times())
            << "a save writes every entry's time, in list order, changed or not";
    }
}

TEST_F(BestTimesTest, OnlyTheFirstEntryOfACategoryIsReadAndUpdated) {
    startWith({0, 0, 0, 0, 0});
    // A sixth entry repeats FirstBase with a best of 5. Were it consulted, 60 would not be a new
    // best; the first entry has 0, so it is.
    stats->categoryStats.push_back(entry(QuizCategoryType::FirstBase, "Again", 5));
    EXPECT_TRUE(stats->IsNewBestTime(60, QuizCategoryType::FirstBase));
    stats->SaveTimingToCategory(60, QuizCategoryType::FirstBase);
    EXPECT_EQ(times(), (std::vector<float>{60, 0, 0, 0, 0, 5}));
    EXPECT_EQ(handler->RecordToSave().playerStats, times());
}

TEST_F(BestTimesTest, ACategoryWithoutAnEntryGetsAnUnnamedOneAtTheEnd) {
    // Four times leave Miscellaneous, the fifth category, without an entry.
    startWith({10, 20, 30, 40});
    // With no entry there is nothing to beat, so even 999 counts as a new best.
    EXPECT_TRUE(stats->IsNewBestTime(999, QuizCategoryType::Miscellaneous));
    stats->SaveTimingToCategory(75.5f, QuizCategoryType::Miscellaneous);
    ASSERT_EQ(stats->categoryStats.size(), 5u);
    EXPECT_EQ(stats->categoryStats[4].categoryType, QuizCategoryType::Miscellaneous);
    EXPECT_EQ(stats->categoryStats[4].categoryName, "");
    EXPECT_EQ(stats->categoryStats[4].bestTiming, 75.5f);
    EXPECT_EQ(handler->RecordToSave().playerStats, (std::vector<float>{10, 20, 30, 40, 75.5f}));
}

TEST_F(BestTimesTest, ResetClearsEveryTimeOfTheOneStoreTheNextSaveWrites) {
    startWith({10, 20, 30, 40, 50});
    // Hands the handler a list before the reset, so that old times kept there would show up in the
    // comparison below.
    stats->SaveTimingToCategory(5, QuizCategoryType::FirstBase);
    stats->ResetTimings();
    // The round brackets matter: they make five zeros, where braces would make the two values 5
    // and 0.
    EXPECT_EQ(times(), std::vector<float>(5, 0.0f));
    EXPECT_EQ(handler->RecordToSave().playerStats, times()) << "no second copy keeps the old";
    EXPECT_TRUE(stats->IsNewBestTime(500, QuizCategoryType::SecondBase)) << "0 means none";
}

TEST_F(BestTimesTest, TheSaveOwnerTakesNoTimesFromAnotherRecord) {
    startWith({10, 20, 30, 40, 50});
    // The copy holds the same times but is another object, and that alone must make the handler
    // refuse it.
    PlayerQuizStats other = *stats;
    other.categoryStats[0].bestTiming = 1;
    // 2 is no improvement on the copy's 1, yet the call throws, because the list is handed over
    // whether or not the time is a new best.
    EXPECT_THROW(other.SaveTimingToCategory(2, QuizCategoryType::FirstBase), std::invalid_argument);
    EXPECT_EQ(handler->RecordToSave().playerStats, times()) << "the one store is untouched";
}

TEST(BestTimesWithoutSaveOwner, TheTimeIsRecordedThenTheMissingOwnerRaises) {
    testing_support::TestRuntime rt; // a fresh runtime: no save-data owner registered
    // The instance pointer is static and can outlive the test that set it, so it is cleared to be
    // sure that no owner is found.
    SavedDataHandler::Instance = nullptr;
    PlayerQuizStats stats;
    stats.categoryStats.push_back(entry(QuizCategoryType::ShortStop, "Short Stop", 0));
    EXPECT_THROW(stats.SaveTimingToCategory(30, QuizCategoryType::ShortStop),
                 engine::MissingReferenceError);
    // The time is stored before the owner is looked up, so the exception does not undo it.
    EXPECT_EQ(stats.categoryStats[0].bestTiming, 30);
}

TEST(BestTimesRecord, ReadsTheAuthoredFileFieldByField) {
    PlayerQuizStats stats;
    // The second entry gives just its type, to show what the fields missing from a file are left
    // as.
    engine::readJson(R"({"categoryStats":[
        {"categoryType":"ShortStop","categoryName":"Short Stop","bestTiming":12.5},
        {"categoryType":"FirstBase"}]})",
                     stats);
    ASSERT_EQ(stats.categoryStats.size(), 2u);
    EXPECT_EQ(stats.categoryStats[0].categoryType, QuizCategoryType::ShortStop);
    EXPECT_EQ(stats.categoryStats[0].categoryName, "Short Stop");
    EXPECT_EQ(stats.categoryStats[0].bestTiming, 12.5f);
    EXPECT_EQ(stats.categoryStats[1].categoryName, "") << "a new entry has no name";
    EXPECT_EQ(stats.categoryStats[1].bestTiming, 0) << "and no time";
    EXPECT_EQ(engine::writeJson(stats.categoryStats[0]),
              R"({"categoryType":"ShortStop","categoryName":"Short Stop","bestTiming":12.5})");
}

// A best-times file that cannot be used never strands the player: one error naming the file,
// and play goes on with every category listed and no times.
TEST(BestTimesRecord, AFileThatCannotBeUsedGivesAnEmptyRecordOfEveryCategory) {
    SaveTestFolder folder;
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        const char* said;
    };
    const Case cases[] = {
        {"missing", nullptr, "cannot open"},
        {"not JSON", "{\"categoryStats\": [", "not valid JSON"},
        {"no categories", "{\"categoryStats\": []}", "it lists no categories"},
    };
    for (const Case& c : cases) {
        // Each case has its own path, so no case can meet a file, or an asset loaded by path, left
        // by the one before.
        const std::string path = folder.content(std::string("stats-") + c.name + ".json");
        if (c.content)
            SaveTestFolder::write(path, c.content);
        // Declared inside the loop so that the counts start from zero for each case.
        engine::Log::Capture log;
        const auto stats = Games::Pennantia::Data::LoadPlayerQuizStats(path);
        // The three counts work together: with one error in all, one naming the path and one
        // giving the reason, it must be the same error that does both.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1) << c.name << log.text();
        EXPECT_EQ(log.count(engine::LogLevel::Error, path), 1) << c.name << log.text();
        EXPECT_EQ(log.count(engine::LogLevel::Error, c.said), 1) << c.name << log.text();
        ASSERT_EQ(stats->categoryStats.size(), 5u) << c.name;
        // The fallback list follows the order of startWith's names, so ShortStop is at index 3,
        // here with its display name.
        EXPECT_EQ(stats->categoryStats[3].categoryType, QuizCategoryType::ShortStop);
        EXPECT_EQ(stats->categoryStats[3].categoryName, "Short Stop");
        for (const auto& e : stats->categoryStats)
            EXPECT_EQ(e.bestTiming, 0) << c.name;
    }
}

} // namespace
