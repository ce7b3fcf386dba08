// The save-data owner through its lifecycle: creation with and without a file, a won quiz,
// focus changes, reset, quit, and every way a save file can be unreadable or unwritable.
#include "engine/core/object.hpp"
#include "game/persistence/saved_data_handler.hpp"

#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/persistent_storage.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "game/persistence/data_encoder.hpp"
#include "game/persistence/register_persistence_types.hpp"
#include "game/persistence/save_game_data.hpp"
#include "game/persistence/save_password.hpp"
#include "game/persistence/support/save_test_folder.hpp"
#include "game/quiz/player_quiz_stats.hpp"
#include "support/file_permissions.hpp"
#include "support/test_runtime.hpp"

using Games::Data::DataEncoder;
using Games::Data::SaveData;
using Games::Data::SavedDataHandler;
using Games::Data::SaveGameData;
using Games::Pennantia::QuizCategoryType;
using Games::Pennantia::Data::PlayerQuizStats;
using save_testing::SaveTestFolder;

namespace {

// The tests paste this straight into JSON text, so it must not contain quotes, backslashes or
// control characters.
const std::string password = "handler-test-password";

SaveData record(bool firstLaunch, std::vector<float> times) {
    SaveData d;
    d.isFirstLaunch = firstLaunch;
    d.playerStats = std::move(times);
    return d;
}

// Keeps the order of the entries, so the result can be compared position by position with the
// playerStats list of a save record.
std::vector<float> timesOf(const PlayerQuizStats& stats) {
    std::vector<float> out;
    for (const auto& entry : stats.categoryStats)
        out.push_back(entry.bestTiming);
    return out;
}

// These are the bestTiming values in the stats file the fixture writes. They are distinct and not
// zero, so a test can tell times left alone from times cleared or loaded.
const std::vector<float> authoredTimes = {30, 40, 50, 60, 70};

class SavedDataHandlerTest : public ::testing::Test {
protected:
    SavedDataHandlerTest() {
        SaveTestFolder::write(statsPath, R"({"categoryStats": [
            {"categoryType": "FirstBase", "categoryName": "First Base", "bestTiming": 30},
            {"categoryType": "SecondBase", "categoryName": "Second Base", "bestTiming": 40},
            {"categoryType": "ThirdBase", "categoryName": "Third Base", "bestTiming": 50},
            {"categoryType": "ShortStop", "categoryName": "Short Stop", "bestTiming": 60},
            {"categoryType": "Miscellaneous", "categoryName": "Miscellaneous", "bestTiming": 70}
        ]})");
    }

    /// A handler whose authored fields are set before its creation hook runs, as a scene
    /// file does. liveRecord is the authored value of _saveData.
    SavedDataHandler& create(const std::string& defaultRecord = R"({"playerStats":[]})",
                             const std::string& liveRecord = R"({"playerStats":[]})") {
        engine::Object& o = rt.scene().createObject("SaveManager");
        // An inactive object holds back the component's creation hook. If it were active here, the
        // handler would load the file before its password, records and stats path were set;
        // activating it after readJson runs the hook with all of them in place.
        o.setActive(false);
        auto& handler = o.addComponent<SavedDataHandler>();
        engine::readJson(R"({"password":")" + password + R"(", "_saveData":)" + liveRecord +
                             R"(, "_DefaultSaveData":)" + defaultRecord + R"(, "playerStats":")" +
                             statsPath + R"("})",
                         handler);
        o.setActive(true);
        return handler;
    }

    // The asset store hands out the same object the handler refers to, so a time recorded through
    // this reference shows up in RecordToSave without being passed to the handler.
    PlayerQuizStats& stats() { return *engine::AssetStore::load<PlayerQuizStats>(statsPath); }
    void writeSave(const SaveData& d) { SaveGameData::Save(d, password); }
    std::string saveBytes() const { return SaveTestFolder::read(folder.savePath()); }
    std::string saveJson() const { return DataEncoder::Decrypt(saveBytes(), password); }
    // A posted focus change is delivered by the next step, so both calls are needed before the
    // file or the handler can be checked.
    void focus(bool focused) {
        rt.runtime.postFocus(focused);
        rt.step();
    }
    int errors() const { return rt.log.count(engine::LogLevel::Error); }

    // The order of these members matters. statsPath is taken from folder, and rt comes last so
    // that it is destroyed first, while the folder and the stats file are still there.
    SaveTestFolder folder;
    const std::string statsPath = folder.content("stats.json");
    testing_support::TestRuntime rt;
};

// -- The lifecycle

TEST_F(SavedDataHandlerTest, FirstStartWithoutAFileWritesTheDefaultAndClearsEveryTime) {
    SavedDataHandler& h = create(R"({"isFirstLaunch":false,"playerStats":[]})");
    EXPECT_EQ(SavedDataHandler::Instance.tryGet(), &h);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[]})");
    EXPECT_EQ(h._saveData, h._DefaultSaveData);
    // An empty stored list clears all five entries, here the authored 30 to 70. A list that is
    // short but not empty touches just the entries it has, as the test with two stored times
    // shows.
    EXPECT_EQ(timesOf(stats()), std::vector<float>(5, 0.0f));
    EXPECT_EQ(errors(), 0) << rt.log.text();
}

TEST_F(SavedDataHandlerTest, StartWithAFileReadsItAndTakesTheStoredTimes) {
    writeSave(record(true, {11, 22.5f, 33, 44, 55}));
    const std::string before = saveBytes();
    SavedDataHandler& h = create();
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{11, 22.5f, 33, 44, 55}));
    // After a start the live record keeps the flag and an empty list. RecordToSave puts the two
    // halves together again, the flag from _saveData and the times from the best-times record, so
    // there is no second list that could go stale.
    EXPECT_EQ(h._saveData, record(true, {})) << "the times are held by the best-times record alone";
    EXPECT_EQ(h.RecordToSave(), record(true, {11, 22.5f, 33, 44, 55}));
    EXPECT_EQ(saveBytes(), before) << "read only";
}

TEST_F(SavedDataHandlerTest, AShorterStoredListFillsThoseEntriesAndLeavesTheRest) {
    writeSave(record(false, {12.5f, 0}));
    create();
    // Stored times are matched by position: 12.5 replaces 30 and 0 replaces 40. The stored 0 is
    // copied like any other value, and the last three entries keep their authored times.
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{12.5f, 0, 50, 60, 70}));
}

TEST_F(SavedDataHandlerTest, AWonQuizIsInTheRecordToSaveAndTheNextFocusLossWritesIt) {
    SavedDataHandler& h = create();
    const std::string before = saveBytes();
    stats().SaveTimingToCategory(83.4f, QuizCategoryType::ThirdBase);
    EXPECT_EQ(h.RecordToSave().playerStats, (std::vector<float>{0, 0, 83.4f, 0, 0}));
    EXPECT_EQ(saveBytes(), before) << "nothing is written on a win";
    focus(false);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[0,0,83.4,0,0]})");
}

TEST_F(SavedDataHandlerTest, AWonTimeKeptAheadIsWrittenAndTheRecordStillAsksAgainstTheOldBest) {
    writeSave(record(false, {20, 0, 0, 0, 0}));
    SavedDataHandler& h = create();
    int writes = 0;
    // Set after create(), so the write of the first load is not counted.
    engine::PersistentStorage::setFlushHook([&] { ++writes; });
    // Writes a record with 12.5 in place of 20 but leaves the best-times record at 20. Were the
    // time recorded here already, the later question whether it is a new best would be answered
    // with no.
    h.KeepWonTime(12.5f, QuizCategoryType::FirstBase);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[12.5,0,0,0,0]})")
        << "a program stopped now keeps the time";
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{20, 0, 0, 0, 0})) << "not recorded yet";
    EXPECT_TRUE(stats().IsNewBestTime(12.5f, QuizCategoryType::FirstBase));

    stats().SaveTimingToCategory(12.5f, QuizCategoryType::FirstBase); // the won screen
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{12.5f, 0, 0, 0, 0}));
    EXPECT_EQ(SaveGameData::Load(SaveData{}, password), h.RecordToSave())
        << "what was written ahead is what the record now saves";
    // The best in memory is 12.5 by now, so 15 is no improvement and the call returns without
    // touching the file.
    h.KeepWonTime(15, QuizCategoryType::FirstBase);
    EXPECT_EQ(writes, 1) << "a slower win keeps nothing ahead";
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[12.5,0,0,0,0]})");
    engine::PersistentStorage::setFlushHook(nullptr);
}

TEST_F(SavedDataHandlerTest, FocusGainedReplacesTheLiveRecordWithTheFileButNotTheTimes) {
    SavedDataHandler& h = create();
    h.SetSavedStats(stats().categoryStats);
    focus(false);
    const SaveData written = h.RecordToSave();
    focus(true);
    EXPECT_EQ(h.RecordToSave(), written) << "an equal record, read from the untouched file";

    writeSave(record(true, {1, 2, 3, 4, 5})); // the file changed while the game was away
    // Regaining focus reads the file into the live record but takes over just the flag. The times
    // 1 to 5 are neither kept in _saveData nor copied to the best-times record.
    focus(true);
    EXPECT_EQ(h._saveData, record(true, {}));
    EXPECT_EQ(timesOf(stats()), std::vector<float>(5, 0.0f)) << "LoadGameData does not run";
    // The zeros in memory therefore replace the 1 to 5 that were put into the file from outside.
    focus(false);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":true,"playerStats":[0,0,0,0,0]})")
        << "what is saved is what the leaderboard shows: the best-times record's times";

    // With the file gone, the load on focus gain writes the default record itself. That is why the
    // list below is empty and not five zeros, which is what a focus loss would have written.
    std::filesystem::remove(folder.savePath());
    focus(true);
    EXPECT_EQ(h._saveData, h._DefaultSaveData) << "a vanished file is recreated";
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[]})");
}

TEST_F(SavedDataHandlerTest, ResetWritesTheDefaultAndLeavesTheTimesInMemory) {
    writeSave(record(true, {11, 22, 33, 44, 55}));
    SavedDataHandler& h = create(R"({"isFirstLaunch":false,"playerStats":[]})");
    // Reset changes the file and the live record but not the shared best times. The empty list in
    // the file lasts until the next focus loss or quit, which writes 11 to 55 back.
    h.ResetToDefault();
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[]})");
    EXPECT_EQ(h._saveData, record(false, {}));
    EXPECT_EQ(h._DefaultSaveData, record(false, {})) << "the default record is never changed";
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{11, 22, 33, 44, 55}));
    EXPECT_EQ(h.RecordToSave().playerStats, (std::vector<float>{11, 22, 33, 44, 55}))
        << "the kept times go to the next save";
}

TEST_F(SavedDataHandlerTest, SetFirstLaunchSetsTheFlagOnceAndTheFocusLossWritesIt) {
    SavedDataHandler& h = create();
    const std::string before = saveBytes();
    h.SetFirstLaunch();
    EXPECT_TRUE(h._saveData.isFirstLaunch);
    const SaveData afterFirst = h._saveData;
    h.SetFirstLaunch();
    EXPECT_EQ(h._saveData, afterFirst);
    // The live record must be a copy of the default one. If they shared their data, setting the
    // flag would also change what a later reset or a missing file falls back on.
    EXPECT_FALSE(h._DefaultSaveData.isFirstLaunch);
    EXPECT_EQ(saveBytes(), before);
    focus(false);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":true,"playerStats":[0,0,0,0,0]})");
}

TEST_F(SavedDataHandlerTest, QuitWritesTheLiveRecordWithoutAFocusLoss) {
    SavedDataHandler& h = create();
    stats().SaveTimingToCategory(41.25f, QuizCategoryType::ShortStop);
    // Quit reaches the handler directly, with no step in between, so the save is done when this
    // call returns.
    rt.runtime.notifyQuit();
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[0,0,0,41.25,0]})");
    EXPECT_EQ(SaveGameData::Load(SaveData{}, password), h.RecordToSave());
}

TEST_F(SavedDataHandlerTest, AStoredListLongerThanTheRecordCopiesWhatFitsAndWarns) {
    writeSave(record(false, {1, 2, 3, 4, 5, 6, 7}));
    SavedDataHandler& h = create();
    EXPECT_EQ(timesOf(stats()), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(errors(), 0) << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning, "7 best times"), 1) << rt.log.text();
    EXPECT_EQ(h.RecordToSave().playerStats, (std::vector<float>{1, 2, 3, 4, 5}))
        << "the times left out are not saved again";
    // Recording a new time shows that the surplus 6 and 7 are not kept somewhere and appended on a
    // later save. The list stays at five entries, with 0.5 in place of 1.
    stats().SaveTimingToCategory(0.5f, QuizCategoryType::FirstBase);
    EXPECT_EQ(h.RecordToSave().playerStats, (std::vector<float>{0.5f, 2, 3, 4, 5}));
}

// -- Unreadable files

struct BadFile {
    const char* name;
    std::string (*text)();
};

// The three cases fail at different stages: the bytes are not enciphered text, the text belongs to
// another password, and the JSON is valid but has an object where a list of times is expected.
const BadFile badFiles[] = {
    {"random bytes",
     [] {
         std::mt19937 rng(99);
         std::string bytes(256, '\0');
         for (char& c : bytes)
             c = static_cast<char>(rng());
         return bytes;
     }},
    {"another password",
     [] {
         return DataEncoder::EncryptThis(R"({"isFirstLaunch":false,"playerStats":[5,5,5,5,5]})",
                                         "not the handler's password");
     }},
    {"JSON that is not the record",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":{"FirstBase":5}})", password); }},
};

TEST_F(SavedDataHandlerTest, AnUnreadableFileAtCreationKeepsTheAuthoredStateAndIsKeptAside) {
    for (const BadFile& bad : badFiles) {
        SCOPED_TRACE(bad.name);
        SaveTestFolder caseFolder;
        // Each case has its own runtime and save folder, so log counts start at zero and each copy
        // is number 1. The stats file is still the fixture's and shared by the cases, which works
        // because no case changes a time.
        testing_support::TestRuntime caseRt;
        const std::string bytes = bad.text();
        SaveTestFolder::write(caseFolder.savePath(), bytes);

        engine::Object& o = caseRt.scene().createObject("SaveManager");
        o.setActive(false);
        auto& h = o.addComponent<SavedDataHandler>();
        // The live record gets a true flag and a 9 so that it can be told from a default record.
        // That makes it visible below whether a failed load left it alone.
        engine::readJson(R"({"password":")" + password +
                             R"(", "_saveData":{"isFirstLaunch":true,"playerStats":[9]},
                             "playerStats":")" +
                             statsPath + R"("})",
                         h);
        o.setActive(true);

        // The runtime catches what the creation hook throws and logs it under the name of the
        // hook, so the handler stays alive and can still react to focus changes.
        EXPECT_EQ(caseRt.log.count(engine::LogLevel::Error, "SavedDataHandler.awake"), 1)
            << caseRt.log.text();
        EXPECT_EQ(SavedDataHandler::Instance.tryGet(), &h) << "registered before the load";
        EXPECT_EQ(h._saveData, record(true, {9})) << "the authored live record stays";
        EXPECT_EQ(timesOf(stats()), authoredTimes) << "LoadGameData did not run";
        const std::string copy = caseFolder.savePath() + ".unreadable-1";
        EXPECT_EQ(SaveTestFolder::read(copy), bytes);
        EXPECT_EQ(caseRt.log.count(engine::LogLevel::Warning, copy), 1) << caseRt.log.text();
        EXPECT_EQ(SaveTestFolder::read(caseFolder.savePath()), bytes) << "still in place";
        EXPECT_FALSE(caseRt.log.contains(password));

        // A focus gain cannot read it either and leaves the live record as it was.
        caseRt.runtime.postFocus(true);
        caseRt.step();
        // A failed load throws before anything is assigned, so there is no half-read record to
        // deal with.
        EXPECT_EQ(h._saveData, record(true, {9}));

        // The next focus loss writes a good file over it, with the times the game shows; the
        // copy stays.
        caseRt.runtime.postFocus(false);
        caseRt.step();
        // The flag comes from the live record and the times from the best-times record. The 9 of
        // the authored live record is therefore not in the file, which holds 30 to 70.
        EXPECT_EQ(SaveGameData::Load(SaveData{}, password), record(true, authoredTimes));
        EXPECT_EQ(SaveTestFolder::read(copy), bytes);
    }
}

TEST_F(SavedDataHandlerTest, ADeeplyNestedFileIsKeptAsideAndTheStoreStartsOnTheDefaults) {
    // About 100 KB of brackets: deep enough to exhaust the stack of a reader that recurses.
    const std::string deep = DataEncoder::EncryptThis(
        R"({"playerStats":)" + std::string(100000, '[') + std::string(100000, ']') + "}", password);
    SaveTestFolder::write(folder.savePath(), deep);
    SavedDataHandler& h = create();
    // The JSON reader stops at a depth limit and reports an ordinary error. The file is then
    // treated like any other unreadable one, copied aside first.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "nested more than"), 1) << rt.log.text();
    EXPECT_EQ(SaveTestFolder::read(folder.savePath() + ".unreadable-1"), deep);
    EXPECT_EQ(h._saveData, record(false, {})) << "the live record is the default one";
    EXPECT_EQ(timesOf(stats()), authoredTimes);
    rt.step(); // the game goes on
    // The load failed, so the authored times are still in memory. 20 replaces the 30 of the first
    // entry and the other four are saved as they are.
    stats().SaveTimingToCategory(20, QuizCategoryType::FirstBase);
    focus(false);
    EXPECT_EQ(saveJson(), R"({"isFirstLaunch":false,"playerStats":[20,40,50,60,70]})");
}

TEST_F(SavedDataHandlerTest, AFileThatCannotBeReadSurvivesAWholeSessionUntouched) {
    writeSave(record(true, {11, 22, 33, 44, 55}));
    const std::string bytes = saveBytes();
    {
        testing_support::UnreadableFile unreadable(folder.savePath(), folder.data());
        if (!unreadable.engaged())
            GTEST_SKIP() << "cannot make a file unreadable here";
        SavedDataHandler& h = create();
        EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SavedDataHandler.awake"), 1)
            << rt.log.text();
        EXPECT_EQ(h._saveData, record(false, {}));
        // A session: a won quiz, the phone put away and taken out twice, then quit.
        stats().SaveTimingToCategory(15, QuizCategoryType::SecondBase);
        // Two focus losses and the quit each try to save, and the focus gain between them tries to
        // read. None may replace a file that could not be copied, and the refusal is logged once
        // for all of them.
        focus(false);
        focus(true);
        focus(false);
        rt.runtime.notifyQuit();
        EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "Nothing will be saved"), 1)
            << rt.log.text();
        // The permissions are restored here and not at the end of the block, because comparing the
        // bytes means reading the file.
        unreadable.restore();
        EXPECT_EQ(saveBytes(), bytes) << "not a byte changed";
        EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
    }
    // Readable again: the next save keeps the player's file aside, then writes.
    focus(false);
    EXPECT_EQ(SaveTestFolder::read(folder.savePath() + ".unreadable-1"), bytes);
    // The times are the authored ones with 15 in place of 40. The player's 11 to 55 were not
    // loaded in this session; they survive in the copy.
    EXPECT_EQ(SaveGameData::Load(SaveData{}, password).playerStats,
              (std::vector<float>{30, 15, 50, 60, 70}));
}

// -- Unwritable folders

TEST_F(SavedDataHandlerTest, ASaveIntoAReadOnlyFolderFailsLoggedAndLeavesTheOldFile) {
    SavedDataHandler& h = create();
    const std::string before = saveBytes();
    stats().SaveTimingToCategory(12, QuizCategoryType::FirstBase);
    {
        save_testing::ReadOnlyFolder readOnly(folder.data());
        if (!readOnly.engaged())
            GTEST_SKIP() << "cannot make a folder read-only here";
        // Each of the two hooks tries its own save and fails on its own. The runtime logs both
        // under the hook's name, and neither exception stops the program.
        focus(false);
        rt.runtime.notifyQuit();
    }
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SavedDataHandler.onApplicationFocus"), 1)
        << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SavedDataHandler.onApplicationQuit"), 1);
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});

    rt.step(); // the game goes on
    focus(false);
    // The failed saves lose nothing, since the time of 12 stayed in the best-times record and each
    // save writes the complete record.
    EXPECT_EQ(SaveGameData::Load(SaveData{}, password), h.RecordToSave())
        << "once the folder is writable again the next save lands";
}

TEST_F(SavedDataHandlerTest, NoBestTimesRecordIsAnErrorAfterTheLoad) {
    engine::Object& o = rt.scene().createObject("SaveManager");
    o.setActive(false);
    auto& h = o.addComponent<SavedDataHandler>();
    h.password = password;
    o.setActive(true);
    // No best-times record is assigned, so the hook gets through the load, which creates the file,
    // and fails afterwards when it needs somewhere to put the times.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "SavedDataHandler.awake"), 1);
    EXPECT_EQ(h._saveData, record(false, {})) << "the file was read before";
    EXPECT_TRUE(SaveTestFolder::exists(folder.savePath()));
}

// -- The authored manager

TEST_F(SavedDataHandlerTest, TheAuthoredManagerTemplateIsWiredToTheSharedBestTimes) {
    // The data path is shared by the whole process, so the old one is kept to be put back at the
    // end. The types are registered before the template is loaded, because the template names its
    // components by type.
    const std::string dataPath = engine::Application::dataPath();
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    Games::Data::RegisterPersistenceTypes();
    auto manager = engine::loadTemplate("templates/managers/saved_data_handler.json");
    SavedDataHandler* authored = manager->root().getComponent<SavedDataHandler>();
    ASSERT_NE(authored, nullptr);
    EXPECT_FALSE(authored->password.empty());
    EXPECT_EQ(authored->_DefaultSaveData, record(false, {}));
    // A save file written under the authored password.
    SaveGameData::Save(record(false, {1, 2, 3, 4, 5}), authored->password);

    // Creation hooks run on the instance made here, not on the template. That leaves room to take
    // the password from the template and write a save file first, which the new handler then
    // reads.
    engine::Object& made = engine::instantiate(*manager);
    SavedDataHandler* h = made.getComponent<SavedDataHandler>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SavedDataHandler::Instance.tryGet(), h);
    engine::AssetRef<PlayerQuizStats> shared;
    // Loading by name gives the object the handler already filled. A separate copy would still
    // show the authored times instead of 1 to 5.
    shared.load("data/player_stats.json");
    ASSERT_EQ(shared->categoryStats.size(), 5u);
    EXPECT_EQ(timesOf(*shared), (std::vector<float>{1, 2, 3, 4, 5}))
        << "the handler filled the one shared best-times record";
    // A save file stores times by position and without category names. Changing the order in the
    // stats file would give players' existing times to the wrong categories.
    const QuizCategoryType order[] = {QuizCategoryType::FirstBase, QuizCategoryType::SecondBase,
                                      QuizCategoryType::ThirdBase, QuizCategoryType::ShortStop,
                                      QuizCategoryType::Miscellaneous};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shared->categoryStats[i].categoryType, order[i]);
    EXPECT_EQ(shared->categoryStats[0].categoryName, "First Base");
    EXPECT_FALSE(rt.log.contains(authored->password));
    EXPECT_EQ(errors(), 0) << rt.log.text();
    engine::Application::setDataPath(dataPath);
}

// Restores the environment variable of the save password when it goes.
class PasswordVariable {
public:
    PasswordVariable() {
        // The value is copied into a string because the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* v = std::getenv(Games::Data::SavePasswordVariable))
            previous_ = v;
    }
    ~PasswordVariable() {
        if (previous_)
            ::setenv(Games::Data::SavePasswordVariable, previous_->c_str(), 1);
        else
            ::unsetenv(Games::Data::SavePasswordVariable);
    }
    void set(const char* value) { ::setenv(Games::Data::SavePasswordVariable, value, 1); }
    void unset() { ::unsetenv(Games::Data::SavePasswordVariable); }

private:
    // Empty when the variable was not set at all, which is different from being set to an empty
    // text. The destructor needs that difference to choose between setting and unsetting.
    std::optional<std::string> previous_;
};

TEST_F(SavedDataHandlerTest, ThePasswordIsASettingAndFilesOfEarlierBuildsStillOpen) {
    PasswordVariable variable;
    // This has to come before the template is loaded, because a handler takes its password from
    // the settings when it is constructed.
    variable.unset();
    const std::string dataPath = engine::Application::dataPath();
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    Games::Data::RegisterPersistenceTypes();
    auto manager = engine::loadTemplate("templates/managers/saved_data_handler.json");
    EXPECT_EQ(manager->root().getComponent<SavedDataHandler>()->password,
              Games::Data::ConfiguredSavePassword())
        << "the template holds no password of its own";

    // A save file as earlier builds wrote it, when the password was part of the template.
    // (Holds for builds with the default password setting.)
    SaveTestFolder::write(folder.savePath(), "UR275Q09PkBRhDgs3JAAAXM3mtThrunz0XCldqAF31z23MVQM9C5"
                                             "QhQZr7/UVyqWOHJpq2F9GIonlyWacDuh+w==");
    engine::Object& made = engine::instantiate(*manager);
    // All five values come from the file: the creation hook deciphered it under the configured
    // password and copied the times, and RecordToSave collects them again.
    EXPECT_EQ(made.getComponent<SavedDataHandler>()->RecordToSave(),
              record(false, {61.5f, 0, 47.25f, 0, 0}));
    EXPECT_EQ(errors(), 0) << rt.log.text();

    variable.set("from the environment");
    EXPECT_EQ(Games::Data::ConfiguredSavePassword(), "from the environment");
    // Constructed directly and not attached to an object, so its creation hook does not run and
    // just the initial password is tested.
    SavedDataHandler fresh;
    EXPECT_EQ(fresh.password, "from the environment");
    // Set but empty is not the same as unset: the empty text is used as it is and does not fall
    // back to the default password.
    variable.set("");
    EXPECT_EQ(Games::Data::ConfiguredSavePassword(), "") << "an empty password is a password";
    engine::Application::setDataPath(dataPath);
}

TEST_F(SavedDataHandlerTest, TheFieldsAreListedInDeclarationOrder) {
    SavedDataHandler& h = create();
    // The fields are written in the order the handler lists them, so the positions of the keys in
    // the text show that order.
    const std::string json = engine::writeJson(h);
    const auto at = [&](const char* key) { return json.find(std::string("\"") + key + "\""); };
    EXPECT_LT(at("password"), at("_saveData"));
    EXPECT_LT(at("_saveData"), at("_DefaultSaveData"));
    EXPECT_LT(at("_DefaultSaveData"), at("playerStats\":\"")) << json;
}

} // namespace
