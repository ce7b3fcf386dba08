#pragma once
// The settings store: integer values under text keys, kept in a small file in the persistent
// data folder. Written at quit and on request; a damaged file is logged and read as empty.
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    static int getInt(const std::string& key, int fallback = 0);
    static void setInt(const std::string& key, int value);
    static bool hasKey(const std::string& key);
    static void deleteKey(const std::string& key);
    static void deleteAll();
    /// Writes the file now (atomically: a temporary file renamed over the old one).
    [[nodiscard]] static bool save();

    /// Forgets what is in memory and reads the file at path (missing: empty).
    static void load(const std::string& path);
    /// The file in the persistent data folder.
    static std::string defaultPath();
    static const std::string& path();
};

} // namespace engine
