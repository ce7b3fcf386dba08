#pragma once
// The engine host for tests: what TestRuntime gives (a fresh temporary data folder, the log
// captured and kept off stderr, the manual clock at 0.02 s a frame), with the whole engine
// around the runtime: the null drawing back-end unless asked otherwise, the event system, the
// null audio device and the scene loader. Tests that need any of those start from here.
#include <string>

#include "engine/core/log.hpp"
#include "engine/host/host.hpp"
#include "support/test_runtime.hpp"

namespace testing_support {

struct TestHost {
    TempFolder persistent;
    std::string previousPersistent;
    engine::Log::Capture log;
    engine::Host host;
    engine::Runtime& runtime;

    explicit TestHost(engine::HostOptions options = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    engine::Scene& scene() { return runtime.scene(); }
    void step(int frames = 1) { host.frames(frames); }
};

} // namespace testing_support
