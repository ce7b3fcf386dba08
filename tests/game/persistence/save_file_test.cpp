// File handling under the save store: atomic replacement when writing fails in each way it
// can (read-only folder, full disk mid-write, a target that cannot be replaced, a crash that
// left a temporary file), reading, and keeping unreadable files aside.
#include "game/persistence/save_file.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/data_folder_lock.hpp"
#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"
#include "game/persistence/support/save_test_folder.hpp"
#include "support/web_skips.hpp"

using Games::Data::SaveFileError;
namespace SaveFile = Games::Data::SaveFile;
using save_testing::SaveTestFolder;

namespace {

// Each test gets a folder of its own that starts empty, so the names() checks can compare its
// complete contents. folder stands before path because members are initialised in declaration
// order and path is taken from it.
class SaveFileTest : public ::testing::Test {
protected:
    SaveTestFolder folder;
    const std::string path = folder.savePath();
    // The two texts differ in length, 48 characters here against 4096 in newBytes, so replacement
    // is tried towards a longer and a shorter file. newBytes must also stay above the 100-byte
    // limit of the full-disk test, or that write would go through.
    const std::string oldBytes = "b2xkIHNhdmUgZmlsZSB0ZXh0IG9mIHNvbWUgbGVuZ3RoIQ==";
    const std::string newBytes = std::string(4096, 'N');
};

TEST_F(SaveFileTest, WriteCreatesOrReplacesTheWholeFileAndLeavesNothingElse) {
    SaveFile::WriteAtomically(path, newBytes);
    EXPECT_EQ(SaveTestFolder::read(path), newBytes);
    SaveFile::WriteAtomically(path, oldBytes);
    EXPECT_EQ(SaveTestFolder::read(path), oldBytes) << "a shorter text leaves no old tail";
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
}

// A write that fails throws an error naming the file; the old file is then exactly as it
// was and the temporary file is gone.
void expectWriteFailure(const std::function<void()>& write) {
    // ADD_FAILURE records a failure without throwing, so a write that goes through is reported and
    // the handler below is not entered. An exception of another type is not caught here; it leaves
    // the helper and the test framework fails the test.
    try {
        write();
        ADD_FAILURE() << "the write succeeded";
    } catch (const SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find("GameData.dat"), std::string::npos) << e.what();
    }
}

TEST_F(SaveFileTest, AWriteIntoAReadOnlyFolderFailsAndLeavesTheOldFileWhole) {
    SaveTestFolder::write(path, oldBytes);
    {
        // The inner block ends the guard before the folder is inspected. Creating a file needs
        // write permission on the folder, so the temporary file cannot even be started.
        save_testing::ReadOnlyFolder readOnly(folder.data());
        if (!readOnly.engaged())
            GTEST_SKIP() << "cannot make a folder read-only here";
        expectWriteFailure([&] { SaveFile::WriteAtomically(path, newBytes); });
    }
    EXPECT_EQ(SaveTestFolder::read(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
}

TEST_F(SaveFileTest, ADiskThatFillsUpMidWriteLeavesTheOldFileWhole) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file size limit");
    SaveTestFolder::write(path, oldBytes);
    {
        save_testing::FullDisk full(100); // the write stops after 100 of 4096 bytes
        // The 100 bytes that still fit must not reach the target: the old text is replaced only
        // once the new one is complete.
        expectWriteFailure([&] { SaveFile::WriteAtomically(path, newBytes); });
    }
    EXPECT_EQ(SaveTestFolder::read(path), oldBytes);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"});
}

TEST_F(SaveFileTest, ATargetThatCannotBeReplacedIsReportedAndTheTemporaryFileRemoved) {
    // A folder with something in it stands where the save belongs. A plain file cannot be renamed
    // over a folder, so the replacement fails although the parent folder is writable and has room.
    std::filesystem::create_directories(path + "/inside");
    EXPECT_THROW(SaveFile::WriteAtomically(path, newBytes), SaveFileError);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inside"));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"GameData.dat"})
        << "the temporary file is removed";
}

TEST_F(SaveFileTest, ATemporaryFileLeftByACrashIsHarmlessAndClearedAtTheNextStart) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    SaveTestFolder::write(path, oldBytes);
    const std::string stale = path + ".tmp-k3x9q0zz"; // the process died mid-write
    SaveTestFolder::write(stale, "half a sa");
    // A file written just now could belong to a writer still at work; five minutes of age make it
    // look abandoned. The time comes from the file system's own clock because last_write_time
    // takes that clock's time points.
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() -
                                                std::chrono::minutes(5));
    EXPECT_EQ(SaveFile::ReadIfPresent(path), oldBytes) << "the old save is what is read";
    SaveFile::WriteAtomically(path, newBytes);
    EXPECT_EQ(SaveTestFolder::read(path), newBytes);
    EXPECT_EQ(SaveTestFolder::read(stale), "half a sa") << "another writer's file is not touched";
    {
        // The capture has to exist before the lock, since the clean-up and its message happen
        // while the lock is being constructed.
        engine::Log::Capture log;
        engine::DataFolderLock lock(folder.data()); // how the program starts
        EXPECT_TRUE(log.contains("removed 1 temporary file")) << log.text();
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"GameData.dat", "instance.lock"}));
}

TEST_F(SaveFileTest, ReadTellsNoFileFromAFileThatCannotBeRead) {
    // Three outcomes are kept apart: nullopt for no file, a string (possibly empty) for a file, an
    // exception for one that cannot be read. The store relies on this, because it writes the
    // default record when there is no file.
    EXPECT_EQ(SaveFile::ReadIfPresent(path), std::nullopt);
    SaveTestFolder::write(path, "");
    EXPECT_EQ(SaveFile::ReadIfPresent(path), std::string()) << "an empty file is a file";
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_THROW(SaveFile::ReadIfPresent(path), SaveFileError);
}

TEST_F(SaveFileTest, RemoveDeletesWhenThereIsAFileAndIsQuietWhenNot) {
    EXPECT_NO_THROW(SaveFile::Remove(path));
    SaveTestFolder::write(path, oldBytes);
    SaveFile::Remove(path);
    EXPECT_FALSE(SaveTestFolder::exists(path));
    // The child folder is needed: std::filesystem::remove deletes an empty folder just as it
    // deletes a file.
    std::filesystem::create_directories(path + "/inside");
    EXPECT_THROW(SaveFile::Remove(path), SaveFileError) << "a folder with content stays";
}

// Each change to the folder reaches the storage flush hook (the web build's copy to the
// browser); a failed write or a remove of nothing does not.
TEST_F(SaveFileTest, WritesAndRemovesThatChangeTheFolderRunTheStorageFlushHook) {
    int flushes = 0;
    engine::PersistentStorage::setFlushHook([&] { ++flushes; });
    SaveFile::WriteAtomically(path, newBytes);
    EXPECT_EQ(flushes, 1);
    SaveFile::Remove(path);
    EXPECT_EQ(flushes, 2);
    SaveFile::Remove(path);
    EXPECT_EQ(flushes, 2) << "nothing was there to remove";
    std::filesystem::create_directories(path + "/inside");
    EXPECT_THROW(SaveFile::WriteAtomically(path, newBytes), SaveFileError);
    EXPECT_EQ(flushes, 2) << "a failed write";
    // The hook refers to the local counter, so it is taken out before the test returns; a later
    // save would otherwise write through a dead reference.
    engine::PersistentStorage::setFlushHook(nullptr);
}

TEST_F(SaveFileTest, KeepAsideNumbersCopiesAndReusesOneWithTheSameBytes) {
    // The number is the lowest one whose name is free or already holds the same bytes. "second"
    // differs from copy 1 and gets 2, while "first" again matches copy 1 and needs no new file.
    EXPECT_EQ(SaveFile::KeepAside(path, "first"), path + ".unreadable-1");
    EXPECT_EQ(SaveFile::KeepAside(path, "second"), path + ".unreadable-2");
    EXPECT_EQ(SaveFile::KeepAside(path, "first"), path + ".unreadable-1")
        << "the same unreadable file read again is not copied again";
    EXPECT_EQ(SaveTestFolder::read(path + ".unreadable-1"), "first");
    EXPECT_EQ(SaveTestFolder::read(path + ".unreadable-2"), "second");
    std::filesystem::create_directory(path + ".unreadable-3");
    EXPECT_EQ(SaveFile::KeepAside(path, "third"), path + ".unreadable-4")
        << "a name taken by something unreadable is passed over";
}

TEST_F(SaveFileTest, ReportUnreadableSaysWhereTheCopyIsOrThatThereIsNone) {
    {
        engine::Log::Capture log;
        SaveFile::ReportUnreadable(path, "noise", "not Base64");
        EXPECT_EQ(log.count(engine::LogLevel::Warning, "GameData.dat.unreadable-1"), 1)
            << log.text();
        EXPECT_TRUE(log.contains("not Base64"));
    }
    save_testing::ReadOnlyFolder readOnly(folder.data());
    if (!readOnly.engaged())
        GTEST_SKIP() << "cannot make a folder read-only here";
    engine::Log::Capture log;
    // The text must differ from "noise" above. With the same text the existing copy 1 would match,
    // nothing would have to be written, and the read-only folder would not matter.
    SaveFile::ReportUnreadable(path, "other noise", "bad padding");
    EXPECT_EQ(log.count(engine::LogLevel::Error, "no copy of it could be kept"), 1) << log.text();
}

TEST_F(SaveFileTest, TheDecipheredTextIsLoggedInDevelopmentBuildsOnly) {
    const bool development = engine::Application::isDevelopmentBuild();
    const std::string text = R"({"isFirstLaunch":false,"playerStats":[12.5]})";
    engine::Log::Capture log;
    engine::Application::setDevelopmentBuild(false);
    SaveFile::LogDecipheredText(text);
    EXPECT_TRUE(log.lines().empty());
    engine::Application::setDevelopmentBuild(true);
    SaveFile::LogDecipheredText(text);
    // Three raw bytes and the eight of " garbage" give the 11 in the message below. 0x9f can only
    // continue a UTF-8 sequence, so it is invalid as a first byte.
    SaveFile::LogDecipheredText(std::string("\x9f\x01\xfe garbage", 11));
    SaveFile::LogDecipheredText("B\xc3\xa9isbol");
    // The flag is shared by the whole process, so it is put back before the ASSERT below, which
    // leaves the test at once when it fails.
    engine::Application::setDevelopmentBuild(development);
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].text, text);
    EXPECT_EQ(log.lines()[1].text, "(deciphered save text of 11 bytes is not printable text)");
    EXPECT_EQ(log.lines()[2].text, "B\xc3\xa9isbol") << "UTF-8 beyond ASCII is text";
}

} // namespace
