#include "game/persistence/save_file.hpp"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"

#if __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define PENNANTIA_POSIX_FILES 1
#else
#define PENNANTIA_POSIX_FILES 0
#endif

namespace fs = std::filesystem;

namespace Games::Data::SaveFile {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
    throw SaveFileError(what + " '" + path + "': " + std::generic_category().message(error));
}

[[noreturn]] void fail(const std::string& what, const std::string& path,
                       const std::error_code& error) {
    throw SaveFileError(what + " '" + path + "': " + error.message());
}

void removeQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

#if PENNANTIA_POSIX_FILES
// Writes bytes to a new file at path and makes sure they are on the disk before returning.
void writeAndSync(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot create", path, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            fail("cannot write", path, error);
        }
        written += static_cast<std::size_t>(n);
    }
    // Some file systems cannot sync (EINVAL); the data is then as safe as they make it.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int error = errno;
        ::close(fd);
        fail("cannot flush", path, error);
    }
    if (::close(fd) != 0)
        fail("cannot finish writing", path, errno);
}

// Makes a rename inside folder durable; best effort, as not every system can sync a folder.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#else
void writeAndSync(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("cannot create", path, errno);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out)
        fail("cannot write", path, errno);
}

void syncFolder(const std::string&) {}
#endif

bool validUtf8WithoutControls(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                return false;
            ++i;
            continue;
        }
        std::size_t length;
        std::uint32_t code;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> ReadIfPresent(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (ec)
        fail("cannot look at", path, ec);
    if (status.type() != fs::file_type::regular)
        throw SaveFileError("cannot read '" + path + "': it is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open", path, errno);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        fail("cannot read", path, errno);
    return content.str();
}

void WriteAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    try {
        writeAndSync(temporary, bytes);
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        removeQuietly(temporary);
        fail("cannot replace", path, ec);
    }
    syncFolder(fs::path(path).parent_path().empty() ? std::string(".")
                                                    : fs::path(path).parent_path().string());
    engine::PersistentStorage::written();
}

void Remove(const std::string& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    if (ec)
        fail("cannot delete", path, ec);
    if (removed)
        engine::PersistentStorage::written();
}

std::string KeepAside(const std::string& path, std::string_view bytes) {
    constexpr int mostCopies = 1000;
    for (int n = 1; n <= mostCopies; ++n) {
        const std::string copy = path + ".unreadable-" + std::to_string(n);
        std::optional<std::string> existing;
        try {
            existing = ReadIfPresent(copy);
        } catch (const SaveFileError&) {
            continue; // something unreadable holds this name; try the next one
        }
        if (!existing) {
            WriteAtomically(copy, bytes);
            return copy;
        }
        if (*existing == bytes)
            return copy;
    }
    throw SaveFileError("cannot keep a copy of '" + path + "': " + std::to_string(mostCopies) +
                        " earlier copies are in the way");
}

void LogDecipheredText(std::string_view text) {
    if (!engine::Application::isDevelopmentBuild())
        return;
    if (validUtf8WithoutControls(text))
        engine::Log::info(text);
    else
        engine::Log::info("(deciphered save text of " + std::to_string(text.size()) +
                          " bytes is not printable text)");
}

void ReportUnreadable(const std::string& path, std::string_view bytes, std::string_view reason) {
    std::string line = "The save file '" + path + "' cannot be read (" + std::string(reason) + ")";
    try {
        const std::string copy = KeepAside(path, bytes);
        engine::Log::warning(line + "; it is kept as '" + copy + "'");
    } catch (const SaveFileError& e) {
        engine::Log::error(line + ", and no copy of it could be kept: " + e.what());
    }
}

} // namespace Games::Data::SaveFile
