#pragma once
// The one way the engine and the game read a whole file and replace one. Every reader gets the
// same clear errors, and every replacement the same guarantees:
//   - the new bytes go to a temporary file beside the target, created exclusively under a
//     name no other writer uses (target + ".tmp-" + 8 random letters and digits);
//   - the temporary file is flushed to the disk before it is renamed over the target, and the
//     folder is flushed after the rename;
//   - on any failure the target is exactly as it was and the temporary file is gone; a crash
//     part-way leaves the old target whole and, at worst, a stale temporary file, which
//     removeStaleTemporaryFiles clears at a later start; a writer holds a lock on its
//     temporary file until the rename, so no clean-up takes a file still being written.
// Two writers replacing the same file at once each leave a whole file; the last rename wins.
// Each change made here (a replacement, a removal) is reported to PersistentStorage::written,
// which the web build uses to copy the data folder to the browser's storage.
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// A file-system failure. what() names the path and the system's reason ("cannot read
/// 'a/b.json': Permission denied"); it never holds the file's content.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
    /// The errno value of the cause, 0 when there is none (a folder where a file should be).
    int code() const noexcept { return code_; }

private:
    int code_;
};

/// The whole content of the file at path. Throws FileError when there is no file, when
/// something else is there (a folder, a pipe) or when it cannot be read.
std::string readWholeFile(const std::string& path);

/// A file's bytes to read in place: mapped read-only where the platform maps files (a page is
/// read when it is first touched, so a large file of which little is used costs little), read
/// whole elsewhere. The file must not shrink while it is mapped (content files, which nothing
/// rewrites while the program runs). Throws FileError as readWholeFile does.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    [[maybe_unused]] bool mapped_ = false;
    std::string read_; // the bytes where they are not mapped
};

/// The whole content of the file at path, or none when nothing is there. Throws FileError when
/// something is there that cannot be read.
std::optional<std::string> readFileIfPresent(const std::string& path);

/// Replaces the file at path with bytes, atomically (see above). Throws FileError.
void writeFileAtomically(const std::string& path, std::string_view bytes);

/// Deletes the file at path when there is one. Throws FileError when it cannot.
void removeFileIfPresent(const std::string& path);

/// Keeps bytes (the content of a file at path that cannot be used) beside it as
/// path + "." + label + "-N", N the lowest number not yet used; when an earlier copy already
/// holds the same bytes, that copy is returned instead of a new one. Returns the copy's path.
/// Throws FileError when no copy can be written.
std::string keepCopyAside(const std::string& path, std::string_view bytes, std::string_view label);

/// Whether fileName is the name of a temporary file that writeFileAtomically makes.
bool isTemporaryFileName(std::string_view fileName);

/// How long a temporary file must have been left unchanged before a clean-up may take it.
inline constexpr std::chrono::seconds kTemporaryStaleAfter{10};

/// Removes the temporary files that interrupted replacements left in folder (not its
/// subfolders): only those it can prove stale, that no writer holds (every writer locks its
/// temporary file until the rename) and that have not changed for kTemporaryStaleAfter. Where
/// the platform has no file locks (the web build) it removes every one, so call it there only
/// while no other writer can be at work. Returns how many were removed; what cannot be removed
/// is left.
int removeStaleTemporaryFiles(const std::string& folder);

} // namespace engine
