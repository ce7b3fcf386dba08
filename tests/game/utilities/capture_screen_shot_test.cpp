// The screenshot key: numbered files under the data folder, the counter kept in the settings
// across restarts, and the folder made when missing.
#include "engine/core/object.hpp"
#include "game/utilities/capture_screen_shot.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/application.hpp"
#include "engine/core/input.hpp"
#include "engine/core/settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::TestRuntime;

/// A data folder and a settings file of the test's own, put back afterwards.
class CaptureScreenShotTest : public testing::Test {
protected:
    // Tests run in parallel processes: each gets its own folder.
    CaptureScreenShotTest()
        : root_(fs::temp_directory_path() /
                ("pennantia-capture-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())),
          oldDataPath_(engine::Application::dataPath()), oldSettings_(engine::Settings::path()) {
        // A process id can be reused, so a folder left by an earlier run that was cut short may
        // still be here. It is emptied first, since the tests count files. The old paths were
        // already saved in the initialiser list.
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        engine::Application::setDataPath((root_ / "data").string());
        engine::Settings::load(SettingsPath());
    }
    ~CaptureScreenShotTest() override {
        // The data path and the settings are process-wide, so both are put back before the folder
        // goes away; otherwise later code would point into a deleted directory.
        engine::Application::setDataPath(oldDataPath_);
        engine::Settings::load(oldSettings_);
        // Passing an error code selects the overload that reports failure instead of throwing,
        // which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    std::string SettingsPath() const { return (root_ / "settings.txt").string(); }
    // The folder and file name must match what the component writes letter for letter, "Sceen_"
    // included. For 5 this gives data/Screen/Sceen_5.jpeg under the test's root.
    std::string Shot(int n) const {
        return (root_ / "data" / "Screen" / ("Sceen_" + std::to_string(n) + ".jpeg")).string();
    }
    static bool IsJpeg(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A JPEG file starts with the bytes FF D8. A missing file or one shorter than two bytes
        // leaves the stream in a failed state, so the function returns false without an extra
        // check.
        unsigned char magic[2] = {};
        in.read(reinterpret_cast<char*>(magic), 2);
        return in && magic[0] == 0xFF && magic[1] == 0xD8;
    }
    /// One frame with the C key going down, and one with it going up.
    static void PressC(TestRuntime& t) {
        t.runtime.input().queueKeyDown(engine::Key::C);
        t.step();
        t.runtime.input().queueKeyUp(engine::Key::C);
        t.step();
    }

    fs::path root_;
    std::string oldDataPath_;
    std::string oldSettings_;
};

TEST_F(CaptureScreenShotTest, EachPressSavesTheNextNumber) {
    // A stored number is the last one used, so 4 leads to file 5, and no key counts as 0. At the
    // largest 32-bit value adding one would overflow; the numbering starts again at 1 instead.
    const struct {
        const char* name;
        std::optional<int> stored;
        int presses;
        std::vector<int> files;
    } cases[] = {
        {"no stored key", std::nullopt, 1, {1}},
        {"stored 4", 4, 1, {5}},
        {"three presses", 4, 3, {5, 6, 7}},
        {"at the top of the range", INT32_MAX, 1, {1}},
    };
    for (const auto& c : cases) {
        // The cases share one data folder and one set of settings. Both are cleared, so the file
        // count below covers this case alone and the "no stored key" case really has none.
        fs::remove_all(root_ / "data" / "Screen");
        engine::Settings::deleteAll();
        if (c.stored)
            engine::Settings::setInt("CaptureSnap", *c.stored);

        TestRuntime t;
        // The render system works on this backend, so the backend is declared first and, by
        // reverse destruction, outlives it.
        engine::OffscreenBackend backend({32, 48});
        engine::RenderSystem render(t.runtime, backend);
        engine::Object& o = t.scene().createObject("Camera Man");
        o.addComponent<CaptureScreenShot1>();
        t.step(3);
        EXPECT_FALSE(fs::exists(root_ / "data" / "Screen")) << c.name << ": nothing before a press";
        for (int i = 0; i < c.presses; ++i)
            PressC(t);

        std::vector<int> found;
        for (int n : c.files) {
            EXPECT_TRUE(IsJpeg(Shot(n))) << c.name << ": " << Shot(n);
            EXPECT_EQ(t.log.count(engine::LogLevel::Info, "CaptureSnap: " + Shot(n)), 1)
                << c.name << "\n"
                << t.log.text();
        }
        // The loop above proves that the expected files exist; counting the directory entries
        // proves that there are no others.
        EXPECT_EQ(static_cast<std::size_t>(std::distance(
                      fs::directory_iterator(root_ / "data" / "Screen"), fs::directory_iterator{})),
                  c.files.size())
            << c.name;
        // Removing the object also writes the counter, and the step lets the removal take effect
        // before it is read.
        o.destroy();
        t.step();
        EXPECT_EQ(engine::Settings::getInt("CaptureSnap"), c.files.back()) << c.name;
    }
}

TEST_F(CaptureScreenShotTest, TheCounterSurvivesARestartWhenTheComponentWasDisabled) {
    {
        TestRuntime t;
        engine::OffscreenBackend backend({32, 48});
        engine::RenderSystem render(t.runtime, backend);
        engine::Object& o = t.scene().createObject("Camera Man");
        o.addComponent<CaptureScreenShot1>();
        PressC(t);
        PressC(t);
        o.setActive(false); // writes the counter and saves the settings now
    }
    // Empties the values in memory only; the file keeps what was saved. The 2 read back after the
    // load can therefore have come from nowhere but the disk.
    engine::Settings::deleteAll();
    engine::Settings::load(SettingsPath()); // as the next start does
    EXPECT_EQ(engine::Settings::getInt("CaptureSnap"), 2);

    TestRuntime t;
    engine::OffscreenBackend backend({32, 48});
    engine::RenderSystem render(t.runtime, backend);
    t.scene().createObject("Camera Man").addComponent<CaptureScreenShot1>();
    PressC(t);
    EXPECT_TRUE(IsJpeg(Shot(3)));
}

TEST_F(CaptureScreenShotTest, NumbersTakenSinceTheLastWriteAreUsedAgainAfterACrash) {
    // Setting and saving puts 7 in the file. The press uses 8 but raises the number only in
    // memory, so reloading the file brings 7 back and the next run would write file 8 again.
    engine::Settings::setInt("CaptureSnap", 7);
    ASSERT_TRUE(engine::Settings::save());
    TestRuntime t;
    engine::OffscreenBackend backend({32, 48});
    engine::RenderSystem render(t.runtime, backend);
    t.scene().createObject("Camera Man").addComponent<CaptureScreenShot1>();
    PressC(t);
    EXPECT_TRUE(IsJpeg(Shot(8)));
    // The program ends without disabling the component: the file still says 7.
    engine::Settings::load(SettingsPath());
    EXPECT_EQ(engine::Settings::getInt("CaptureSnap"), 7);
}

TEST_F(CaptureScreenShotTest, AFailedCaptureStillCountsAndLogsThePath) {
    // The data "folder" is a file: no Screen folder can be made under it.
    const fs::path blocked = root_ / "blocked";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the data path is pointed at it.
    std::ofstream(blocked) << "not a folder";
    engine::Application::setDataPath(blocked.string());

    TestRuntime t;
    engine::OffscreenBackend backend({32, 48});
    engine::RenderSystem render(t.runtime, backend);
    engine::Object& o = t.scene().createObject("Camera Man");
    o.addComponent<CaptureScreenShot1>();
    PressC(t);
    PressC(t);
    const std::string second = blocked.string() + "/Screen/Sceen_2.jpeg";
    EXPECT_EQ(t.log.count(engine::LogLevel::Info, "CaptureSnap: " + second), 1) << t.log.text();
    // At least one warning per press. The number is taken before the folder is made, so two failed
    // captures still leave the counter at 2.
    EXPECT_GE(t.log.count(engine::LogLevel::Warning, "cannot make the folder"), 2);
    o.setActive(false);
    EXPECT_EQ(engine::Settings::getInt("CaptureSnap"), 2);
}

// With nothing to capture from, a press still takes number 1 and logs its path, followed by one
// warning that the picture was not saved.
TEST_F(CaptureScreenShotTest, WithoutARenderSystemThePressIsStillCounted) {
    TestRuntime t;
    engine::Object& o = t.scene().createObject("Camera Man");
    o.addComponent<CaptureScreenShot1>();
    PressC(t);
    EXPECT_EQ(t.log.count(engine::LogLevel::Info, "CaptureSnap: " + Shot(1)), 1);
    EXPECT_EQ(t.log.count(engine::LogLevel::Warning, "not saved"), 1) << t.log.text();
    o.setActive(false);
    EXPECT_EQ(engine::Settings::getInt("CaptureSnap"), 1);
}

} // namespace
