// The settings store across a restart, and a damaged file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"
#include "engine/core/settings.hpp"
#include "support/file_permissions.hpp"
#include "support/web_skips.hpp"

using namespace engine;

namespace {

// Drives the static Settings store through a real file and checks what load and save make of it:
// values across a reload, damaged lines, an unreadable file, two writers at once and the flush
// hook. The fixture gives the tests a directory named after the running one and removes it
// afterwards. The store is shared by the whole process, so every test first calls load with its
// own path and only then sets or saves. Log::Capture counts the messages, and readAll compares the
// file's bytes.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the directory keeps two tests of this fixture from touching each
        // other's files when they run at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("pennantia-settings-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "settings.txt").string();
        Log::setEcho(false);
    }
    void TearDown() override {
        // The hook set by the flush test captures that test's locals by reference, so it must be
        // gone before any later save could call it.
        PersistentStorage::setFlushHook(nullptr);
        Log::setEcho(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    Settings::load(path);
    EXPECT_FALSE(Settings::hasKey("Music"));
    // The second argument is what a missing key yields, so 7 comes back without being stored.
    EXPECT_EQ(Settings::getInt("Music", 7), 7);
    Settings::setInt("Music", 0);
    Settings::setInt("SFX", 1);
    Settings::setInt("with space", -42);
    ASSERT_TRUE(Settings::save());
    // Emptying the store after the save means that the values read next can only come from the
    // file.
    Settings::deleteAll();
    Settings::load(path); // as a new run would
    // The fallback 1 differs from the stored 0, so a zero taken for a missing value would show.
    EXPECT_EQ(Settings::getInt("Music", 1), 0);
    EXPECT_EQ(Settings::getInt("SFX"), 1);
    EXPECT_EQ(Settings::getInt("with space"), -42);
    Settings::deleteKey("SFX");
    EXPECT_FALSE(Settings::hasKey("SFX"));
}

// Binary mode keeps a carriage return or control byte as it stands. A file that cannot be opened
// reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SettingsTest, ADamagedFileKeepsItsGoodLinesAndIsKeptAsideBeforeItIsWrittenOver) {
    struct Case {
        const char* text;
        // A key missing from this map was on a refused line, or on none.
        std::map<std::string, int> kept;
        const char* named; // in the log line
    };
    const Case cases[] = {
        {"garbage", {}, "line 1: no settings header"},
        {"pennantia-settings 1\nMusic\tloud\nSFX\t0\n", {{"SFX", 0}}, "line 2: no whole number"},
        {"pennantia-settings 1\nMusic\t1\nnotab\nSFX\t0\n", {{"Music", 1}, {"SFX", 0}}, "line 3"},
        {"pennantia-settings 1\nMusic\t99999999999\nSFX\t1\n", {{"SFX", 1}}, "line 2"},
        // The header lost, the lines still good (and one written on another system).
        {"Music\t0\nSFX\t1\r\n", {{"Music", 0}, {"SFX", 1}}, "no settings header"},
        {"pennantia-settings 1\nMusic\t1\n\x01\x02\n\x03\n\x04\n\x05\n",
         {{"Music", 1}},
         "1 more damaged lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh directory for each case, because each expects its copy under the number 1.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // load opens it.
        std::ofstream(path, std::ios::binary) << c.text;
        Log::Capture log;
        Settings::load(path);
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(Settings::getInt(key, -1), value) << key;
        // getInt cannot tell a missing key from one holding the fallback; hasKey shows that a
        // refused line leaves no key at all.
        EXPECT_EQ(Settings::hasKey("Music"), c.kept.count("Music") == 1);
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << log.text();
        EXPECT_EQ(log.count(LogLevel::Warning, c.named), 1) << log.text();
        // Nothing has been saved yet, so it is load that made this copy.
        EXPECT_EQ(readAll(path + ".damaged-1"), c.text) << "kept byte for byte";

        Settings::setInt("Added", 5);
        ASSERT_TRUE(Settings::save());
        Settings::load(path);
        EXPECT_EQ(Settings::getInt("Added"), 5);
        for (const auto& [key, value] : c.kept)
            EXPECT_EQ(Settings::getInt(key, -1), value) << key;
        EXPECT_EQ(readAll(path + ".damaged-1"), c.text);
        // The capture spans both loads: the one warning is from the first, and the reload added
        // none.
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << "the written file is sound";
    }
}

// Saving settings that did not change leaves the file as it is (the same file, not a copy of
// it put in its place); a changed value, or a file that says something else, is written.
TEST_F(SettingsTest, OnlyAChangedSettingRewritesTheFile) {
    Settings::load(path);
    Settings::setInt("Music", 1);
    ASSERT_TRUE(Settings::save());
    // A file put in the place of another has another inode number, so an equal number shows that
    // the file was not replaced. 0 stands for a failed stat.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t first = inode();
    Settings::load(path);
    Settings::setInt("Music", 1); // the same value again
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(inode(), first) << "nothing changed: not rewritten";
    Settings::setInt("Music", 0);
    ASSERT_TRUE(Settings::save());
    EXPECT_NE(inode(), first) << "a changed setting is written";
    EXPECT_EQ(readAll(path), "pennantia-settings 1\nMusic\t0\n");
    // The store still holds 0 and nothing was set since the last save, but the file now says 5.
    // Save must therefore go by what the file holds, not only by whether a setting changed.
    std::ofstream(path, std::ios::binary) << "pennantia-settings 1\nMusic\t5\n";
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(readAll(path), "pennantia-settings 1\nMusic\t0\n") << "another writer's file";
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    std::ofstream(path, std::ios::binary) << "pennantia-settings 1\nMusic\t0\n";
    Log::Capture log;
    {
        testing_support::UnreadableFile unreadable(path, dir.string());
        // Skipping returns from the test body at once; TearDown still removes the directory.
        if (!unreadable.engaged())
            GTEST_SKIP() << "cannot make a file unreadable here";
        Settings::load(path);
        EXPECT_FALSE(Settings::hasKey("Music"));
        EXPECT_EQ(log.count(LogLevel::Error, "Permission denied"), 1) << log.text();
        Settings::setInt("Music", 1);
        // Both saves are refused, but the message is expected once, so repeated saves do not fill
        // the log.
        EXPECT_FALSE(Settings::save());
        EXPECT_FALSE(Settings::save());
        EXPECT_EQ(log.count(LogLevel::Error, "nothing will be saved"), 1) << log.text();
    }
    EXPECT_EQ(readAll(path), "pennantia-settings 1\nMusic\t0\n") << "untouched";
    // Readable again: the next save keeps it aside first.
    ASSERT_TRUE(Settings::save());
    // The copy has the old 0 while the file itself now has the 1 set during the failure.
    EXPECT_EQ(readAll(path + ".damaged-1"), "pennantia-settings 1\nMusic\t0\n");
    Settings::load(path);
    EXPECT_EQ(Settings::getInt("Music"), 1);
}

TEST_F(SettingsTest, TwoProcessesSavingAtOnceLeaveAWholeFileEveryTime) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("second process");
    constexpr int rounds = 200;
    Settings::load(path);
    ASSERT_TRUE(Settings::save());
    // The fork copies the store, so from here on each process changes its own values and the two
    // share only the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers and stream buffers inherited
    // from the parent and never returns into the test runner.
    if (child == 0) {
        Settings::deleteAll();
        for (int i = 0; i < 40; ++i)
            Settings::setInt("child" + std::to_string(i), i);
        bool ok = true;
        // Save stands before the && so that it runs in every round, even after one has failed.
        for (int i = 0; i < rounds; ++i)
            ok = Settings::save() && ok;
        ::_exit(ok ? 0 : 1);
    }
    Settings::deleteAll();
    Settings::setInt("parent", 1);
    // Bad rounds are counted and judged at the end, so one of them does not stop the loop before
    // the child is waited for.
    int damaged = 0;
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(Settings::save());
        Log::Capture log;
        Settings::load(path);
        // One writer's whole set: the parent's one key, or all forty of the child's.
        const bool whole = Settings::hasKey("parent") ? !Settings::hasKey("child0")
                                                      : Settings::getInt("child39") == 39;
        damaged += (log.count(LogLevel::Warning) > 0 || !whole) ? 1 : 0;
        // The load may have brought in the child's forty keys. Without this reset the parent would
        // save them beside its own, and a mixed set would look like a damaged file.
        Settings::deleteAll();
        Settings::setInt("parent", 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(damaged, 0);
}

TEST_F(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    Settings::load(path);
    Log::Capture log;
    // A tab parts key from value in the file, so a key holding one could not be read back as it
    // was.
    Settings::setInt("bad\tkey", 1);
    Settings::setInt("", 1);
    EXPECT_FALSE(Settings::hasKey("bad\tkey"));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

// A save reaches the storage flush hook (the web build's copy to the browser) with the file in
// place; a save that fails does not.
TEST_F(SettingsTest, ASaveReachesTheStorageFlushHookWithTheFileInPlace) {
    Settings::load(path);
    Settings::setInt("Music", 0);
    // One entry for each call of the hook, so the size also tells how often it ran.
    std::vector<bool> fileThereAtFlush;
    PersistentStorage::setFlushHook(
        [&] { fileThereAtFlush.push_back(std::filesystem::is_regular_file(path)); });
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(fileThereAtFlush, std::vector<bool>{true});

    // Music has not changed since the good save, but with its file gone the next save has
    // something to write and so can fail.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path + "/inside"); // nothing can replace this
    Log::Capture log;
    Log::setEcho(false);
    EXPECT_FALSE(Settings::save());
    EXPECT_EQ(fileThereAtFlush.size(), 1u) << "a failed save flushes nothing";
}

} // namespace
