// Cost of the save store as the game uses it: SaveGameData::Save then Load of a save record
// with five best times, in a temporary persistent data folder. Save replaces the file
// atomically (temporary file, fsync, rename), so the disk's flush dominates; the in-memory
// round trip (JSON, cipher, Base64, no file) is measured beside it for comparison.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "game/persistence/save_data.hpp"
#include "game/persistence/save_game_data.hpp"

namespace {

using Games::Data::SaveData;
using Games::Data::SaveGameData;

const std::string password = "bench-password";

SaveData fiveTimes() {
    SaveData d;
    d.isFirstLaunch = true;
    d.playerStats = {83.4f, 121.75f, 0, 59.125f, 302.5f};
    return d;
}

// A persistent data folder of its own for the benchmark's lifetime.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pennantia-save-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        previous_ = engine::Application::persistentDataPath();
        if (!engine::Application::setPersistentDataPath(path_))
            throw std::runtime_error("cannot use " + path_ + " as the data folder");
        development_ = engine::Application::isDevelopmentBuild();
        engine::Application::setDevelopmentBuild(false); // as shipped: no text in the log
    }
    ~BenchFolder() {
        engine::Application::setDevelopmentBuild(development_);
        static_cast<void>(engine::Application::setPersistentDataPath(previous_)); // best effort
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
    std::string previous_;
    bool development_ = false;
};

void BM_SaveLoadRoundTrip(benchmark::State& state) {
    BenchFolder folder;
    const SaveData record = fiveTimes();
    for (auto _ : state) {
        SaveGameData::Save(record, password);
        SaveData loaded = SaveGameData::Load(SaveData{}, password);
        benchmark::DoNotOptimize(loaded);
        if (!(loaded == record))
            state.SkipWithError("the record did not come back");
    }
}
BENCHMARK(BM_SaveLoadRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_EncodeDecodeRoundTrip(benchmark::State& state) {
    BenchFolder folder;
    const SaveData record = fiveTimes();
    for (auto _ : state) {
        SaveData decoded =
            SaveGameData::Decode<SaveData>(SaveGameData::Encode(record, password), password);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_EncodeDecodeRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace
