#include "engine/core/file_io.hpp"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define PENNANTIA_POSIX_FILES 1
#if !defined(__EMSCRIPTEN__) && __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define PENNANTIA_MAPPED_FILES 1
#endif
#else
#define PENNANTIA_POSIX_FILES 0
#endif

// Each writer holds an advisory lock on its temporary file until the rename, so a clean-up can
// tell a live writer's file from one a crash left (the web build has one writer and no locks).
#if PENNANTIA_POSIX_FILES && __has_include(<sys/file.h>) && !defined(__EMSCRIPTEN__)
#include <sys/file.h>
#define PENNANTIA_TEMPORARY_LOCKS 1
#else
#define PENNANTIA_TEMPORARY_LOCKS 0
#endif

#ifndef PENNANTIA_MAPPED_FILES
#define PENNANTIA_MAPPED_FILES 0
#endif

#include "engine/core/persistent_storage.hpp"

namespace fs = std::filesystem;

namespace engine {
namespace {

// temporaryNameFor builds names from these three constants and isTemporaryFileName recognises them
// by the same three; after a change, files left under the former pattern are no longer matched.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kSuffixLetters = "abcdefghijklmnopqrstuvwxyz0123456789";

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw FileError(what + " '" + path + "': " + std::generic_category().message(error), error);
}

// A bare name such as "a.json" has an empty parent path; "." stands for the current folder so that
// it can be opened.
std::string folderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::uint64_t mix(std::uint64_t x) { // splitmix64's finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A name no other writer of this or another process is likely to pick; the exclusive create
// makes sure of it.
std::string temporaryNameFor(const std::string& path) {
    // Drawn once per process. The clock and the process id add variety where random_device is
    // deterministic, which the standard allows.
    static const std::uint64_t seed = [] {
        std::random_device device;
        std::uint64_t s = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        s ^=
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#if PENNANTIA_POSIX_FILES
        s ^= static_cast<std::uint64_t>(::getpid()) << 17;
#endif
        return s;
    }();
    static std::atomic<std::uint64_t> counter{0};
    // The atomic counter gives each call its own value, also across threads; mixing spreads the
    // small step between two counts over all the bits.
    std::uint64_t bits = mix(seed ^ mix(counter.fetch_add(1)));
    std::string name = path;
    name += kTemporaryMark;
    // Takes base-36 digits from the low end: bits = 75 gives 75 % 36 = 3, 'd', then 75 / 36 = 2,
    // 'c', then 'a' six times.
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        name += kSuffixLetters[bits % kSuffixLetters.size()];
        bits /= kSuffixLetters.size();
    }
    return name;
}

// Drops the error, so that a failed clean-up cannot take the place of the failure being reported.
void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

#if PENNANTIA_POSIX_FILES

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Hands the descriptor over; this one closes nothing.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    /// Closes now; the errno of a failed close, or 0.
    int close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// The regular file at path opened to read, its size in info; a closed descriptor when nothing
// is there and missingIsError is false. Throws when something is there that cannot be read.
Descriptor openToRead(const std::string& path, struct stat& info, bool missingIsError) {
    // Non-blocking, so that a pipe put where a file belongs cannot hang the open.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT && !missingIsError)
            return fd;
        fail("cannot open", path, errno);
    }
    if (::fstat(fd.get(), &info) != 0)
        fail("cannot read", path, errno);
    if (S_ISDIR(info.st_mode))
        throw FileError("cannot read '" + path + "': it is a directory, not a file", EISDIR);
    if (!S_ISREG(info.st_mode))
        throw FileError("cannot read '" + path + "': it is not a regular file", 0);
    return fd;
}

// Nothing when no file is there; throws when something is there that cannot be read.
std::optional<std::string> readIfThere(const std::string& path) {
    struct stat info {};
    const Descriptor fd = openToRead(path, info, false);
    if (fd.get() < 0)
        return std::nullopt;
    std::string content;
    if (info.st_size > 0)
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("cannot read", path, errno);
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

// A temporary file written in full and flushed, not yet renamed. Its writer holds the file's
// lock (where there are such locks) until it is gone, so the clean-up leaves it alone.
class Temporary {
public:
    Temporary(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    ~Temporary() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const std::string& name() const { return name_; }

private:
    std::string name_;
    int fd_;
};

// Creates a new temporary file beside path, writes bytes into it and flushes them to the
// disk. On failure nothing is left behind.
std::unique_ptr<Temporary> writeTemporary(const std::string& path, std::string_view bytes) {
    constexpr int attempts = 64;
    std::string temporary;
    int raw = -1;
    for (int i = 0; i < attempts && raw < 0; ++i) {
        temporary = temporaryNameFor(path);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (raw < 0 && errno != EEXIST)
            fail("cannot create a temporary file for", path, errno);
    }
    if (raw < 0)
        fail("cannot create a temporary file for", path, EEXIST);
    Descriptor fd(raw);
#if PENNANTIA_TEMPORARY_LOCKS
    // A file system without locks leaves only the age test of the clean-up; that is enough.
    (void)::flock(fd.get(), LOCK_EX | LOCK_NB);
#endif
    try {
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail("cannot write", path, errno);
            }
            written += static_cast<std::size_t>(n);
        }
        // Some file systems cannot sync (EINVAL); the data is then as safe as they make it.
        if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
            fail("cannot flush", path, errno);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    return std::make_unique<Temporary>(temporary, fd.release());
}

// Whether the temporary file at path is provably left over: no writer holds its lock, and it
// has not changed for a while (which also covers the moment between a writer's create and its
// lock). A file that cannot be opened or examined is not.
bool provablyStale(const fs::path& path) {
#if defined(__EMSCRIPTEN__)
    // In a browser the page holds the game's lock (index.html) before the program starts, so
    // a temporary file there was left by an earlier page, however new it looks.
    (void)path;
    return true;
#else
    std::error_code ec;
    const auto changed = fs::last_write_time(path, ec);
    if (ec || fs::file_time_type::clock::now() - changed < kTemporaryStaleAfter)
        return false;
#if PENNANTIA_TEMPORARY_LOCKS
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK && errno != EINTR; // no locks here: the age alone
#endif
    return true;
#endif
}

// Makes a rename inside the folder of path durable. Best effort: not every system can sync a
// folder, and by now the new file is in place, so there is nothing left to undo.
void syncFolder(const std::string& path) {
    const std::string folder = folderOf(path);
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

#else

std::optional<std::string> readIfThere(const std::string& path) {
    std::error_code ec;
    // ec is not looked at: when the status cannot be found out, fopen below meets the problem and
    // reports it.
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (status.type() == fs::file_type::directory)
        throw FileError("cannot read '" + path + "': it is a directory, not a file", EISDIR);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        fail("cannot open", path, errno);
    std::string content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, n);
    // fread returns 0 both at the end and on an error, so ferror must tell them apart, and before
    // fclose ends the stream.
    const bool bad = std::ferror(file) != 0;
    std::fclose(file);
    if (bad)
        fail("cannot read", path, EIO);
    return content;
}

class Temporary {
public:
    explicit Temporary(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

std::unique_ptr<Temporary> writeTemporary(const std::string& path, std::string_view bytes) {
    std::string temporary;
    std::FILE* file = nullptr;
    for (int i = 0; i < 64 && !file; ++i) {
        temporary = temporaryNameFor(path);
        file = std::fopen(temporary.c_str(), "wbx"); // exclusive create
    }
    if (!file)
        fail("cannot create a temporary file for", path, errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        removeQuietly(temporary);
        fail("cannot write", path, errno ? errno : EIO);
    }
    return std::make_unique<Temporary>(temporary);
}

bool provablyStale(const fs::path&) {
    return true; // one writer only (see removeStaleTemporaryFiles)
}

void syncFolder(const std::string&) {}

#endif

} // namespace

std::string readWholeFile(const std::string& path) {
    std::optional<std::string> content = readIfThere(path);
    if (!content)
        fail("cannot open", path, ENOENT);
    return std::move(*content);
}

MappedFile::MappedFile(const std::string& path) {
#if PENNANTIA_MAPPED_FILES
    struct stat info {};
    const Descriptor fd = openToRead(path, info, true);
    if (info.st_size > 0) {
        void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE,
                          fd.get(), 0);
        if (at != MAP_FAILED) {
            data_ = static_cast<const char*>(at);
            size_ = static_cast<std::size_t>(info.st_size);
            mapped_ = true;
            return;
        }
    }
#endif
    // Empty, or a file system that does not map: read.
    read_ = readWholeFile(path);
    data_ = read_.data();
    size_ = read_.size();
}

MappedFile::~MappedFile() {
#if PENNANTIA_MAPPED_FILES
    if (mapped_)
        ::munmap(const_cast<char*>(data_), size_);
#endif
}

std::optional<std::string> readFileIfPresent(const std::string& path) {
    return readIfThere(path);
}

void writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::unique_ptr<Temporary> temporary = writeTemporary(path, bytes);
    std::error_code ec;
    fs::rename(temporary->name(), path, ec);
    if (ec) {
        removeQuietly(temporary->name());
        throw FileError("cannot replace '" + path + "': " + ec.message(), ec.value());
    }
    syncFolder(path);
    PersistentStorage::written();
}

void removeFileIfPresent(const std::string& path) {
    std::error_code ec;
    // Gives false without an error when there was nothing to delete; then no change is reported.
    const bool removed = fs::remove(path, ec);
    if (ec)
        throw FileError("cannot delete '" + path + "': " + ec.message(), ec.value());
    if (removed)
        PersistentStorage::written();
}

std::string keepCopyAside(const std::string& path, std::string_view bytes, std::string_view label) {
    constexpr int mostCopies = 1000;
    // If copies 1 and 2 hold other bytes, 3 is written; if 2 holds these bytes, its path is
    // returned, so repeated calls with the same content do not pile up copies.
    for (int n = 1; n <= mostCopies; ++n) {
        const std::string copy = path + "." + std::string(label) + "-" + std::to_string(n);
        std::optional<std::string> existing;
        try {
            existing = readFileIfPresent(copy);
        } catch (const FileError&) {
            continue; // something unreadable holds this name; try the next one
        }
        if (!existing) {
            writeFileAtomically(copy, bytes);
            return copy;
        }
        if (*existing == bytes)
            return copy;
    }
    throw FileError("cannot keep a copy of '" + path + "': " + std::to_string(mostCopies) +
                        " earlier copies are in the way",
                    EEXIST);
}

bool isTemporaryFileName(std::string_view fileName) {
    const std::size_t tail = kTemporaryMark.size() + kSuffixLength;
    // The mark and suffix take 5 + 8 = 13 characters, and something must stand before them, so
    // ".tmp-abcdefgh" alone is refused.
    if (fileName.size() <= tail)
        return false;
    const std::string_view end = fileName.substr(fileName.size() - tail);
    if (end.substr(0, kTemporaryMark.size()) != kTemporaryMark)
        return false;
    for (char c : end.substr(kTemporaryMark.size()))
        if (kSuffixLetters.find(c) == std::string_view::npos)
            return false;
    return true;
}

int removeStaleTemporaryFiles(const std::string& folder) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return 0;
    for (const fs::directory_entry& entry : it) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) ||
            !isTemporaryFileName(entry.path().filename().string()) || !provablyStale(entry.path()))
            continue;
        if (fs::remove(entry.path(), entryError))
            ++removed;
    }
    if (removed > 0)
        PersistentStorage::written();
    return removed;
}

} // namespace engine
