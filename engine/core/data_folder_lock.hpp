#pragma once
// One running program per data folder. The lock is an advisory lock (flock) on a lock file in
// the folder, so the system releases it when the program ends, however it ends: there is never
// a stale lock to clear by hand. Where the platform has no such locks (the web build) or the
// folder's file system refuses them, the program runs unlocked after one log line.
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
    /// for any other reason, logs one line and holds nothing (held() is false).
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
