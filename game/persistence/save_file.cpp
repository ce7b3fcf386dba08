/*
 * Passes file work to the engine and turns its failures into SaveFileError, while a table in
 * memory remembers the paths that must not be overwritten. MarkUnsecured enters a path, and
 * MayReplace tries again to read the file and keep it aside, dropping the entry once that works.
 * WriteAtomically and Remove do not consult the table, so a caller has to ask MayReplace first.
 */
#include "game/persistence/save_file.hpp"

#include <cstdint>
#include <map>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace Games::Data::SaveFile {
namespace {

// The store's own error type for a failure of the file service.
template <class F> auto wrapped(F&& work) -> decltype(work()) {
    // Only engine::FileError is translated; any other exception passes through unchanged.
    // Returning work() directly also serves callables that return void.
    try {
        return work();
    } catch (const engine::FileError& e) {
        throw SaveFileError(e.what());
    }
}

// Save files whose bytes could be neither read nor kept aside, so that nothing may replace
// or delete them yet; told: the "nothing will be saved" line was written.
std::map<std::string, bool>& unsecured() {
    static std::map<std::string, bool> paths;
    return paths;
}

// Decodes each sequence to its code point and checks the result: C3 A9 gives 3, then (3 << 6) |
// 0x29 = 0xE9, which is accepted. Empty text is valid.
bool validUtf8WithoutControls(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // Tabs and line breaks count as controls too, so text containing them is logged by
            // length only.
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
        // Must come before the loop below, which would otherwise read past the end on a sequence
        // cut short.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (cc & 0x3F);
        }
        // Indexed by sequence length, this rejects overlong forms: C0 AF decodes to 0x2F, below
        // the 0x80 a two-byte sequence must reach.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::optional<std::string> ReadIfPresent(const std::string& path) {
    return wrapped([&] { return engine::readFileIfPresent(path); });
}

void WriteAtomically(const std::string& path, std::string_view bytes) {
    wrapped([&] { engine::writeFileAtomically(path, bytes); });
}

void Remove(const std::string& path) {
    wrapped([&] { engine::removeFileIfPresent(path); });
}

std::string KeepAside(const std::string& path, std::string_view bytes) {
    return wrapped([&] { return engine::keepCopyAside(path, bytes, "unreadable"); });
}

void MarkUnsecured(const std::string& path) {
    // emplace leaves an existing entry alone, so marking a path again does not reset its told flag
    // and repeat the log line.
    unsecured().emplace(path, false);
}

void ForgetUnsecured(const std::string& path) {
    unsecured().erase(path);
}

bool MayReplace(const std::string& path) {
    auto it = unsecured().find(path);
    if (it == unsecured().end())
        return true;
    try {
        // When the file is gone there is nothing to lose, so control falls through to clearing the
        // mark.
        if (std::optional<std::string> bytes = ReadIfPresent(path))
            engine::Log::warning("The save file '" + path +
                                 "' that could not be used is now kept as '" +
                                 KeepAside(path, *bytes) + "'");
    } catch (const SaveFileError& e) {
        if (!it->second)
            engine::Log::error("Nothing will be saved to '" + path +
                               "' while it can be neither read " + "nor kept aside (" + e.what() +
                               "); the game goes on with the record in memory");
        it->second = true;
        return false;
    }
    // The iterator is still valid here, as neither ReadIfPresent nor KeepAside touches the table.
    unsecured().erase(it);
    return true;
}

void LogDecipheredText(std::string_view text) {
    if (!engine::Application::isDevelopmentBuild())
        return;
    if (validUtf8WithoutControls(text))
        engine::Log::debug(text);
    else
        engine::Log::debug("(deciphered save text of " + std::to_string(text.size()) +
                           " bytes is not printable text)");
}

// Leaves the table alone; the caller marks or clears the path according to the result.
bool ReportUnreadable(const std::string& path, std::string_view bytes, std::string_view reason) {
    std::string line = "The save file '" + path + "' cannot be read (" + std::string(reason) + ")";
    try {
        const std::string copy = KeepAside(path, bytes);
        engine::Log::warning(line + "; it is kept as '" + copy + "'");
        return true;
    } catch (const SaveFileError& e) {
        engine::Log::error(line + ", and no copy of it could be kept: " + e.what());
        return false;
    }
}

} // namespace Games::Data::SaveFile
