#pragma once
// Shared by the quiz core's tests: type registration and the folder of the small test bank.
#include <string>

#include "engine/anim/register_anim_types.hpp"
#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/type_registry.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/quiz/register_quiz_types.hpp"

namespace quiz_test {

/// The types the quiz scenes use, registered before any template is read.
inline void RegisterTypes() {
    engine::registerAnimTypes();
    Games::Pennantia::RegisterQuizTypes();
    if (!engine::TypeRegistry::hasComponent("SpriteRenderer"))
        engine::TypeRegistry::registerComponent<engine::SpriteRenderer>("SpriteRenderer");
}

/// The small bank, its templates and timelines.
inline std::string TestDataDir() {
    return PENNANTIA_SOURCE_DIR "/tests/game/quiz/data";
}

/// Points the content folder somewhere for the life of a test, with a fresh asset cache.
class ContentFolder {
public:
    explicit ContentFolder(const std::string& path) : previous_(engine::Application::dataPath()) {
        engine::Application::setDataPath(path);
        engine::AssetStore::clear();
    }
    ~ContentFolder() {
        engine::AssetStore::clear();
        engine::Application::setDataPath(previous_);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

private:
    std::string previous_;
};

/// Reads every question of a bank the game loaded, which reads each only when a draw takes
/// it: as if every question had been drawn, each problem is logged and each unfit question
/// left out.
inline void ReadEveryQuestion(Games::Pennantia::Data::QuestionsData& bank) {
    for (auto& entry : bank.categoriesQuestionData)
        for (auto& question : entry.questions)
            bank.ReadQuestion(question);
}

} // namespace quiz_test
