#include "screens_world.hpp"

#include <stdexcept>

#include "engine/core/application.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "game/register_game_types.hpp"

namespace screens_test {
namespace {

/// A plain view standing in for a screen these tests do not exercise.
std::string standIn(const std::string& name) {
    // The Content child is required: a view takes its first child as its content on creation, and
    // without one it logs an error and cannot be shown. The name is pasted in unescaped, so it
    // must hold no quotes or backslashes.
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "RectTransform" },
        { "type": "Canvas" }, { "type": "Screen" } ],
      "children": [ { "name": "Content", "components": [
        { "type": "RectTransform" }, { "type": "CanvasGroup" } ] } ] })";
}

// The screen and popup rows refer to the objects further down by name, so a rename has to be made
// in both places.
std::string sceneText(const std::string& initScreen) {
    return R"({ "objects": [
  { "name": "ViewController", "components": [ { "type": "ViewController",
      "initScreen": ")" +
           initScreen + R"(",
      "screens": [
        { "screen": "SplashScreen", "screenName": "SplashScreen" },
        { "screen": "MainMenuScreen", "screenName": "MainMenuScreen" },
        { "screen": "QuizScreen", "screenName": "QuizScreen" },
        { "screen": "LeaderboardScreen", "screenName": "LeaderboardScreen" },
        { "screen": "QuizWonResultScreen", "screenName": "QuizWonResultScreen" },
        { "screen": "QuizLoseResultScreen", "screenName": "QuizLoseResultScreen" } ],
      "popups": [
        { "popup": "QuitPopUp", "popupName": "QuitPopUp" },
        { "popup": "SettingsPopup", "popupName": "SettingsPopup" } ] } ] },
  { "name": "QuestionVisualManager", "components": [
      { "type": "QuestionVisualManager", "questionsData": "data/questions.json" } ] },
  { "name": "QuizTimeHandler", "components": [ { "type": "QuizTimeHandler" } ] },
  { "template": "templates/managers/audio_manager.json", "name": "AudioManager" },
  { "template": "templates/managers/saved_data_handler.json", "name": "SavedDataHandler" },
  { "template": "templates/screens/splash.json", "name": "SplashScreen" },
  { "template": "templates/screens/main_menu.json", "name": "MainMenuScreen" },
  )" + standIn("QuizScreen") +
           R"(,
  { "template": "templates/screens/leaderboard.json", "name": "LeaderboardScreen" },
  )" + standIn("QuizWonResultScreen") +
           ",\n" + standIn("QuizLoseResultScreen") + R"(,
  { "template": "templates/popups/quit.json", "name": "QuitPopUp" },
  { "template": "templates/popups/settings.json", "name": "SettingsPopup" } ] })";
}

} // namespace

// The old path is read in the initialiser, before the body replaces it, so the destructor can put
// it back.
ShippedContent::ShippedContent() : previous(engine::Application::dataPath()) {
    engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
    engine::AssetStore::clear();
    Games::RegisterGameTypes();
}

// Runs after the host is gone: ScreensWorld declares content before world, and members are
// destroyed in reverse order.
ShippedContent::~ShippedContent() {
    engine::Settings::deleteAll();
    engine::AssetStore::clear();
    engine::Application::setDataPath(previous);
}

ScreensWorld::ScreensWorld(const std::string& initScreen) {
    world.runtime.setScene(engine::loadSceneFromText(sceneText(initScreen), "screens.json"));
    step();
}

ScreensWorld::~ScreensWorld() = default;

engine::Object& ScreensWorld::find(const std::string& path) const {
    engine::Object* o = world.runtime.scene().find(path);
    if (!o)
        throw std::runtime_error("no object at " + path);
    return *o;
}

engine::TapResult ScreensWorld::tap(const std::string& path) {
    return world.host.events().tap(get<engine::RectTransform>(path));
}

Games::UI::ViewController& ScreensWorld::controller() const {
    return Games::UI::ViewController::Instance.get();
}

std::string ScreensWorld::current() const {
    const auto& view = controller().CurrentView();
    if (!view)
        return "None";
    // Matches the view object itself, and the first matching row gives the name. A current view
    // without a row yields "unregistered", as distinct from "None" for no view at all.
    for (const auto& row : controller().screens)
        if (row.screen.tryGet() == view.tryGet())
            return Games::UI::NameOf(row.screenName);
    return "unregistered";
}

std::size_t ScreensWorld::clicksPlaying() const {
    return Games::Pennantia::AudioManager::Instance->SfxSource()->oneShotsPlaying();
}

float ScreensWorld::decibels(const char* parameter) const {
    // The starting value never reaches the caller, since a failed getFloat throws.
    float db = 1;
    if (!Games::Pennantia::AudioManager::Instance->audioMixerGroup->getFloat(parameter, db))
        throw std::runtime_error(std::string("no mixer parameter ") + parameter);
    return db;
}

} // namespace screens_test
