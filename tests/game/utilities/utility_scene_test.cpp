// Utility::LoadSceneAsync: a task that completes when the scene is loaded (and active), telling
// the progress on the way; failures fault the task and never reach the caller.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/utilities/utility_scene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "engine/core/errors.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/scene_manager.hpp"
#include "game/utilities/utility.hpp"
#include "support/case_name.hpp"
#include "support/test_runtime.hpp"

namespace {

// Each test builds one of these. It writes three scene files to a temporary folder and makes them
// the build list, so index 0 is Start.json, the scene that is current at first, 1 is Field.json,
// the one that loads, and 2 is Broken.json.
struct Loading {
    testing_support::TestRuntime rt;
    testing_support::TempFolder files;
    // Read before the constructor body replaces the list. The list is shared by the whole process,
    // so the destructor puts this copy back for the tests that follow.
    std::vector<std::string> previousBuild = engine::SceneManager::buildList();

    Loading() {
        // The array stays open here: the loop adds 40 more objects, making 41, and the write of
        // Field.json closes it. Only that file holds an "Arrived", which is how arrived() tells
        // the scenes apart.
        std::string big = R"({ "objects": [ { "name": "Arrived" })";
        for (int i = 0; i < 40; ++i)
            big += R"(, { "name": "Object)" + std::to_string(i) + R"(" })";
        write("Start.json", R"({ "objects": [ { "name": "Waiting" } ] })");
        write("Field.json", big + "] }");
        // Cut off inside the array. The file exists and is in the build list, so the failure shows
        // when its text is parsed, not when the scene is looked up.
        write("Broken.json", "{ \"objects\": [ ");
        engine::SceneManager::setBuildList({files.path() + "/Start.json",
                                            files.path() + "/Field.json",
                                            files.path() + "/Broken.json"});
        engine::SceneManager::install(rt.runtime);
        rt.runtime.setScene(engine::loadScene(files.path() + "/Start.json"));
    }
    // The body runs before the members are destroyed, so the runtime still exists when the scene
    // manager is taken off it.
    ~Loading() {
        engine::SceneManager::uninstall(rt.runtime);
        engine::SceneManager::setBuildList(previousBuild);
    }
    void write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load opens it.
        std::ofstream(files.path() + "/" + name) << text;
    }
    bool arrived() { return rt.scene().find("Arrived") != nullptr; }
    /// Steps until the task completes (at most frames).
    void finish(const SceneLoadTask& task, int frames = 100) {
        // Running out of frames is not reported here, so callers assert the state of the task
        // afterwards. A task that is already complete gets no step at all.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i)
            rt.step();
    }
};

struct Start {
    const char* what;
    // Both ways lead to the same file: "Field" by name, or build index 1.
    bool byName;
    bool withCallback;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Start& s, std::ostream* os) {
    *os << s.what;
}

class LoadSceneAsyncLoads : public ::testing::TestWithParam<Start> {};

TEST_P(LoadSceneAsyncLoads, CompletesOnceTheSceneIsInAfterTellingTheProgress) {
    const Start& s = GetParam();
    Loading l;
    std::vector<float> progress;
    UtilityScene::OnLoadSceneProgress tell;
    if (s.withCallback)
        tell = [&](float p) { progress.push_back(p); };
    const SceneLoadTask task =
        s.byName ? Utility::LoadSceneAsync("Field", tell) : Utility::LoadSceneAsync(1, tell);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(progress.size(), s.withCallback ? 1u : 0u) << "told once inside the call";
    // Asking for the result before completion is a misuse and throws, even though the load itself
    // goes well.
    EXPECT_THROW(task.GetResult(), std::logic_error);

    l.finish(task);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_NO_THROW(task.GetResult());
    l.rt.step(); // the scene change made at the end of the frame
    EXPECT_TRUE(l.arrived());
    if (s.withCallback) {
        // One call inside LoadSceneAsync plus at least three from later frames. It is an ASSERT
        // because back() below needs an element.
        ASSERT_GE(progress.size(), 4u) << "progress is told every frame while loading";
        for (std::size_t i = 1; i < progress.size(); ++i)
            EXPECT_GE(progress[i], progress[i - 1]);
        EXPECT_LT(progress.back(), 1.0f) << "not told again once done";
    }
    // The count must hold for three more frames; in the row without a callback it stays 0.
    const std::size_t told = progress.size();
    l.rt.step(3);
    EXPECT_EQ(progress.size(), told);
}

INSTANTIATE_TEST_SUITE_P(Rows, LoadSceneAsyncLoads,
                         ::testing::Values(Start{"by index", false, true},
                                           Start{"by name", true, true},
                                           Start{"without a callback", false, false}),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return testing_support::caseName(info.param.what);
                         });

// A row with an index of 0 or more calls the overload by index and ignores its name.
struct Fault {
    const char* what;
    int index;           // -1: by name
    const char* name;    // when by name
    const char* message; // part of the fault's message
    bool atOnce;         // faulted inside the call
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.what;
}

class LoadSceneAsyncFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(LoadSceneAsyncFaults, FaultTheTaskInsteadOfThrowing) {
    const Fault& f = GetParam();
    Loading l;
    engine::Log::Capture log;
    // A placeholder, as the real task is assigned inside the macro. If that call throws, the test
    // ends before the placeholder is read.
    SceneLoadTask task = SceneLoadTask::Faulted(nullptr);
    ASSERT_NO_THROW(task = f.index >= 0 ? Utility::LoadSceneAsync(f.index, nullptr)
                                        : Utility::LoadSceneAsync(f.name, nullptr));
    // A bad index or name is known before any frame runs, while Broken.json faults only once
    // frames are stepped.
    EXPECT_EQ(task.IsCompleted(), f.atOnce);
    l.finish(task);
    ASSERT_TRUE(task.IsFaulted()) << f.what;
    // Caught by hand because the message is checked as well as the type.
    try {
        task.GetResult();
        ADD_FAILURE() << "no fault rethrown";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
    }
    // Scene changes are made at the end of a frame, so one more frame would reveal a change
    // wrongly requested by the failed load.
    l.rt.step();
    EXPECT_NE(l.rt.scene().find("Waiting"), nullptr) << "the current scene stays";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LoadSceneAsyncFaults,
    ::testing::Values(Fault{"an index outside the build", 7, "", "build index 7", true},
                      Fault{"a name not in the build", -1, "Nowhere", "Nowhere", true},
                      Fault{"a file that is not JSON", 2, "", "Broken.json", false}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        return testing_support::caseName(info.param.what);
    });

struct Waiter : engine::Component {};

// The routine keeps its own copy of the task but only a reference to the flag, which must outlive
// it. When the task faults, the await throws and the flag stays false.
engine::Routine awaitTask(SceneLoadTask task, bool& resumed) {
    co_await task.Wait();
    resumed = true;
}

TEST(LoadSceneAsync, AFrameRoutineResumesInTheFrameTheTaskCompletes) {
    Loading l;
    auto& waiter = l.rt.scene().createObject("Holder").addComponent<Waiter>();
    bool resumed = false;
    const SceneLoadTask task = Utility::LoadSceneAsync(1, nullptr);
    waiter.startRoutine(awaitTask(task, resumed));
    // No frame is stepped after the one that completes the task, so the check below the loop
    // passes only if the routine resumed in that same frame.
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) {
        EXPECT_FALSE(resumed);
        l.rt.step();
    }
    EXPECT_TRUE(resumed) << "before the old scene, and the routine with it, goes";
}

TEST(LoadSceneAsync, AFaultReachesTheRoutineThatAwaitsIt) {
    Loading l;
    auto& waiter = l.rt.scene().createObject("Holder").addComponent<Waiter>();
    bool resumed = false;
    engine::Log::Capture log;
    waiter.startRoutine(awaitTask(Utility::LoadSceneAsync(2, nullptr), resumed));
    l.rt.step(5);
    EXPECT_FALSE(resumed);
    // The exception leaves the routine and is logged under the name of the object that runs it.
    EXPECT_GE(log.count(engine::LogLevel::Error, "Holder"), 1) << log.text();
}

} // namespace
