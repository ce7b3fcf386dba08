// Background scene loading: progress, held activation, the switch, a bad build index, and the
// preload hook that runs before a loaded scene goes live.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/application.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/data/type_registry.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

// The scene loader creates these components, so the test holds no reference to one. Static
// counters let it count across instances; they outlive a test, which is why SetUp sets them back
// to zero.
struct Woken : Component {
    static inline int awakes = 0;
    static inline int preloads = 0;
    // Stays 0 only if no Woken was awake at any preload. With two objects, waking the first before
    // preloading the second would add 1.
    static inline int awakesBeforePreload = 0; // awakes seen by any preload
    void preload() override {
        ++preloads;
        awakesBeforePreload += awakes;
    }
    void awake() override { ++awakes; }
};

// Throws from the hook, so a test can look for this message in the log next to the type and object
// names.
struct FailsToPreload : Component {
    void preload() override { throw std::runtime_error("no pictures today"); }
};

class SceneManagerTest : public ::testing::Test {
protected:
    // The data path, the types and the build list must be in place before a test asks for a load,
    // because scenes are found by list entry and components by registered name.
    void SetUp() override {
        // Tests run in parallel processes: each gets its own folder.
        dir = std::filesystem::temp_directory_path() /
              ("pennantia-scenes-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        oldData = Application::dataPath();
        Application::setDataPath(dir.string());
        TypeRegistry::registerComponent<Woken>("Woken");
        TypeRegistry::registerComponent<FailsToPreload>("FailsToPreload");
        std::ofstream f(dir / "scenes/Game.json");
        f << R"({"objects": [)";
        // Thirty objects give the load enough work to spread over frames. The comma goes before
        // each entry but the first, so i = 0 writes {"name": "O0", ...} and i = 1 writes ,{"name":
        // "O1", ...}.
        for (int i = 0; i < 30; ++i)
            f << (i ? "," : "") << R"({"name": "O)" << i
              << R"(", "components": [{"type": "Woken"}]})";
        f << "]}";
        // Closing flushes the text to disk before a load reads it.
        f.close();
        // Index 0 is listed but has no file yet: one test writes Boot.json itself, another relies
        // on its absence.
        SceneManager::setBuildList({"scenes/Boot.json", "scenes/Game.json"});
        SceneManager::install(rt.runtime);
        Woken::awakes = 0;
        Woken::preloads = 0;
        Woken::awakesBeforePreload = 0;
    }
    // Runs before the fixture's members are destroyed, so the runtime still exists for uninstall.
    // The data path is process-wide and has to be put back.
    void TearDown() override {
        SceneManager::uninstall(rt.runtime);
        Application::setDataPath(oldData);
        std::filesystem::remove_all(dir);
    }
    testing_support::TestRuntime rt;
    std::filesystem::path dir;
    std::string oldData;
};

TEST_F(SceneManagerTest, LoadsOverSeveralFramesHoldsAtNinetyPercentThenSwitches) {
    auto op = SceneManager::loadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before the first step, so the switch cannot happen ahead of the checks.
    op->allowSceneActivation = false;
    float last = 0;
    int frames = 0;
    // The frame limit ends the loop if the load stops making progress.
    while (op->progress() < 0.9f && frames < 100) {
        rt.step();
        ++frames;
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_GT(frames, 2) << "the load is spread over frames";
    EXPECT_LT(frames, 100);
    rt.step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt.scene().name(), "Empty");
    EXPECT_EQ(Woken::awakes, 0) << "nothing wakes before activation";
    EXPECT_EQ(Woken::preloads, 30) << "every component is preloaded while the load is held";
    // Once released, a single frame is enough to switch scenes and wake the objects.
    op->allowSceneActivation = true;
    rt.step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.scene().name(), "Game");
    EXPECT_EQ(Woken::awakes, 30);
    EXPECT_EQ(Woken::preloads, 30) << "once each";
}

TEST_F(SceneManagerTest, PreloadRunsBeforeTheSceneGoesLiveAndAFailureIsLoggedNotFatal) {
    {
        std::ofstream f(dir / "scenes/Boot.json");
        f << R"({"objects": [{"name": "Broken", "components": [{"type": "FailsToPreload"}]},
                             {"name": "Fine", "components": [{"type": "Woken"}]}]})";
    }
    SceneManager::loadScene(0); // the synchronous load preloads too
    rt.step();
    EXPECT_EQ(rt.scene().name(), "Boot");
    EXPECT_EQ(Woken::preloads, 1);
    EXPECT_EQ(Woken::awakes, 1);
    EXPECT_EQ(Woken::awakesBeforePreload, 0);
    EXPECT_TRUE(rt.log.contains("FailsToPreload.preload on 'Broken' failed: no pictures today"))
        << rt.log.text();
    EXPECT_NE(rt.scene().find("Broken"), nullptr) << "the failing object is still loaded";
}

TEST_F(SceneManagerTest, BadIndexGivesNoOperationAndAMissingFileIsReported) {
    EXPECT_EQ(SceneManager::loadSceneAsync(7), nullptr);
    EXPECT_EQ(SceneManager::loadSceneAsync("Nope"), nullptr);
    auto op = SceneManager::loadSceneAsync("Boot"); // in the list, but no file
    ASSERT_TRUE(op);
    // A missing file ends the operation too: it counts as done and carries an error text.
    rt.step(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->error().empty());
    EXPECT_TRUE(rt.log.contains("scenes/Boot.json"));
    EXPECT_EQ(rt.scene().name(), "Empty") << "the running scene stays";
}

} // namespace
