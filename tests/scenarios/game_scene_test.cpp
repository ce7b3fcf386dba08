// The shipped boot and game scenes, as the program opens them: the boot scene loads the game
// scene behind its bar, and the game scene comes up with every screen and popup registered,
// the splash first, the music looping, and nothing in the log but plain lines; the pictures of
// the question scenes are ready before the first question.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/object.hpp"
#include "engine/core/settings.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sdl/offscreen_backend.hpp"
#include "engine/render/world_renderer.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/quiz/question_visual_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/ui/view_controller.hpp"
#include "support/host/test_host.hpp"

namespace {

using Games::UI::PopupName;
using Games::UI::ScreenName;
using Games::UI::ViewController;

struct GameStart {
    std::string previousData = engine::Application::dataPath();
    std::vector<std::string> previousBuild = engine::SceneManager::buildList();
    testing_support::TestHost run;

    explicit GameStart(engine::HostOptions options = {}) : run(options) {
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
        Games::RegisterGameTypes();
        engine::SceneManager::setBuildList({"scenes/boot.json", "scenes/game.json"});
        engine::SceneManager::loadScene(0);
    }
    ~GameStart() {
        engine::Settings::deleteAll();
        engine::SceneManager::setBuildList(previousBuild);
        engine::AssetStore::clear();
        engine::Application::setDataPath(previousData);
    }
    bool inGame() { return run.scene().find("ViewController") != nullptr; }
};

TEST(GameScene, TheBootSceneOpensItAndEveryViewIsRegisteredWithoutAnError) {
    GameStart g;
    int frames = 0;
    for (; frames < 1000 && !g.inGame(); ++frames)
        g.run.step();
    ASSERT_TRUE(g.inGame()) << g.run.log.text();
    EXPECT_GE(frames * 0.02f, 3.0f) << "the loader's delay runs before the game scene";

    g.run.step(); // the game scene's first frame: the controller shows its initial screen
    EXPECT_EQ(g.run.log.count(engine::LogLevel::Error), 0) << g.run.log.text();
    EXPECT_EQ(g.run.log.count(engine::LogLevel::Warning), 0) << g.run.log.text();

    ViewController& controller = ViewController::Instance.get();
    EXPECT_EQ(controller.initScreen, ScreenName::SplashScreen);
    const ScreenName screens[] = {
        ScreenName::SplashScreen,        ScreenName::MainMenuScreen,
        ScreenName::QuizScreen,          ScreenName::LeaderboardScreen,
        ScreenName::QuizWonResultScreen, ScreenName::QuizLoseResultScreen};
    for (ScreenName name : screens) {
        const auto* view = controller.GetScreen<Games::UI::Screen>(name);
        ASSERT_NE(view, nullptr) << Games::UI::NameOf(name);
        EXPECT_EQ(view->object().name(), Games::UI::NameOf(name));
    }
    for (PopupName name : {PopupName::QuitPopUp, PopupName::SettingsPopup}) {
        const auto* popup = controller.GetPopup<Games::UI::Popup>(name);
        ASSERT_NE(popup, nullptr) << Games::UI::NameOf(name);
        EXPECT_EQ(popup->object().name(), Games::UI::NameOf(name));
        EXPECT_FALSE(popup->isActive);
    }
    EXPECT_EQ(controller.CurrentView().tryGet(),
              controller.GetScreen<Games::UI::Screen>(ScreenName::SplashScreen));

    const auto& music = *Games::Pennantia::AudioManager::Instance->MusicSource();
    EXPECT_TRUE(music.isPlaying()) << "the music starts with the scene";
    EXPECT_TRUE(music.loop());

    g.run.step(100);
    EXPECT_EQ(controller.CurrentView().tryGet(),
              controller.GetScreen<Games::UI::Screen>(ScreenName::MainMenuScreen));
    EXPECT_EQ(g.run.log.count(engine::LogLevel::Error), 0) << g.run.log.text();
}

// The first question draws its scene from pictures made while the splash showed: drawing the
// live scene through the play camera (its viewport kept on the play area by then) rasterises
// nothing, where without them the field alone costs a long first frame.
TEST(GameScene, TheQuestionScenesPicturesAreReadyBeforeTheFirstQuestion) {
    engine::HostOptions options;
    options.display = engine::Display::Offscreen;
    options.size = {540, 960};
    options.drawEveryFrame = false; // only what the test draws, quickly
    GameStart g(options);
    for (int frames = 0; frames < 1000 && !g.inGame(); ++frames)
        g.run.step();
    ASSERT_TRUE(g.inGame()) << g.run.log.text();
    g.run.step(300); // the splash, then the main menu
    auto& sprites = g.run.host.offscreen()->sprites();
    const auto preparedTextures = sprites.textureCount();

    auto& quiz = Games::Pennantia::QuestionVisualManager::Instance.get();
    quiz.SetCategoryData(Games::Pennantia::QuizCategoryType::ShortStop);
    ViewController::Instance->ChangeView(ScreenName::QuizScreen);
    g.run.step(60); // the screen is in and the question's scene made
    const auto& player = quiz.CurrentVisualPlayer();
    ASSERT_TRUE(player) << g.run.log.text();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);

    const auto rasters = sprites.rasterisations();
    engine::DrawList list;
    engine::WorldRenderer::drawTree(*camera, player->object(), list);
    ASSERT_GT(list.commands().size(), 10u);
    g.run.host.backend().draw(list);
    EXPECT_EQ(sprites.rasterisations(), rasters);
    EXPECT_GT(preparedTextures, 10u);
    EXPECT_EQ(g.run.log.count(engine::LogLevel::Error), 0) << g.run.log.text();
}

} // namespace
