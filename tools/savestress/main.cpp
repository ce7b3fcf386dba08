// savestress: drives the real save store and settings store for the torture scripts in
// tools/torture/ (kill -9 loops, writers racing each other). Not part of the game.
//
//   savestress write DIR ID [ROUNDS]  saves ROUNDS times (0: until killed) into the data
//                                     folder DIR: the save file (a record that names ID and the
//                                     round) and the settings file (40 keys naming the same)
//   savestress check DIR              reads both files as the game would and prints one line:
//                                     "ok save=ID/ROUND settings=ID/ROUND temporaries=N", or
//                                     "torn ..." with what failed; exit 0 for ok, 1 for torn
//
// The password is the game's configured one (game/persistence/save_password.hpp).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/core/settings.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/save_game_data.hpp"
#include "game/persistence/save_password.hpp"

namespace {

using Games::Data::SaveData;
using Games::Data::SaveGameData;

constexpr int kSettingsKeys = 40;

// Round r of writer id: a list whose length and content both change, so that a torn or mixed
// file cannot pass for a whole one.
SaveData recordOf(int id, int round) {
    SaveData d;
    d.isFirstLaunch = (round % 2) == 1;
    d.playerStats.push_back(static_cast<float>(id));
    d.playerStats.push_back(static_cast<float>(round));
    for (int i = 0; i < 5 + round % 60; ++i)
        d.playerStats.push_back(static_cast<float>(id * 1000 + i) + 0.25f);
    return d;
}

bool isRecordOf(const SaveData& d) {
    if (d.playerStats.size() < 2)
        return false;
    const int id = static_cast<int>(d.playerStats[0]);
    const int round = static_cast<int>(d.playerStats[1]);
    return d == recordOf(id, round);
}

int write(int id, long rounds) {
    engine::Settings::load(engine::Settings::defaultPath());
    const std::string password = Games::Data::ConfiguredSavePassword();
    for (long round = 0; rounds == 0 || round < rounds; ++round) {
        const int r = static_cast<int>(round % 100000);
        SaveGameData::Save(recordOf(id, r), password);
        engine::Settings::deleteAll();
        for (int k = 0; k < kSettingsKeys; ++k)
            engine::Settings::setInt("key" + std::to_string(k), id * 100000 + r);
        if (!engine::Settings::save())
            return 1;
    }
    return 0;
}

int check(const std::string& dir) {
    std::string problems;
    std::string saveState = "none";
    try {
        if (engine::readFileIfPresent(SaveGameData::filePath())) {
            const SaveData d =
                SaveGameData::Load(SaveData{}, Games::Data::ConfiguredSavePassword());
            if (isRecordOf(d))
                saveState = std::to_string(static_cast<int>(d.playerStats[0])) + "/" +
                            std::to_string(static_cast<int>(d.playerStats[1]));
            else
                problems += " save-not-a-written-record";
        }
    } catch (const std::exception& e) {
        problems += std::string(" save-unreadable(") + e.what() + ")";
    }

    std::string settingsState = "none";
    {
        engine::Log::Capture log;
        engine::Settings::load(engine::Settings::defaultPath());
        if (log.count(engine::LogLevel::Warning) + log.count(engine::LogLevel::Error) > 0)
            problems += " settings-damaged";
        if (engine::Settings::hasKey("key0")) {
            const int value = engine::Settings::getInt("key0");
            for (int k = 1; k < kSettingsKeys; ++k)
                if (engine::Settings::getInt("key" + std::to_string(k), -1) != value) {
                    problems += " settings-mixed";
                    break;
                }
            settingsState = std::to_string(value / 100000) + "/" + std::to_string(value % 100000);
        }
    }

    int temporaries = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        temporaries += engine::isTemporaryFileName(entry.path().filename().string()) ? 1 : 0;

    std::cout << (problems.empty() ? "ok" : "torn" + problems) << " save=" << saveState
              << " settings=" << settingsState << " temporaries=" << temporaries << '\n';
    return problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || (args[0] != "write" && args[0] != "check")) {
        std::cerr << "usage: savestress write DIR ID [ROUNDS] | savestress check DIR\n";
        return 2;
    }
    engine::Log::setEcho(false);
    engine::Application::setDevelopmentBuild(false);
    if (!engine::Application::setPersistentDataPath(args[1])) {
        std::cerr << "savestress: cannot use the folder " << args[1] << '\n';
        return 2;
    }
    if (args[0] == "write")
        return write(args.size() > 2 ? std::atoi(args[2].c_str()) : 1,
                     args.size() > 3 ? std::atol(args[3].c_str()) : 0);
    return check(args[1]);
}
