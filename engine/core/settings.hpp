#pragma once
// The settings store: integer values under text keys, kept in a small file in the persistent
// data folder. Written at quit and on request when it differs from what the store holds, always
// by atomic replacement (file_io.hpp).
//
// Bad files lose nothing: a damaged file is logged, every good line in it is used, and its
// bytes are kept aside (settings.txt.damaged-N) before anything is written over it. A file
// that cannot be read at all, or whose copy cannot be kept, is never written over: save()
// says once why it saves nothing and tries again to keep the file aside at every call.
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
    /// Writes the file now, unless it already holds exactly these settings. False (logged)
    /// when it could not, or must not (see above).
    [[nodiscard]] static bool save();

    /// Forgets what is in memory and reads the file at path (missing: empty; damaged: the
    /// good lines, see above).
    static void load(const std::string& path);
    /// The file in the persistent data folder.
    static std::string defaultPath();
    static const std::string& path();
};

} // namespace engine
