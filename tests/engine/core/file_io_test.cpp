// The file service: whole-file reads (and files mapped to read in place) with their errors, atomic
// replacement and what it leaves behind when it fails, copies kept aside, and stale temporary
// files.
#include "engine/core/file_io.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"
#include "support/web_skips.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class FileIoTest : public ::testing::Test {
protected:
    FileIoTest() {
        std::string pattern = (fs::temp_directory_path() / "pennantia-files-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        ::chmod(dir.c_str(), 0755);
    }
    ~FileIoTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
    }
    std::string get(const std::string& name) const { return readWholeFile(at(name)); }
    // A file as an interrupted write left it a while ago.
    void putLeftOver(const std::string& name, const std::string& bytes) const {
        put(name, bytes);
        fs::last_write_time(at(name), fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir))
            out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir;
};

TEST_F(FileIoTest, ReadsTellWhatIsThereAndWhyItCannotBeRead) {
    put("empty", "");
    put("bytes", std::string("a\0b\n", 4));
    EXPECT_EQ(get("bytes"), std::string("a\0b\n", 4));
    EXPECT_EQ(readFileIfPresent(at("empty")), std::string()) << "an empty file is a file";
    EXPECT_EQ(readFileIfPresent(at("missing")), std::nullopt);
    // Mapped in place, the same bytes; a mapping outlives the name it was opened by.
    {
        const MappedFile mapped(at("bytes"));
        fs::remove(at("bytes"));
        EXPECT_EQ(mapped.bytes(), std::string_view("a\0b\n", 4));
        EXPECT_EQ(MappedFile(at("empty")).bytes(), std::string_view());
    }
    fs::create_directory(at("folder"));
#ifndef __EMSCRIPTEN__ // no pipes in WebAssembly's file system
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0644), 0);
#endif

    struct Case {
        std::string name;
        const char* cause;
    };
    const Case cases[] = {
        {"missing", "No such file or directory"},
        {"folder", "it is a directory"},
#ifndef __EMSCRIPTEN__
        {"pipe", "not a regular file"}, // and the open does not wait for a writer
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto saysWhy = [&](const auto& read) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const FileError& e) {
                const std::string message = e.what();
                EXPECT_NE(message.find("'" + at(c.name) + "'"), std::string::npos) << message;
                EXPECT_NE(message.find(c.cause), std::string::npos) << message;
            }
        };
        saysWhy([&] { readWholeFile(at(c.name)); });
        saysWhy([&] { MappedFile mapped(at(c.name)); });
        if (c.name != "missing") {
            EXPECT_THROW(readFileIfPresent(at(c.name)), FileError);
        }
    }
}

TEST_F(FileIoTest, AtomicWritesReplaceTheWholeFileAndLeaveNothingElse) {
    // 5000 bytes are followed by 5. Writing over the old file in place without cutting it would
    // leave 4995 L's behind.
    writeFileAtomically(at("target"), std::string(5000, 'L'));
    writeFileAtomically(at("target"), "short");
    EXPECT_EQ(get("target"), "short") << "no tail of the longer text";
    EXPECT_EQ(names(), std::vector<std::string>{"target"});
}

TEST_F(FileIoTest, AFailedWriteNamesTheCauseAndLeavesTheTargetAsItWas) {
    // A file cannot be renamed over a folder, so this write fails at the replacement, when there
    // is already a temporary file to clean up.
    fs::create_directories(at("target/inside"));
    try {
        writeFileAtomically(at("target"), "new");
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot replace '" + at("target") + "': "),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(fs::is_directory(at("target/inside")));
    EXPECT_EQ(names(), std::vector<std::string>{"target"}) << "the temporary file is gone";

    try {
        // Here the failure comes earlier, as the folder itself is missing. The error must carry
        // the system's code as well as its text.
        writeFileAtomically(at("no-folder/target"), "new");
        ADD_FAILURE() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ENOENT);
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
    }
}

TEST_F(FileIoTest, TemporaryFilesOfInterruptedWritesAreRecognisedAndRemoved) {
    struct Case {
        const char* name;
        bool ours;
    };
    const Case cases[] = {
        {"GameData.dat.tmp-a1b2c3d4", true},
        {"settings.txt.tmp-00000000", true},
        {"GameData.dat.tmp", false},          // someone else's naming
        {"GameData.dat.tmp-A1B2C3D4", false}, // not our letters
        {"GameData.dat.tmp-a1b2c3", false},   // too short
        {"GameData.dat.tmp-a1b2c3d4e", false},
        {".tmp-a1b2c3d4", false}, // no file it was meant for
        {"GameData.dat", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryFileName(c.name), c.ours) << c.name;
        putLeftOver(c.name, "x");
    }
    fs::create_directory(at("folder.tmp-abcdabcd")); // folders are never ours
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 2);
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(at(c.name)), !c.ours) << c.name;
    EXPECT_TRUE(fs::is_directory(at("folder.tmp-abcdabcd")));
    EXPECT_EQ(removeStaleTemporaryFiles(at("missing")), 0);
}

// Only what is provably left over goes: a temporary file that a writer still holds (however old)
// or that changed a moment ago (a writer may be between its create and its lock) stays.
TEST_F(FileIoTest, TheCleanUpLeavesATemporaryFileThatAWriterMayStillBeWriting) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    putLeftOver("GameData.dat.tmp-held0000", "being written");
    put("GameData.dat.tmp-fresh000", "just made");
    putLeftOver("GameData.dat.tmp-left0000", "left by a crash");
    const int writer = ::open(at("GameData.dat.tmp-held0000").c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 1);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"GameData.dat.tmp-fresh000", "GameData.dat.tmp-held0000"}));
    ::close(writer); // the writer is gone
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 1);
    EXPECT_EQ(names(), std::vector<std::string>{"GameData.dat.tmp-fresh000"});
}

// A writer holds its temporary file from creation to rename: a clean-up running meanwhile (in
// another process, as a second program starting on the folder would) never takes it.
TEST_F(FileIoTest, AReplacementUnderWayIsNeverTakenByAConcurrentCleanUp) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("second process");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < 2000; ++i)
            removeStaleTemporaryFiles(dir);
        ::_exit(0);
    }
    int failed = 0;
    for (int i = 0; i < 300; ++i) {
        try {
            writeFileAtomically(at("GameData.dat"), std::string(4000, 'x'));
        } catch (const FileError&) {
            ++failed;
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"GameData.dat"});
}

TEST_F(FileIoTest, CopiesKeptAsideAreNumberedAndReusedForTheSameBytes) {
    EXPECT_EQ(keepCopyAside(at("settings.txt"), "one", "damaged"), at("settings.txt.damaged-1"));
    EXPECT_EQ(keepCopyAside(at("settings.txt"), "two", "damaged"), at("settings.txt.damaged-2"));
    // The bytes equal those in copy 1, so that path is returned and no third copy is made.
    // Repeated starts with the same damaged file therefore do not pile up copies.
    EXPECT_EQ(keepCopyAside(at("settings.txt"), "one", "damaged"), at("settings.txt.damaged-1"));
    EXPECT_EQ(get("settings.txt.damaged-2"), "two");
    // A copy that cannot be written must be reported, or the caller would believe the bytes were
    // saved.
    EXPECT_THROW(keepCopyAside(at("no-folder/settings.txt"), "one", "damaged"), FileError);
}

// Two processes replacing one file at once: every read in between finds one writer's whole
// text, never a mix or a torn one, and no temporary file is left.
TEST_F(FileIoTest, TwoProcessesReplacingOneFileAtOnceLeaveAWholeFileEveryTime) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("second process");
    constexpr int rounds = 300;
    // The texts differ in letter and in length, so a mixture or a cut-off text equals neither of
    // them.
    const std::string first(3000, 'A');
    const std::string second(2000, 'B');
    // Written before the fork so that the file exists from the start for both processes.
    writeFileAtomically(at("shared"), first);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child must not leave this block by an exception or a return, or it would run the
        // rest of the tests a second time. It turns any exception into exit code 1, which the
        // parent checks.
        int code = 0;
        try {
            for (int i = 0; i < rounds; ++i)
                writeFileAtomically(at("shared"), second);
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    int torn = 0;
    for (int i = 0; i < rounds; ++i) {
        // The parent writes its own text and reads straight back. The child may have replaced the
        // file in between, so either whole text is correct.
        writeFileAtomically(at("shared"), first);
        const std::string now = get("shared");
        if (now != first && now != second)
            ++torn;
    }
    int status = 0;
    // Waiting comes before the last checks, because a child still writing could have a temporary
    // file in the folder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
    EXPECT_EQ(torn, 0);
    const std::string last = get("shared");
    EXPECT_TRUE(last == first || last == second);
    EXPECT_EQ(names(), std::vector<std::string>{"shared"});
}

// The web build copies the data folder to the browser's storage from the flush hook: each
// change must reach it once the change is made, and nothing that changes nothing.
TEST_F(FileIoTest, EveryChangeReachesTheStorageFlushHookOnceItIsMade) {
    std::vector<std::vector<std::string>> folderAtFlush;
    PersistentStorage::setFlushHook([&] { folderAtFlush.push_back(names()); });
    writeFileAtomically(at("a"), "1");
    removeFileIfPresent(at("a"));
    removeFileIfPresent(at("a")); // nothing there
    fs::create_directories(at("b/inside"));
    EXPECT_THROW(writeFileAtomically(at("b"), "x"), FileError);
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 0);
    putLeftOver("c.tmp-a1b2c3d4", "left by a crash");
    EXPECT_EQ(removeStaleTemporaryFiles(dir), 1);
    PersistentStorage::setFlushHook(nullptr);
    EXPECT_EQ(folderAtFlush, (std::vector<std::vector<std::string>>{{"a"}, {}, {"b"}}))
        << "a write, a removal, a clean-up; not the failed write nor what removed nothing";
}

TEST_F(FileIoTest, AFailingFlushIsLoggedAndTheWriteStands) {
    // The hook runs after the file has been replaced, so its failure concerns only the copy in
    // storage. The write must not throw, and the error goes to the log instead.
    PersistentStorage::setFlushHook([] { throw std::runtime_error("storage is full"); });
    Log::Capture log;
    Log::setEcho(false);
    EXPECT_NO_THROW(writeFileAtomically(at("a"), "1"));
    // Echo and hook are global settings, so both are restored before the checks.
    Log::setEcho(true);
    PersistentStorage::setFlushHook(nullptr);
    EXPECT_EQ(get("a"), "1");
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

} // namespace
