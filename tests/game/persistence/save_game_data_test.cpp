// The save store: the file format, Save/Load/Clear and what an unreadable file does.
#include "game/persistence/save_game_data.hpp"

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/persistence/data_encoder.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/support/save_test_folder.hpp"
#include "support/file_permissions.hpp"
#include "support/web_skips.hpp"

using Games::Data::CipherError;
using Games::Data::DataEncoder;
using Games::Data::SaveData;
using Games::Data::SaveFileError;
using Games::Data::SaveGameData;
using save_testing::SaveTestFolder;

namespace {

// At namespace scope it can be used by the lambdas in unreadableCases, which must capture nothing
// to convert to plain function pointers. The wording is distinctive, so searching the log for it
// is a meaningful check that it does not leak.
const std::string password = "store-test-password";

SaveData record(bool firstLaunch, std::vector<float> times) {
    SaveData d;
    d.isFirstLaunch = firstLaunch;
    d.playerStats = std::move(times);
    return d;
}

class SaveGameDataTest : public ::testing::Test {
protected:
    // Many tests here provoke warnings and errors on purpose. The echo setting is static and so
    // outlives the fixture, which is why the destructor switches it on again.
    SaveGameDataTest() { engine::Log::setEcho(false); }
    ~SaveGameDataTest() override { engine::Log::setEcho(true); }

    // Reads the file without going through Load, so a test can tell what Save wrote even if both
    // shared a mistake. A file that does not decipher under the test password throws and fails the
    // test.
    std::string fileJson() const {
        return DataEncoder::Decrypt(SaveTestFolder::read(folder.savePath()), password);
    }

    SaveTestFolder folder;
    // One capture covers the whole test, so a count taken late includes the messages of all
    // earlier calls in that test.
    engine::Log::Capture log;
};

TEST_F(SaveGameDataTest, TheFileIsInTheSaveFolder) {
    EXPECT_EQ(SaveGameData::filePath(), folder.data() + "/GameData.dat");
}

TEST_F(SaveGameDataTest, SaveWritesOneBase64LineOfTheEncipheredCompactJson) {
    SaveGameData::Save(record(true, {12.5f, 0, 83.4f}), password);
    const std::string text = SaveTestFolder::read(folder.savePath());
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can
    // have. A single trailing newline is enough to fail the check.
    for (char c : text)
        ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')
            << "only Base64 characters, no line break: " << text;
    // Floats are written in their shortest spelling. 83.4f is really about 83.4000015, and
    // printing it as a double would put those digits into the file.
    EXPECT_EQ(fileJson(), R"({"isFirstLaunch":true,"playerStats":[12.5,0,83.4]})");

    SaveGameData::Save(record(false, {}), password);
    EXPECT_EQ(fileJson(), R"({"isFirstLaunch":false,"playerStats":[]})");
}

// Takes the bit pattern of a 32-bit float. Copying with memcpy is well defined, while reading the
// integer through a float pointer would break the aliasing rules.
float floatOfBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST_F(SaveGameDataTest, LoadReadsBackExactlyWhatSaveWrote) {
    // 0x15ae43fd is the one float whose shortest spelling ("7.038531e-26") reads back as a
    // double that rounds to its neighbour when narrowed to float; the largest float's shortest
    // spelling ("3.4028235e+38") lies just past it.
    const SaveData saved =
        record(true, {83.1f, 0.1f, 1e-7f, 3599.99f, 0, floatOfBits(0x15ae43fd), 3.4028235e38f});
    SaveGameData::Save(saved, password);
    // The default given here differs from the saved record in both fields, so a Load that wrongly
    // fell back on it could not pass.
    const SaveData loaded = SaveGameData::Load(record(false, {1, 2}), password);
    EXPECT_EQ(loaded, saved) << "every float comes back bit for bit";
}

TEST_F(SaveGameDataTest, LoadWithoutAFileWritesTheDefaultAndReturnsACopyReadBack) {
    const SaveData defaults = record(false, {4.5f});
    // With no file, Load first saves the default and then reads that file, so a first start takes
    // the same path through cipher and JSON as a later one. fileJson below confirms that the file
    // was really written.
    const SaveData loaded = SaveGameData::Load(defaults, password);
    EXPECT_EQ(loaded, defaults);
    EXPECT_NE(&loaded, &defaults);
    EXPECT_EQ(fileJson(), R"({"isFirstLaunch":false,"playerStats":[4.5]})");
}

TEST_F(SaveGameDataTest, ClearReplacesAnyFileWithTheDefaultRecord) {
    const SaveData defaults = record(false, {});
    EXPECT_EQ(SaveGameData::Clear(defaults, password), defaults) << "no file: nothing to delete";
    SaveGameData::Save(record(true, {10, 20}), password);
    EXPECT_EQ(SaveGameData::Clear(defaults, password), defaults);
    EXPECT_EQ(fileJson(), R"({"isFirstLaunch":false,"playerStats":[]})");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
}

TEST_F(SaveGameDataTest, MissingKeysMeanNoTimesAndUnknownKeysAreIgnored) {
    SaveTestFolder::write(folder.savePath(),
                          DataEncoder::EncryptThis(R"({"isFirstLaunch":true})", password));
    // The default passed to Load is used when there is no file; it does not fill gaps in one. The
    // missing playerStats therefore gives an empty list and not the {9} of the default.
    EXPECT_EQ(SaveGameData::Load(record(false, {9}), password), record(true, {}));
    SaveTestFolder::write(folder.savePath(),
                          DataEncoder::EncryptThis(
                              R"({"version":3,"playerStats":[7.25],"extra":{"a":[1]}})", password));
    EXPECT_EQ(SaveGameData::Load(record(false, {}), password), record(false, {7.25f}));
}

// The store is generic over the record; any record with a field list works the same way.
struct OtherRecord {
    std::int32_t level = 0;
    std::string name;
    // One listing serves both directions: Save walks it to write and Load walks it to fill the
    // members, which are passed by reference. A member left out of it would be neither stored nor
    // restored.
    void visitFields(engine::FieldVisitor& v) {
        engine::field(v, "level", level);
        engine::field(v, "name", name);
    }
};

TEST_F(SaveGameDataTest, WorksForAnyRecordType) {
    OtherRecord r;
    r.level = 7;
    r.name = "B\xc3\xa9isbol";
    SaveGameData::Save(r, password);
    const OtherRecord back = SaveGameData::Load(OtherRecord{}, password);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.name, r.name);
}

TEST_F(SaveGameDataTest, TheDecipheredTextIsLoggedInDevelopmentBuildsAndThePasswordNever) {
    const bool development = engine::Application::isDevelopmentBuild();
    engine::Application::setDevelopmentBuild(true);
    // The folder is still empty, so this call writes the default and reads it back, logging the
    // text once. The second Load reads the same file with the flag off and must leave the count at
    // 1.
    SaveGameData::Load(record(false, {1.5f}), password);
    engine::Application::setDevelopmentBuild(false);
    SaveGameData::Load(record(false, {1.5f}), password);
    engine::Application::setDevelopmentBuild(development);
    EXPECT_EQ(log.count(engine::LogLevel::Debug, R"({"isFirstLaunch":false,"playerStats":[1.5]})"),
              1);
    EXPECT_FALSE(log.contains(password));
}

// Files that cannot be read back. Each makes Load throw, stays where it is (the next save
// replaces it), and is first copied aside with a warning that says where.
struct UnreadableCase {
    const char* name;
    // A function and not a string, so the text is enciphered when a test asks for it and not while
    // the globals of the program are still being initialised.
    std::string (*fileText)();
    bool cipherFault; // CipherError rather than DataError
};

// The fixed seed gives the same bytes on each run, so a failure can be repeated. The cast keeps
// the low eight bits of each random number.
std::string randomBytes() {
    std::mt19937 rng(1234);
    std::string bytes(300, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// The first five cases fail while being deciphered, the other eight decipher well and fail as JSON
// or as a record. Of the large numbers, 1e40 fits a double but not a float, 1e400 not even a
// double. 3.4028236e38 lies just past the halfway point above the largest float and rounds to
// infinity, while 3.4028235e38 in the round-trip test rounds down to it.
const UnreadableCase unreadableCases[] = {
    {"random bytes", randomBytes, true},
    {"empty file", [] { return std::string(); }, true},
    {"Base64 with a line break",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[]})", password) + "\n"; }, true},
    {"another password",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[1,2]})", "another password"); }, true},
    {"cut short",
     [] {
         // Base64 works in groups of four characters, so dropping the last 24 removes six whole
         // groups and leaves well-formed Base64. The loss has to be noticed when the shortened
         // data is deciphered.
         const std::string t = DataEncoder::EncryptThis(R"({"playerStats":[1,2,3,4,5]})", password);
         return t.substr(0, t.size() - 24);
     },
     true},
    {"not JSON", [] { return DataEncoder::EncryptThis("best times: 12.5", password); }, false},
    {"a list at the top", [] { return DataEncoder::EncryptThis("[12.5,0]", password); }, false},
    {"times as text",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":"12.5"})", password); }, false},
    {"a time that is not a number",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[12.5,"x"]})", password); }, false},
    {"a time past the float range",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[1e40]})", password); }, false},
    {"a number too large for the JSON reader",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[1e400]})", password); }, false},
    {"a time that rounds to infinity as a float",
     [] { return DataEncoder::EncryptThis(R"({"playerStats":[3.4028236e38]})", password); }, false},
    {"a flag that is a number",
     [] { return DataEncoder::EncryptThis(R"({"isFirstLaunch":1})", password); }, false},
};

TEST_F(SaveGameDataTest, AnUnreadableFileIsKeptAsideAndLoadFails) {
    for (const UnreadableCase& c : unreadableCases) {
        SCOPED_TRACE(c.name);
        // This local hides the fixture's folder. Load and Save take no path, so they have to
        // follow the newest SaveTestFolder for the case to work.
        SaveTestFolder folder; // a fresh folder per case
        engine::Log::Capture caseLog;
        const std::string bytes = c.fileText();
        SaveTestFolder::write(folder.savePath(), bytes);
        // EXPECT_THROW needs its exception type at compile time, hence two branches instead of a
        // type in the table.
        if (c.cipherFault)
            EXPECT_THROW(SaveGameData::Load(record(false, {}), password), CipherError);
        else
            EXPECT_THROW(SaveGameData::Load(record(false, {}), password), engine::DataError);
        const std::string copy = folder.savePath() + ".unreadable-1";
        EXPECT_EQ(SaveTestFolder::read(folder.savePath()), bytes) << "the file is not touched";
        EXPECT_EQ(SaveTestFolder::read(copy), bytes);
        EXPECT_EQ(caseLog.count(engine::LogLevel::Warning, copy), 1) << caseLog.text();
        EXPECT_FALSE(caseLog.contains(password));

        EXPECT_ANY_THROW(SaveGameData::Load(record(false, {}), password));
        EXPECT_EQ(folder.names(),
                  (std::vector<std::string>{"GameData.dat", "GameData.dat.unreadable-1"}))
            << "the same file read twice is kept once";

        // Saving over the unreadable file is allowed here because its copy already exists. The
        // tests further down cover the opposite case, where no copy could be made and Save leaves
        // the file alone.
        SaveGameData::Save(record(false, {3}), password);
        EXPECT_EQ(SaveGameData::Load(record(false, {}), password), record(false, {3}));
        EXPECT_EQ(SaveTestFolder::read(copy), bytes) << "the copy outlives the next save";
    }
}

TEST_F(SaveGameDataTest, WithoutAFileAndAReadOnlyFolderLoadFailsAndCreatesNothing) {
    save_testing::ReadOnlyFolder readOnly(folder.data());
    if (!readOnly.engaged())
        GTEST_SKIP() << "cannot make a folder read-only here";
    // Load has to write the default when there is no file, and here that write fails. The empty
    // folder afterwards shows that no temporary file was left either.
    EXPECT_THROW(SaveGameData::Load(record(false, {}), password), SaveFileError);
    EXPECT_TRUE(folder.names().empty());
}

// -- Files that must not be replaced

TEST_F(SaveGameDataTest, AFileThatCannotBeReadIsNeitherReplacedNorDeletedUntilItCanBeKept) {
    SaveGameData::Save(record(true, {12.5f, 30}), password);
    const std::string bytes = SaveTestFolder::read(folder.savePath());
    {
        testing_support::UnreadableFile unreadable(folder.savePath(), folder.data());
        if (!unreadable.engaged())
            GTEST_SKIP() << "cannot make a file unreadable here";
        EXPECT_THROW(SaveGameData::Load(record(false, {}), password), SaveFileError);
        // The file's content cannot be read, so it cannot be copied aside, and replacing it would
        // lose it. Save then returns without throwing and writes nothing, while Clear throws. The
        // message is logged once for the two saves and the Clear together, not once per call.
        SaveGameData::Save(record(false, {}), password);
        SaveGameData::Save(record(false, {1}), password);
        EXPECT_THROW(SaveGameData::Clear(record(false, {}), password), SaveFileError);
        EXPECT_EQ(log.count(engine::LogLevel::Error, "Nothing will be saved"), 1) << log.text();
        EXPECT_TRUE(log.contains("Permission denied")) << log.text();
    }
    EXPECT_EQ(SaveTestFolder::read(folder.savePath()), bytes) << "untouched";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});

    // Readable again: the next save keeps it aside first, then writes.
    SaveGameData::Save(record(false, {2}), password);
    EXPECT_EQ(SaveTestFolder::read(folder.savePath() + ".unreadable-1"), bytes);
    EXPECT_EQ(SaveGameData::Load(record(false, {}), password), record(false, {2}));
}

TEST_F(SaveGameDataTest, AnUnreadableFileWithNoRoomForItsCopyIsNotReplacedUntilThereIs) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file size limit");
    const std::string bytes(300, '#'); // not Base64
    SaveTestFolder::write(folder.savePath(), bytes);
    {
        save_testing::FullDisk full(100); // room for a save file, not for the copy
        EXPECT_THROW(SaveGameData::Load(record(false, {}), password), CipherError);
        EXPECT_EQ(log.count(engine::LogLevel::Error, "no copy of it could be kept"), 1);
        // The JSON of this record is 41 bytes and its enciphered text fits under the limit, so the
        // disk would accept the save. It is held back because the 300-byte copy did not fit.
        SaveGameData::Save(record(false, {5}), password);
        SaveGameData::Save(record(false, {5}), password);
        EXPECT_EQ(log.count(engine::LogLevel::Error, "Nothing will be saved"), 1) << log.text();
    }
    EXPECT_EQ(SaveTestFolder::read(folder.savePath()), bytes);
    // With the limit gone, Save tries the copy again before it replaces the file, so neither a new
    // Load nor a restart is needed in between.
    SaveGameData::Save(record(false, {5}), password);
    EXPECT_EQ(SaveTestFolder::read(folder.savePath() + ".unreadable-1"), bytes);
    EXPECT_EQ(SaveGameData::Load(record(false, {}), password), record(false, {5}));
}

// Two copies of the game on one folder (the program refuses that, but the store must not
// depend on it): every load in between finds one of the two records whole.
TEST_F(SaveGameDataTest, TwoStoresSavingAtOnceInTwoProcessesLeaveAReadableFileEveryTime) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("second process");
    constexpr int rounds = 200;
    // The two records differ in flag, values and length, so a file mixed from both could not equal
    // either of them.
    const SaveData mine = record(false, {1, 2, 3, 4, 5});
    const SaveData theirs = record(true, {9.5f, 8.5f, 7.5f, 6.5f, 5.5f, 4.5f, 3.5f, 2.5f});
    SaveGameData::Save(mine, password);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the destructors and exit handlers it inherited,
    // among them those of the fixture the parent is still using. Failures recorded in the child
    // would not reach the parent, so an exception becomes exit code 1.
    if (child == 0) {
        int code = 0;
        try {
            for (int i = 0; i < rounds; ++i)
                SaveGameData::Save(theirs, password);
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int unreadable = 0;
    for (int i = 0; i < rounds; ++i) {
        SaveGameData::Save(mine, password);
        try {
            const SaveData read = SaveGameData::Load(record(false, {}), password);
            if (!(read == mine) && !(read == theirs))
                ++unreadable;
        } catch (const std::exception&) {
            ++unreadable;
        }
    }
    int status = 0;
    // The child has to be finished before the folder is listed, because a save still under way
    // could have its temporary file there.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other store failed";
    EXPECT_EQ(unreadable, 0);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
}

} // namespace
