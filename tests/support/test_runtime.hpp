#pragma once
// A runtime on the manual clock (0.02 s a frame) with the log captured and kept off stderr.
// While it lives the persistent data folder is a fresh temporary one (unless the test set one
// already), so nothing a test runs (a save file written on creation) lands in the working folder.
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "quiet_log.hpp"

namespace testing_support {

/// A temporary folder, removed with everything in it when this goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct TestRuntime {
    TempFolder persistent;
    std::string previousPersistent;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(0.02);
    QuietLog log;
    engine::Runtime runtime{clock};

    TestRuntime();
    ~TestRuntime();

    engine::Scene& scene() { return runtime.scene(); }
    void step(int frames = 1) { runtime.steps(frames); }
};

} // namespace testing_support
