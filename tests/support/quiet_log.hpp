#pragma once
// A log capture that also keeps the captured lines off stderr, for tests that provoke
// warnings and errors on purpose without a TestRuntime.
#include "engine/core/log.hpp"

namespace testing_support {

struct QuietLog : engine::Log::Capture {
    QuietLog() { engine::Log::setEcho(false); }
    ~QuietLog() { engine::Log::setEcho(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

} // namespace testing_support

using testing_support::QuietLog;
