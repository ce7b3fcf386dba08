/*
 * Keeps the program's folders, build flavour and quit flag in file-local variables behind static
 * accessors. quit() only raises a flag, which stays up until clearQuitRequest(), so stopping
 * depends on the caller's loop polling it.
 */
#include "engine/core/application.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/build_info.hpp"

namespace engine {
namespace {
std::string g_dataPath = "content";
std::string g_persistentPath = ".";
bool g_development = build::kDevelopment;
bool g_quit = false;
} // namespace

const std::string& Application::dataPath() {
    return g_dataPath;
}
const std::string& Application::persistentDataPath() {
    return g_persistentPath;
}
std::string Application::version() {
    return build::kVersion;
}
bool Application::isDevelopmentBuild() {
    return g_development;
}
void Application::setDevelopmentBuild(bool on) {
    g_development = on;
}

bool Application::setDataPath(std::string path) {
    g_dataPath = std::move(path);
    // The path is already stored even if this check fails. With an error_code a failed lookup
    // gives false instead of an exception.
    std::error_code ec;
    return std::filesystem::is_directory(g_dataPath, ec);
}

bool Application::setPersistentDataPath(std::string path) {
    // "save//" becomes "save", while "/" survives because one character is left alone.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    g_persistentPath = std::move(path);
    std::error_code ec;
    std::filesystem::create_directories(g_persistentPath, ec);
    return std::filesystem::is_directory(g_persistentPath, ec);
}

void Application::quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
void Application::clearQuitRequest() {
    g_quit = false;
}

} // namespace engine
