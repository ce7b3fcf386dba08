#pragma once
// A runtime on the manual clock (0.02 s a frame) with the log captured and kept off stderr.
#include <memory>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace testing_support {

struct TestRuntime {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(0.02);
    engine::Log::Capture log;
    engine::Runtime runtime{clock};

    TestRuntime() { engine::Log::setEcho(false); }
    ~TestRuntime() { engine::Log::setEcho(true); }

    engine::Scene& scene() { return runtime.scene(); }
    void step(int frames = 1) { runtime.steps(frames); }
};

} // namespace testing_support
