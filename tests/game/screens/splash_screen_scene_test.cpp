// The boot scene's loader on the shipped boot scene: real progress while the game scene loads,
// activation held while the bar fills over the delay, and a readable line when it cannot load.
#include "game/screens/splash_screen_scene.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "engine/core/errors.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/scene_manager.hpp"
#include "support/case_name.hpp"
#include "support/host/test_host.hpp"
#include "support/screens_world.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::UI::SplashScreenScene;

/// A game scene with enough objects to take several frames to load.
std::string bigScene(int objects) {
    // GameRoot comes first and unconditionally, so each later object can begin with a comma, and a
    // count of 0 still gives valid JSON. It is also the name inGame() searches for.
    std::string text = R"({ "objects": [ { "name": "GameRoot" })";
    for (int i = 0; i < objects; ++i)
        text += R"(, { "name": "Object)" + std::to_string(i) +
                R"(", "components": [ { "type": "CanvasGroup", "alpha": 0.5 } ] })";
    return text + "] }";
}

// One boot of the shipped scene with a chosen build list. The list is global to SceneManager, so
// it is saved here and put back by the destructor; otherwise later tests would run with a path
// into this test's temporary folder.
struct Boot {
    screens_test::ShippedContent content;
    testing_support::TestHost rt;
    testing_support::TempFolder files;
    // Member initialisers run before the constructor body, so this is the list as it was before
    // setBuildList() replaces it.
    std::vector<std::string> previousBuild = engine::SceneManager::buildList();

    /// gameScene: the text of the scene at build index 1, or none (only the boot scene).
    explicit Boot(const std::string* gameText, float fakeDelay = 3.0f,
                  const std::string& gameName = "game.json") {
        std::vector<std::string> build{"scenes/boot.json"};
        if (gameText) {
            build.push_back(files.path() + "/" + gameName);
            // A null text leaves the boot scene alone in the list. An empty text lists a path but
            // writes no file, which is the missing-file case. The temporary stream closes at the
            // end of the statement, so the file is complete before any load starts.
            if (!gameText->empty())
                std::ofstream(build.back()) << *gameText;
        }
        engine::SceneManager::setBuildList(build);
        rt.runtime.setScene(engine::loadScene("scenes/boot.json"));
        loader().fakeDelayDuration = fakeDelay; // before its first frame
    }
    ~Boot() { engine::SceneManager::setBuildList(previousBuild); }

    bool inGame() { return rt.scene().find("GameRoot") != nullptr; }
    // The lookups from here on dereference what they find, and bigScene() has no loader or bar.
    // Call them while the boot scene is still up, which is why the tests check inGame() before
    // bar().
    engine::Object& find(const std::string& path) { return *rt.scene().find(path); }
    SplashScreenScene& loader() { return *find("Loader").getComponent<SplashScreenScene>(); }
    float bar() {
        return find("BootCanvas/Content/Loader").getComponent<engine::Slider>()->value();
    }
    engine::Object& failedLine() { return find("BootCanvas/Content/LoadFailed"); }
};

TEST(BootLoader, ShowsRealProgressThenFillsTheBarOverTheDelayBeforeActivating) {
    const std::string game = bigScene(60);
    Boot boot(&game);
    std::vector<float> loading;
    int frame = 0;
    for (; frame < 400 && !boot.inGame(); ++frame) {
        boot.rt.step();
        if (boot.inGame())
            break;
        // Stopping before the push keeps the 0.9 reading out of the list, so every stored value
        // belongs to the loading phase. The bar is left standing at the first step of the delay.
        if (boot.bar() >= 0.9f)
            break;
        loading.push_back(boot.bar());
    }
    ASSERT_FALSE(boot.inGame());
    ASSERT_GE(loading.size(), 5u) << "the bar moves over several frames while loading";
    for (std::size_t i = 1; i < loading.size(); ++i)
        EXPECT_GE(loading[i], loading[i - 1]);
    EXPECT_GT(loading.back(), loading.front());
    EXPECT_FLOAT_EQ(boot.bar(), 0.9f) << "the first delay step shows the raw progress";

    // The delay: 0.9 + 0.1 x elapsed / 3 in game time, held back until the bar is full.
    int delayFrames = 0;
    while (boot.bar() < 1.0f && delayFrames < 400) {
        boot.rt.step();
        ++delayFrames;
        ASSERT_FALSE(boot.inGame());
        // 75 frames of 0.02 s are 1.5 s, half of the delay, so the bar should be at 0.9 + 0.05 =
        // 0.95.
        if (delayFrames == 75) {
            EXPECT_NEAR(boot.bar(), 0.9f + 0.1f * 1.5f / 3.0f, 0.001f);
        }
    }
    // 3 s are 150 frames. The tolerance of 0.021 accepts 149 to 151 frames, one frame of rounding
    // either way, and rejects 148 or 152.
    EXPECT_NEAR(delayFrames * 0.02f, 3.0f, 0.021f);
    EXPECT_EQ(boot.bar(), 1.0f) << "a value above 1 is shown as exactly 1";
    boot.rt.step();
    EXPECT_FALSE(boot.inGame()) << "activation is allowed in the step after the bar is full";
    boot.rt.step(2);
    EXPECT_TRUE(boot.inGame());
}

TEST(BootLoader, WithNoDelayActivatesAsSoonAsTheSceneIsLoaded) {
    const std::string game = bigScene(8);
    Boot boot(&game, 0.0f);
    float highest = 0;
    for (int i = 0; i < 100 && !boot.inGame(); ++i) {
        boot.rt.step();
        // The step may have switched scenes, and then there is no bar left to read.
        if (!boot.inGame())
            highest = std::max(highest, boot.bar());
    }
    EXPECT_TRUE(boot.inGame());
    EXPECT_LE(highest, 0.9f) << "the bar is never filled beyond the raw progress";
}

// One way the game scene can fail to load. The inBuild flag decides whether build index 1 exists
// at all, and logged is a fragment that an error line in the log must contain.
struct Failure {
    const char* what;
    bool inBuild;
    std::string text; // empty: no file at all
    const char* logged;
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.what;
}

class BootLoaderFailures : public ::testing::TestWithParam<Failure> {};

TEST_P(BootLoaderFailures, ShowOneReadableLineInsteadOfWaitingForEver) {
    const Failure& f = GetParam();
    // Capturing starts before Boot is built, so errors logged while the boot scene loads are
    // counted as well.
    engine::Log::Capture log;
    Boot boot(f.inBuild ? &f.text : nullptr);
    EXPECT_FALSE(boot.failedLine().activeSelf());
    boot.rt.step(20);

    ASSERT_TRUE(boot.failedLine().activeSelf()) << f.what;
    const std::string line = boot.failedLine().getComponent<engine::Text>()->text;
    // With no entry at index 1 there is no file path to show, so the expected line carries this
    // wording in its place.
    const std::string path =
        f.inBuild ? engine::SceneManager::buildList().at(1) : "the scene at build index 1";
    EXPECT_EQ(line, SplashScreenScene::LoadFailedLine(path));
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_GE(log.count(engine::LogLevel::Error, f.logged), 1) << log.text();
    if (f.inBuild) {
        EXPECT_GE(log.count(engine::LogLevel::Error, path), 1) << "the log names the file";
    }
    // Below 0.9 the delay phase was never entered: a failed load must not fill the bar.
    EXPECT_LT(boot.bar(), 0.9f);
    EXPECT_FALSE(boot.inGame());
}

// In the broken text, column 24 is the colon after "name", column 25 a space and column 26 the
// closing brace, found where a value has to start. Changing the text before that brace moves the
// expected column.
INSTANTIATE_TEST_SUITE_P(
    Rows, BootLoaderFailures,
    ::testing::Values(Failure{"a missing file", true, "", "cannot open"},
                      // The log says where the text stops making sense.
                      Failure{"a broken file", true, "{ \"objects\": [ { \"name\": }\n",
                              "line 1, column 26"},
                      Failure{"no scene in the build", false, "", "build at index 1"}),
    [](const ::testing::TestParamInfo<Failure>& info) {
        return testing_support::caseName(info.param.what);
    });

} // namespace
