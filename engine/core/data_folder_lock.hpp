#pragma once
// One running program per data folder. The lock is an advisory lock (flock) on a lock file in
// the folder, so the system releases it when the program ends, however it ends: there is never
// a stale lock to clear by hand. A lock file that cannot be opened for writing (made by a run
// under another account) is locked through a descriptor opened for reading, which flock
// accepts. Only where no descriptor can be had at all (a read-only medium without a lock file),
// where the platform has no such locks (the web build) or where the file system refuses them,
// does the program run unlocked, after one log line saying so.
//
// Once it holds the folder, nothing else of ours writes there, so taking the lock also removes
// the temporary files that interrupted writes left behind (removeStaleTemporaryFiles).
#include <stdexcept>
#include <string>

namespace engine {

/// Another running program holds the data folder. what() says so in one line.
class DataFolderLockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "instance.lock";

    /// Takes the lock on folder, which must exist. Throws DataFolderLockError when another
    /// process (or another DataFolderLock of this one) holds it. When the lock cannot be taken
    /// for any other reason, logs one line and holds nothing (held() is false). Logs the
    /// temporary files it removed (removeStaleTemporaryFiles) in one line.
    explicit DataFolderLock(const std::string& folder);
    /// Releases the lock.
    ~DataFolderLock();
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    const std::string& lockFilePath() const { return path_; }

private:
    void release();

    std::string path_;
    int fd_ = -1;
};

} // namespace engine
