#pragma once
// Components that trace their hooks, and a fixture that collects the trace, for the tests of
// the frame, the scene and the object tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "support/test_runtime.hpp"

namespace testing_support {

using namespace engine;

inline std::vector<std::string>* g_trace = nullptr;
inline void trace(const std::string& s) {
    if (g_trace)
        g_trace->push_back(s);
}

struct Recorder : Component {
    std::string tag;
    void awake() override { trace(tag + ".awake"); }
    void onEnable() override { trace(tag + ".onEnable"); }
    void start() override { trace(tag + ".start"); }
    void update() override { trace(tag + ".update"); }
    void onDisable() override { trace(tag + ".onDisable"); }
    void onDestroy() override { trace(tag + ".onDestroy"); }
    void onApplicationPause(bool p) override { trace(tag + (p ? ".pause" : ".resume")); }
    void onApplicationFocus(bool f) override { trace(tag + (f ? ".focus" : ".blur")); }
    void onApplicationQuit() override { trace(tag + ".quit"); }
};

/// A Recorder with its tag set before its first hook.
struct Tagged : Recorder {
    explicit Tagged(std::string t) { tag = std::move(t); }
};

/// A scene on a test runtime whose Recorders trace into log.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &log; }
    void TearDown() override { g_trace = nullptr; }
    Recorder& make(Object& o, std::string tag) {
        auto& r = o.addComponent<Recorder>();
        r.tag = std::move(tag);
        return r;
    }
    testing_support::TestRuntime rt;
    std::vector<std::string> log;
};

} // namespace testing_support
