#include "engine/core/settings.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"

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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return; // no file yet: empty
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        Log::warning("settings: " + path + " is not a settings file; starting with no settings");
        return;
    }
    std::map<std::string, int> values;
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty())
            continue;
        const auto tab = line.rfind('\t');
        if (tab == std::string::npos || tab == 0) {
            Log::warning("settings: " + path + " line " + std::to_string(lineNumber) +
                         " is damaged; starting with no settings");
            return;
        }
        const std::string value = line.substr(tab + 1);
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) {
            Log::warning("settings: " + path + " line " + std::to_string(lineNumber) +
                         " holds no whole number; starting with no settings");
            return;
        }
        values[line.substr(0, tab)] = static_cast<int>(v);
    }
    g_values = std::move(values);
}

bool Settings::save() {
    if (g_path.empty())
        g_path = defaultPath();
    const std::string temp = g_path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            Log::error("settings: cannot write " + temp);
            return false;
        }
        out << kHeader << '\n';
        for (const auto& [key, value] : g_values)
            out << key << '\t' << value << '\n';
        out.flush();
        if (!out) {
            Log::error("settings: writing " + temp + " failed");
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, g_path, ec);
    if (ec) {
        Log::error("settings: cannot replace " + g_path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    PersistentStorage::written();
    return true;
}

} // namespace engine
