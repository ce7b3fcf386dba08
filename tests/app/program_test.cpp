// The program around the game: a second copy on the same data folder is refused; what taking
// the folder says reaches the log file; with no display it says how to play without one.
#include "app/program.hpp"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/data_folder_lock.hpp"
#include "engine/core/log.hpp"
#include "support/web_skips.hpp"

namespace {

TEST(Program, ASecondCopyOnTheSameDataFolderSaysSoInOneLineAndExitsNonZero) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    std::string folder =
        (std::filesystem::temp_directory_path() / "pennantia-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = folder;
    {
        engine::DataFolderLock running(folder); // the first copy, still playing
        ASSERT_TRUE(running.held());
        testing::internal::CaptureStderr();
        const int code = app::runProgram(options);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(code, 0);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("pennantia: the data folder '" + folder +
                            "' is in use by another running copy"),
                  std::string::npos)
            << said;
        EXPECT_FALSE(std::filesystem::exists(folder + "/GameData.dat")) << "nothing written";
        EXPECT_FALSE(std::filesystem::exists(folder + "/pennantia.log"));
    }
    // Once the first copy has gone, the folder is this one's (how far the run gets from
    // there depends on the content, not on the lock).
    engine::Log::setEcho(false);
    testing::internal::CaptureStderr();
    app::runProgram(options);
    const std::string said = testing::internal::GetCapturedStderr();
    engine::Log::setEcho(true);
    EXPECT_EQ(said.find("in use"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(folder + "/pennantia.log"));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

// Taking the folder comes before the log file can be opened there; its lines still reach it.
TEST(Program, TheLinesOfTakingTheDataFolderReachTheLogFile) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("file locks");
    std::string folder =
        (std::filesystem::temp_directory_path() / "pennantia-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string leftOver = folder + "/GameData.dat.tmp-a1b2c3d4";
    std::ofstream(leftOver) << "half a save";
    std::filesystem::last_write_time(leftOver, std::filesystem::file_time_type::clock::now() -
                                                   std::chrono::minutes(5));
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = folder;
    engine::Log::setEcho(false);
    app::runProgram(options);
    engine::Log::setEcho(true);
    EXPECT_FALSE(std::filesystem::exists(leftOver));
    std::ifstream in(folder + "/pennantia.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("data folder: removed 1 temporary file(s)"), std::string::npos) << log;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

TEST(Program, WithNoDisplayItSaysHowToPlayHeadlessOrInAVirtualDisplay) {
    PENNANTIA_SKIP_UNDER_WEBASSEMBLY("a desktop's display");
    // No display of any kind for this run; put back as they were after it.
    struct Unset {
        std::string name;
        std::optional<std::string> was;
    };
    std::vector<Unset> unset;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = ::getenv(name);
        unset.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        ::unsetenv(name);
    }
    app::Options options; // a window
    testing::internal::CaptureStderr();
    const int code = app::runProgram(options);
    const std::string said = testing::internal::GetCapturedStderr();
    for (const Unset& u : unset)
        if (u.was)
            ::setenv(u.name.c_str(), u.was->c_str(), 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    for (const char* way : {"no display", "--headless", "--autoplay", "--frames", "xvfb-run"})
        EXPECT_NE(said.find(way), std::string::npos) << way << " in: " << said;
}

} // namespace
