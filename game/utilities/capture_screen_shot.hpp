#pragma once
// CaptureScreenShot1: a development aid. The C key saves a numbered screenshot of the frame
// to the application's data folder + "/Screen/Sceen_" + number + ".jpeg" (JPEG; the folder is
// made when missing) and logs "CaptureSnap: " + that path. The number of the last screenshot
// survives restarts in the settings key "CaptureSnap".
//
// The counter is read when the component is created and written back (the settings saved to
// disk at once) only when the component is disabled, which includes its destruction and the
// end of its scene; if the program ends without that, the numbers taken since the last write
// are used again after the next start. A capture that fails (a folder that cannot be made or
// written) is logged by the engine; the counter still advances and the path is still logged.
#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

class CaptureScreenShot1 : public engine::Component {
public:
    /// The settings key of the counter.
    static constexpr const char* kSettingsKey = "CaptureSnap";

    /// The file of screenshot number n: dataPath + "/Screen/Sceen_" + n + ".jpeg".
    static std::string PathFor(std::int32_t n);

    void awake() override;
    void update() override;
    void onDisable() override;

private:
    // Not saved with the scene: the number of the last screenshot taken.
    std::int32_t i = 0;
};
