/*
 * Keeps a folder to one program by holding an exclusive flock on a file inside it for as long as
 * the object lives. The constructor opens, locks and then cleans up, storing the descriptor only
 * once the lock is won, so fd_ stays -1 on each path that gives up early. Moves hand the
 * descriptor on and leave -1 behind, so just one object lets go of it, through release().
 */
#include "engine/core/data_folder_lock.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

#if __has_include(<sys/file.h>) && __has_include(<unistd.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#define PENNANTIA_FILE_LOCKS 1
#else
#define PENNANTIA_FILE_LOCKS 0
#endif

namespace engine {
namespace {
std::string reason(int error) {
    return std::generic_category().message(error);
}
} // namespace

DataFolderLock::DataFolderLock(const std::string& folder) : path_(folder + "/" + kFileName) {
#if PENNANTIA_FILE_LOCKS
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which could
    // hold the lock after this process ends.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // flock needs only a descriptor, not write access: a lock file this user may not
        // write (left by a run under another account) still locks when opened for reading.
        const int writeError = errno;
        fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Log::warning("data folder: cannot open or make the lock file '" + path_ + "' (" +
                         reason(writeError) +
                         "); running unlocked, without protection against a second copy of "
                         "the program on this folder");
            return;
        }
        Log::info("data folder: the lock file '" + path_ + "' cannot be written (" +
                  reason(writeError) + "); locking it opened for reading");
    }
    int result;
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; only a call cut short by
    // a signal is repeated.
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw DataFolderLockError("the data folder '" + folder +
                                      "' is in use by another running copy of the program");
        Log::warning("data folder: cannot lock '" + path_ + "' (" + reason(error) +
                     "); running unlocked, without protection against a second copy of the "
                     "program on this folder");
        return;
    }
    fd_ = fd;
    if (const int removed = removeStaleTemporaryFiles(folder))
        Log::info("data folder: removed " + std::to_string(removed) +
                  " temporary file(s) left by an interrupted write");
#else
    Log::info("data folder: this platform has no file locks; running without protection "
              "against a second copy of the program");
#endif
}

DataFolderLock::~DataFolderLock() {
    release();
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // Without this the descriptor held so far would be overwritten and its folder stay locked.
        release();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void DataFolderLock::release() {
#if PENNANTIA_FILE_LOCKS
    // The file stays on disk: were it deleted, one program could hold the old file while another
    // locks a new one of the same name.
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
#endif
    fd_ = -1;
}

} // namespace engine
