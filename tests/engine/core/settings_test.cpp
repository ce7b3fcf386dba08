// The settings store across a restart, and a damaged file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"
#include "engine/core/settings.hpp"

using namespace engine;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pennantia-settings-" +
               std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        path = (dir / "settings.txt").string();
        Log::setEcho(false);
    }
    void TearDown() override {
        PersistentStorage::setFlushHook(nullptr);
        Log::setEcho(true);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    Settings::load(path);
    EXPECT_FALSE(Settings::hasKey("Music"));
    EXPECT_EQ(Settings::getInt("Music", 7), 7);
    Settings::setInt("Music", 0);
    Settings::setInt("SFX", 1);
    Settings::setInt("with space", -42);
    ASSERT_TRUE(Settings::save());
    Settings::deleteAll();
    Settings::load(path); // as a new run would
    EXPECT_EQ(Settings::getInt("Music", 1), 0);
    EXPECT_EQ(Settings::getInt("SFX"), 1);
    EXPECT_EQ(Settings::getInt("with space"), -42);
    Settings::deleteKey("SFX");
    EXPECT_FALSE(Settings::hasKey("SFX"));
}

TEST_F(SettingsTest, ADamagedFileIsLoggedAndReadAsEmpty) {
    const char* damaged[] = {"garbage", "pennantia-settings 1\nMusic\tloud\n",
                             "pennantia-settings 1\nnotab\n",
                             "pennantia-settings 1\nMusic\t99999999999\n"};
    for (const char* text : damaged) {
        std::ofstream(path, std::ios::binary) << text;
        Log::Capture log;
        Settings::load(path);
        EXPECT_FALSE(Settings::hasKey("Music")) << text;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << text;
    }
}

TEST_F(SettingsTest, KeysThatCannotBeStoredAreRefused) {
    Settings::load(path);
    Log::Capture log;
    Settings::setInt("bad\tkey", 1);
    Settings::setInt("", 1);
    EXPECT_FALSE(Settings::hasKey("bad\tkey"));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
}

// The web build copies the persistent folder to the browser's storage from this hook: it must
// run after the file is in place, and only when a write succeeded.
TEST_F(SettingsTest, ASuccessfulSaveRunsTheStorageFlushHookAfterTheFileIsInPlace) {
    Settings::load(path);
    Settings::setInt("Music", 0);
    std::vector<bool> fileThereAtFlush;
    PersistentStorage::setFlushHook(
        [&] { fileThereAtFlush.push_back(std::filesystem::exists(path)); });
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(fileThereAtFlush, std::vector<bool>{true});

    std::filesystem::create_directories(path + ".tmp/inside"); // the temporary cannot be made
    Log::Capture log;
    EXPECT_FALSE(Settings::save());
    EXPECT_EQ(fileThereAtFlush.size(), 1u) << "a failed save flushes nothing";
    PersistentStorage::setFlushHook(nullptr);
}

TEST_F(SettingsTest, AFailingFlushIsLoggedAndTheSaveStillCounts) {
    Settings::load(path);
    PersistentStorage::setFlushHook([] { throw std::runtime_error("storage is full"); });
    Log::Capture log;
    EXPECT_TRUE(Settings::save());
    PersistentStorage::setFlushHook(nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
