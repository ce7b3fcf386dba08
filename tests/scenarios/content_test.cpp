// The shipped content loads cleanly with every type registered: each template, timeline and
// data file, with no problem logged. A typo in a field name, a path or a component type shows
// up here first.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/sdl/audio_output.hpp"
#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/register_game_types.hpp"
#include "support/test_runtime.hpp"

namespace {

// Loads the shipped content from its real folder and fails on whatever gets logged or thrown. One
// test instantiates each JSON template and runs it for a frame; the other loads the question bank
// and reports each limit it breaks. The fixture switches the shared data path, empties the shared
// asset store and registers the game types before anything loads, then restores the path
// afterwards.
constexpr const char* kSoundTemplate = "templates/managers/audio_manager.json";

class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        previous = engine::Application::dataPath();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        // Assets cached by an earlier test under another data path must not stand in for the
        // shipped ones.
        engine::AssetStore::clear();
        Games::RegisterGameTypes();
    }
    void TearDown() override {
        engine::AssetStore::clear();
        engine::Application::setDataPath(previous);
    }
    std::string previous;
    testing_support::TestRuntime rt;
    // Must stay below rt, since members are initialised in order and this one uses rt.runtime.
    engine::AudioOutput audio{rt.runtime, engine::AudioOutput::Device::Null};
};

TEST_F(ShippedContent, EveryTemplateLoadsAndInstantiatesWithoutProblems) {
    namespace fs = std::filesystem;
    int templates = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(PENNANTIA_CONTENT_DIR) / "templates")) {
        if (entry.path().extension() != ".json")
            continue;
        // Gives a path relative to the content folder with forward slashes on every platform, the
        // same form as kSoundTemplate.
        const std::string path = fs::relative(entry.path(), PENNANTIA_CONTENT_DIR).generic_string();
        // A new capture for each template ties every message to the path that caused it.
        engine::Log::Capture log;
        try {
            // Screens reach the sound component from their first frame, as in the game scene.
            engine::Object& sound =
                engine::instantiate(*engine::loadTemplate(kSoundTemplate), engine::Vec3{});
            // When the walk reaches the sound template itself, two copies of it are alive at once,
            // and that must log nothing either.
            auto t = engine::loadTemplate(path);
            engine::Object& copy = engine::instantiate(*t, engine::Vec3{});
            rt.step();
            copy.destroy();
            sound.destroy();
            // The capture is still active, so problems logged while the copies are being removed
            // count too.
            rt.step();
        } catch (const std::exception& e) {
            // Records the failure and moves on, so one broken template does not hide the others.
            ADD_FAILURE() << path << ": " << e.what();
        }
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << path << "\n" << log.text();
        EXPECT_EQ(log.count(engine::LogLevel::Warning), 0) << path << "\n" << log.text();
        ++templates;
    }
    // Without this, a folder with no templates in it would pass unchecked.
    EXPECT_GE(templates, 3) << "the managers and the placeholder play";
}

TEST_F(ShippedContent, TheQuestionBankMeetsEveryLimit) {
    engine::Log::Capture log;
    engine::AssetRef<Games::Pennantia::Data::QuestionsData> bank;
    bank.load("data/questions.json");
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0) << log.text();
    // Each entry becomes its own failure, so one run lists every broken limit; an empty list
    // passes.
    const auto problems = bank->CheckLimits();
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}

} // namespace
