// The engine host: one wiring of the engine for the program, tests and benchmarks.
#include "engine/host/host.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/component.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/render/null_backend.hpp"
#include "support/host/test_host.hpp"

namespace {
using namespace engine;

// Shared starting options: no real display and a 540 by 960 picture. Tests that need more change
// the returned copy.
HostOptions nullHost() {
    HostOptions o;
    o.display = Display::Null;
    o.size = {540, 960};
    return o;
}

class Counter : public Component {
public:
    int updates = 0;
    void update() override { ++updates; }
};

TEST(Host, RunsFramesOnTheManualClockAndDrawsThroughItsBackEnd) {
    testing_support::TestHost t(nullHost());
    ASSERT_NE(t.host.manualClock(), nullptr);
    EXPECT_EQ(t.host.offscreen(), nullptr);
    ASSERT_NE(t.host.nullBackend(), nullptr);
    auto& counter = t.scene().createObject("Counter").addComponent<Counter>();
    const double before = Time::time();
    t.host.frames(5);
    EXPECT_EQ(counter.updates, 5);
    // Each manual frame advances time by 0.02 seconds, so five frames give 0.1.
    EXPECT_NEAR(Time::time() - before, 5 * 0.02, 1e-6);
    EXPECT_EQ(t.host.render().framesRendered(), 5);
}

TEST(Host, RunStopsAtTheFrameBudgetAtAQuitRequestOrWhenToldTo) {
    testing_support::TestHost t(nullHost());
    // The quit request is static state; one left over from earlier would cut the first run short.
    Application::clearQuitRequest();
    EXPECT_EQ(t.host.run(7), 7);
    int asked = 0;
    // A budget of 0 sets no frame limit here. The callback is asked before each frame: it says yes
    // at 1, 2 and 3 and no at 4, so three frames run.
    EXPECT_EQ(t.host.run(0, [&] { return ++asked <= 3; }), 3);
    struct Quitter : Component {
        void update() override { Application::quit(); }
    };
    t.scene().createObject("Quitter").addComponent<Quitter>();
    EXPECT_EQ(t.host.run(100), 1) << "the frame that asks to quit is the last";
    Application::clearQuitRequest();
}

TEST(Host, WritesTheSettingsAtPauseFocusLossAndShutdownOnlyWhenAsked) {
    // One row per event: whether saving was asked for, what is posted to the runtime, and whether
    // the file must exist afterwards. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* name;
        bool saveSettings;
        void (*event)(Runtime&);
        bool written;
    };
    // clang-format off
    const Case cases[] = {
        {.name = "pause",      .saveSettings = true,  .event = [](Runtime& r) { r.postPause(true); },   .written = true},
        {.name = "resume",     .saveSettings = true,  .event = [](Runtime& r) { r.postPause(false); },  .written = false},
        {.name = "focus loss", .saveSettings = true,  .event = [](Runtime& r) { r.postFocus(false); },  .written = true},
        {.name = "focus gain", .saveSettings = true,  .event = [](Runtime& r) { r.postFocus(true); },   .written = false},
        {.name = "not asked",  .saveSettings = false, .event = [](Runtime& r) { r.postPause(true); },   .written = false},
    };
    // clang-format on
    for (const Case& c : cases) {
        HostOptions o = nullHost();
        o.saveSettings = c.saveSettings;
        // A new host for each row, with its own persistent folder, so a file written by one row
        // cannot satisfy the next.
        testing_support::TestHost t(o);
        const std::string file = t.persistent.path() + "/settings.txt";
        Settings::load(file);
        // Gives the settings a value to write.
        Settings::setInt("Music", 0);
        c.event(t.runtime);
        // The event is only posted above; a frame runs before the file is looked for.
        t.step();
        EXPECT_EQ(std::filesystem::exists(file), c.written) << c.name;
        // Settings are static as well, so the value would otherwise carry over into the next row.
        Settings::deleteAll();
    }
    // The options are built in place by a lambda that is called at once, as the host takes them in
    // its constructor.
    testing_support::TestHost t([] {
        HostOptions o = nullHost();
        o.saveSettings = true;
        return o;
    }());
    const std::string file = t.persistent.path() + "/settings.txt";
    Settings::load(file);
    Settings::setInt("SFX", 1);
    // No event and no frame come before this, so the file can only come from the shutdown.
    t.host.shutdown();
    EXPECT_TRUE(std::filesystem::exists(file)) << "shutdown writes the settings";
    Settings::deleteAll();
}

TEST(Host, LoadsScenesThroughTheBuildList) {
    testing_support::TestHost t(nullHost());
    const std::string dir = t.persistent.path();
    const std::string previousData = Application::dataPath();
    Application::setDataPath(dir);
    std::filesystem::create_directories(dir + "/scenes");
    {
        // Written and closed in its own block, before the load is asked for.
        std::FILE* f = std::fopen((dir + "/scenes/first.json").c_str(), "w");
        std::fputs(R"({"objects": [{"name": "Hello"}]})", f);
        std::fclose(f);
    }
    SceneManager::setBuildList({"scenes/first.json"});
    auto op = SceneManager::loadSceneAsync(0);
    ASSERT_TRUE(op);
    // Waits at most 50 frames. If the load is not done by then, the check below fails and prints
    // the operation's error.
    for (int i = 0; i < 50 && !op->isDone(); ++i)
        t.step();
    t.step();
    EXPECT_TRUE(op->isDone()) << op->error();
    EXPECT_NE(t.scene().find("Hello"), nullptr);
    // Build list and data path are static and would reach later tests.
    SceneManager::setBuildList({});
    Application::setDataPath(previousData);
}

} // namespace
