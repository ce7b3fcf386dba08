// One program per data folder: a second lock is refused, in this process or another, until
// the first is released; a lock file that cannot be written still locks; only a folder where no
// descriptor can be had runs unlocked, with one log line.
#include "engine/core/data_folder_lock.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "support/web_skips.hpp"

namespace fs = std::filesystem;
using engine::DataFolderLock;
using engine::DataFolderLockError;
using engine::Log;
using engine::LogLevel;

namespace {

// Gives each test an empty temporary folder of its own and keeps log lines from being echoed while
// it runs. The folder is removed again at the end, whatever the test left in it.
class DataFolderLockTest : public ::testing::Test {
protected:
    DataFolderLockTest() {
        // mkdtemp overwrites the six X characters in place, so the string must be writable;
        // afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "pennantia-lock-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        Log::setEcho(false);
    }
    ~DataFolderLockTest() override {
        Log::setEcho(true);
        // The error_code form of remove_all reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Whether a lock on the folder is refused in a child process (the way a second copy of
    // the program would try it).
    bool refusedInAnotherProcess() const {
        // The child answers through its exit code: 0 for locked, 2 for running unlocked, 3 for
        // refused. It leaves with _exit so that it never returns into the test framework or runs
        // the fixture's destructor, which would delete the folder under the parent.
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                DataFolderLock lock(dir);
                ::_exit(lock.held() ? 0 : 2);
            } catch (const DataFolderLockError&) {
                ::_exit(3);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // Only a normal exit with 3 counts as refused; a child ended by a signal gives false.
        return WIFEXITED(status) && WEXITSTATUS(status) == 3;
    }

    std::string dir;
};

// Runs as an unprivileged user meanwhile when the tests run as root, who may write anything;
// false when it cannot.
class AsUnprivilegedUser {
public:
    // Changes only the effective user, so the real user stays root and the destructor can switch
    // back. A process that is not root already counts as engaged and is left alone. Tests hold
    // this as a local, so root is back before the fixture removes the folder.
    AsUnprivilegedUser() {
        if (::geteuid() != 0) {
            engaged_ = true;
            return;
        }
        dropped_ = ::seteuid(kNobody) == 0;
        engaged_ = dropped_;
    }
    ~AsUnprivilegedUser() {
        if (dropped_)
            (void)::seteuid(0);
    }
    // A copy would switch back to root when it was destroyed, while the first object was still in
    // use.
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;
    bool engaged() const { return engaged_; }

private:
    static constexpr uid_t kNobody = 65534;
    // True only if this object changed the user, so the destructor never tries to restore what it
    // did not change.
    bool dropped_ = false;
    bool engaged_ = false;
};

TEST_F(DataFolderLockTest, ASecondLockIsRefusedWithOneClearLineUntilTheFirstIsReleased) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    // Held in an optional so that the lock can be destroyed in the middle of the test.
    std::optional<DataFolderLock> first;
    first.emplace(dir);
    ASSERT_TRUE(first->held());
    EXPECT_EQ(first->lockFilePath(), dir + "/instance.lock");
    try {
        DataFolderLock second(dir);
        ADD_FAILURE() << "a second lock was taken";
    } catch (const DataFolderLockError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("'" + dir + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("in use by another running copy"), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    EXPECT_TRUE(refusedInAnotherProcess());

    // Moving hands the lock over without a gap: the folder must stay refused to other processes
    // after the first object is gone, until the last owner is destroyed.
    DataFolderLock moved = std::move(*first);
    first.reset(); // the moved-from lock releases nothing
    EXPECT_TRUE(moved.held());
    EXPECT_TRUE(refusedInAnotherProcess());
    { DataFolderLock gone = std::move(moved); }
    EXPECT_FALSE(refusedInAnotherProcess()) << "released at destruction";
    DataFolderLock again(dir);
    EXPECT_TRUE(again.held());
}

TEST_F(DataFolderLockTest, TakingTheFolderClearsStaleTemporaryFilesOnly) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    std::ofstream(dir + "/GameData.dat") << "save";
    std::ofstream(dir + "/GameData.dat.tmp-0a1b2c3d") << "half";
    // Backdated by five minutes so that the half-written file is already old when the lock is
    // taken.
    fs::last_write_time(dir + "/GameData.dat.tmp-0a1b2c3d",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));
    std::ofstream(dir + "/notes.tmp") << "someone else's";
    // Must be in place before the lock is built, because the constructor does the clearing and
    // logs it.
    Log::Capture log;
    DataFolderLock lock(dir);
    EXPECT_TRUE(fs::exists(dir + "/GameData.dat"));
    EXPECT_FALSE(fs::exists(dir + "/GameData.dat.tmp-0a1b2c3d"));
    EXPECT_TRUE(fs::exists(dir + "/notes.tmp"));
    // The count of one leaves out notes.tmp, which has .tmp in its name but not the
    // "GameData.dat.tmp-" form.
    EXPECT_EQ(log.count(LogLevel::Info, "removed 1 temporary file"), 1) << log.text();
}

TEST_F(DataFolderLockTest, ALockFileThatCannotBeWrittenStillLocksOpenedForReading) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    std::ofstream(dir + "/instance.lock").flush();
    ::chmod((dir + "/instance.lock").c_str(), 0444); // left by a run under another account
    ::chmod(dir.c_str(), 0755);
    // Comes after the file and its modes are set up, which the unprivileged user might not be
    // allowed to do. mkdtemp makes the folder with mode 0700, so without the 0755 that user could
    // not even reach the lock file.
    AsUnprivilegedUser user;
    if (!user.engaged())
        GTEST_SKIP() << "cannot run as another user here";
    Log::Capture log;
    std::optional<DataFolderLock> first;
    first.emplace(dir);
    EXPECT_TRUE(first->held());
    // Said as information, not as a warning, because the folder is still fully locked: both this
    // process and another are refused until the reset.
    EXPECT_EQ(log.count(LogLevel::Info, "locking it opened for reading"), 1) << log.text();
    EXPECT_EQ(log.count(LogLevel::Warning), 0) << log.text();
    EXPECT_THROW(DataFolderLock second(dir), DataFolderLockError);
    EXPECT_TRUE(refusedInAnotherProcess()) << "a second program is kept out";
    first.reset();
    EXPECT_FALSE(refusedInAnotherProcess());
}

TEST_F(DataFolderLockTest, OnlyWithNoDescriptorAtAllDoesItRunUnlockedAndSaySo) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    struct Case {
        const char* name;
        std::string folder;
    };
    // Two ways to have nothing to lock: the folder does not exist, or it exists but no lock file
    // can be created in it.
    fs::create_directory(dir + "/read-only");
    ::chmod((dir + "/read-only").c_str(), 0555); // a read-only medium with no lock file
    ::chmod(dir.c_str(), 0755);
    const Case cases[] = {{"no folder", dir + "/missing"}, {"read-only", dir + "/read-only"}};
    AsUnprivilegedUser user;
    if (!user.engaged())
        GTEST_SKIP() << "cannot run as another user here";
    for (const Case& c : cases) {
        Log::Capture log;
        // Must not throw: the program is meant to go on, with held() false and the one warning as
        // the only line logged.
        DataFolderLock lock(c.folder);
        EXPECT_FALSE(lock.held()) << c.name;
        EXPECT_EQ(log.count(LogLevel::Warning, "running unlocked"), 1) << c.name << log.text();
        EXPECT_EQ(log.lines().size(), 1u) << c.name;
    }
}

} // namespace
