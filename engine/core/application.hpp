#pragma once
// Facts about the running program that game code may ask: folders, version, build flavour.
#include <string>

namespace engine {

class Application {
public:
    /// The read-only content folder (scenes, templates, sprites, sounds).
    static const std::string& dataPath();
    /// The per-user folder for the save file, settings and log.
    static const std::string& persistentDataPath();
    /// The version text of this build.
    static std::string version();
    /// True in development builds (extra logging, debug components).
    static bool isDevelopmentBuild();
    static void setDevelopmentBuild(bool on);

    /// Sets the folders; creates the persistent one when missing. False if it cannot be made.
    static bool setDataPath(std::string path);
    [[nodiscard]] static bool setPersistentDataPath(std::string path);

    /// Asks the program to stop after this frame.
    static void quit();
    static bool quitRequested();
    static void clearQuitRequest();
};

} // namespace engine
