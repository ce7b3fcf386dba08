#pragma once
// File handling under the save store: reading the save file, replacing it without ever leaving
// a half-written one, and keeping an unreadable file aside before anything replaces it.
// SaveGameData is the only user; these are separate so that the record-independent code is
// compiled once and tested on its own.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Games::Data {

/// A file-system failure on the save file or its companions. what() names the path and the
/// system's reason; it never holds the password or the file's content.
class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace SaveFile {

/// The whole content of the file at path, or none when no file is there. Throws SaveFileError
/// when something is there that cannot be read (no permission, a folder, an I/O error).
std::optional<std::string> ReadIfPresent(const std::string& path);

/// Replaces the file at path with bytes through engine::writeFileAtomically: a temporary file
/// of its own beside it, flushed to the disk and renamed over path. Throws SaveFileError on
/// any failure; the file at path is then exactly as it was before the call and the temporary
/// file is removed. A crash part-way leaves the old file whole; two writers at once each
/// leave a whole file.
void WriteAtomically(const std::string& path, std::string_view bytes);

/// Deletes the file at path when there is one. Throws SaveFileError when it cannot.
void Remove(const std::string& path);

/// Keeps bytes (the content of an unreadable file at path) beside it as
/// path + ".unreadable-N", N the lowest number not yet used; when an earlier copy already holds
/// the same bytes, that copy is returned instead of a new one. Returns the copy's path.
/// Throws SaveFileError when no copy can be written.
std::string KeepAside(const std::string& path, std::string_view bytes);

/// Writes a deciphered save text to the log, in development builds only. A text that is not
/// printable UTF-8 (a wrong password can decipher to noise) is summarised by its length.
void LogDecipheredText(std::string_view text);

/// Logs that the save file at path could not be read for the given reason, first keeping its
/// bytes aside (KeepAside) and saying where; if no copy can be kept, says that instead and
/// returns false.
bool ReportUnreadable(const std::string& path, std::string_view bytes, std::string_view reason);

// -- Files that must not be replaced
// A save file whose bytes could not be read, or could not be kept aside, may be the player's
// only copy of their times. It is marked, and until MayReplace clears the mark nothing may
// write over it or delete it.

/// Marks the file at path as holding bytes that are neither read nor kept aside.
void MarkUnsecured(const std::string& path);
/// Clears the mark: the file at path has been read (or is gone).
void ForgetUnsecured(const std::string& path);
/// True when the file at path may be replaced or deleted: it is not marked, or it is marked
/// but is now gone or has now been read and kept aside (logged; the mark is cleared). False
/// when it still cannot be; the first refusal for a mark says so in the log, later ones are
/// silent.
bool MayReplace(const std::string& path);

} // namespace SaveFile
} // namespace Games::Data
