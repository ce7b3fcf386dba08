/*
 * Saves a numbered screenshot on a key press and keeps the count in the settings. awake loads the
 * last number, update advances it before building the path, and onDisable stores it, so a stored 7
 * makes the next file number 8.
 */
#include "game/utilities/capture_screen_shot.hpp"

#include <filesystem>
#include <system_error>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/settings.hpp"
#include "engine/render/screen.hpp"

std::string CaptureScreenShot1::PathFor(std::int32_t n) {
    return engine::Application::dataPath() + "/Screen/Sceen_" + std::to_string(n) + ".jpeg";
}

void CaptureScreenShot1::awake() {
    // Without a stored value the counter stays 0 and the first file gets number 1.
    if (engine::Settings::hasKey(kSettingsKey))
        i = engine::Settings::getInt(kSettingsKey);
}

void CaptureScreenShot1::update() {
    if (!runtime()->input().getKeyDown(engine::Key::C))
        return;
    // The counter wraps instead of overflowing (a stored value can be anything).
    i = i == INT32_MAX ? 1 : i + 1;
    const std::string path = PathFor(i);

    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The error-code overloads report a file system failure here instead of throwing, so a folder
    // that can't be made leads to a warning and the capture is still requested.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            engine::Log::warning("CaptureSnap: cannot make the folder " + folder.string() + ": " +
                                 ec.message());
    }
    engine::Screen::captureScreenshot(path);
    engine::Log::info("CaptureSnap: " + path);
}

void CaptureScreenShot1::onDisable() {
    // setInt has to come before save, or the old number would be written.
    engine::Settings::setInt(kSettingsKey, i);
    if (!engine::Settings::save())
        engine::Log::warning("CaptureSnap: the next number was not written; numbers taken since "
                             "the last write may be used again");
}
