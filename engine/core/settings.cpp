#include "engine/core/settings.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {
// File format: a first line "pennantia-settings 1", then one "key<TAB>value" line per key.
// Keys may hold any character but tab and line breaks (setInt refuses those).
constexpr const char* kHeader = "pennantia-settings 1";

std::map<std::string, int> g_values;
std::string g_path;

bool validKey(const std::string& key) {
    return !key.empty() && key.find_first_of("\t\r\n") == std::string::npos;
}

// A file that could be neither read nor kept aside. Its bytes may be the player's only copy,
// so save() does not write over them until they are secured.
struct Unsecured {
    bool told = false; // the "nothing will be saved" line was written
};
std::optional<Unsecured> g_unsecured;

constexpr std::size_t kMostDamagedLinesNamed = 3;

// The key and value of one "key<TAB>value" line, or none and the reason in damage.
std::optional<std::pair<std::string, int>> parseLine(const std::string& line, std::string& damage) {
    const auto tab = line.rfind('\t');
    if (tab == std::string::npos || tab == 0) {
        damage = tab == 0 ? "no key" : "no tab between key and value";
        return std::nullopt;
    }
    const std::string value = line.substr(tab + 1);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
        damage = "no whole number";
        return std::nullopt;
    }
    return std::make_pair(line.substr(0, tab), static_cast<int>(v));
}

// Keeps the bytes of a damaged file aside and logs what is wrong (what) and where the copy
// is. Without a copy the file is marked, so that save() does not write over it.
void keepAside(const std::string& path, const std::string& bytes, const std::string& what) {
    try {
        const std::string copy = keepCopyAside(path, bytes, "damaged");
        Log::warning("settings: " + what + "; the file is kept as '" + copy + "'");
    } catch (const FileError& e) {
        Log::error("settings: " + what + ", and no copy of it could be kept: " + e.what());
        g_unsecured = Unsecured{};
    }
}

// Before a file is written over: true when nothing needs securing or the file has now been
// read and kept aside; false (said once) when it still cannot be.
bool secureBeforeWriting() {
    if (!g_unsecured)
        return true;
    try {
        if (std::optional<std::string> bytes = readFileIfPresent(g_path)) {
            const std::string copy = keepCopyAside(g_path, *bytes, "damaged");
            Log::warning("settings: the file that could not be used is now kept as '" + copy + "'");
        }
        g_unsecured.reset();
        return true;
    } catch (const FileError& e) {
        if (!g_unsecured->told)
            Log::error("settings: nothing will be saved to " + g_path + " while it can be " +
                       "neither read nor kept aside (" + e.what() + ")");
        g_unsecured->told = true;
        return false;
    }
}
} // namespace

int Settings::getInt(const std::string& key, int fallback) {
    auto it = g_values.find(key);
    return it == g_values.end() ? fallback : it->second;
}

void Settings::setInt(const std::string& key, int value) {
    if (!validKey(key)) {
        Log::warning("settings: refused the key '" + key +
                     "' (empty, or holds a tab or line break)");
        return;
    }
    g_values[key] = value;
}

bool Settings::hasKey(const std::string& key) {
    return g_values.count(key) != 0;
}
void Settings::deleteKey(const std::string& key) {
    g_values.erase(key);
}
void Settings::deleteAll() {
    g_values.clear();
}

std::string Settings::defaultPath() {
    return Application::persistentDataPath() + "/settings.txt";
}
const std::string& Settings::path() {
    return g_path;
}

void Settings::load(const std::string& path) {
    g_values.clear();
    g_path = path;
    g_unsecured.reset();
    std::optional<std::string> bytes;
    try {
        bytes = readFileIfPresent(path);
    } catch (const FileError& e) {
        Log::error(std::string("settings: ") + e.what() +
                   "; starting with no settings and leaving the file as it is");
        g_unsecured = Unsecured{};
        return;
    }
    if (!bytes)
        return; // no file yet: empty

    if (bytes->empty()) {
        Log::warning("settings: " + path + " is empty; starting with no settings");
        return;
    }
    std::istringstream in(*bytes);
    std::string line;
    std::vector<std::string> damaged; // the first few, named in the log line
    std::size_t damagedLines = 0;
    const auto note = [&](int lineNumber, const std::string& damage) {
        ++damagedLines;
        if (damaged.size() < kMostDamagedLinesNamed)
            damaged.push_back("line " + std::to_string(lineNumber) + ": " + damage);
    };
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // written on another system: the line is still good
        if (lineNumber == 1) {
            if (line == kHeader)
                continue;
            note(1, "no settings header");
        }
        if (line.empty())
            continue;
        std::string damage;
        if (auto entry = parseLine(line, damage))
            g_values[entry->first] = entry->second;
        else if (lineNumber > 1)
            note(lineNumber, damage);
    }
    if (damagedLines == 0)
        return;
    std::string what = path + " is damaged (";
    for (std::size_t i = 0; i < damaged.size(); ++i)
        what += (i ? "; " : "") + damaged[i];
    if (damagedLines > damaged.size())
        what += "; " + std::to_string(damagedLines - damaged.size()) + " more damaged lines";
    what += "); the " + std::to_string(g_values.size()) + " good settings in it are used";
    keepAside(path, *bytes, what);
}

bool Settings::save() {
    if (g_path.empty())
        g_path = defaultPath();
    if (!secureBeforeWriting())
        return false;
    std::string text = std::string(kHeader) + '\n';
    for (const auto& [key, value] : g_values)
        text += key + '\t' + std::to_string(value) + '\n';
    // A file that already says exactly this is left alone: quitting or pausing without a
    // changed setting costs a read of a few bytes, not a replacement of the file.
    try {
        if (const std::optional<std::string> current = readFileIfPresent(g_path);
            current && *current == text)
            return true;
    } catch (const FileError&) {
        // Unreadable now: writing it below says why, or replaces it.
    }
    try {
        writeFileAtomically(g_path, text);
    } catch (const FileError& e) {
        Log::error(std::string("settings: ") + e.what());
        return false;
    }
    return true;
}

} // namespace engine
