// The shipped placeholder question scene (content/templates/plays/placeholder_play.json):
// wired for eight options, every timeline ends within two seconds, and the ball flies in the
// introduction and in every answer scene. Also: the shipped bank meets its limits with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/time.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/quiz/ball.hpp"
#include "game/quiz/bat.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/questions_data.hpp"
#include "game/utilities/utility.hpp"
#include "quiz_test_support.hpp"
#include "support/test_runtime.hpp"

using namespace Games::Pennantia;

namespace {

// Loads the question scene and plays its timelines through the player, following the ball frame by
// frame. SetUp instantiates the scene and finds the player, the ball and its renderer. watch()
// starts one timeline, steps the runtime until the completion callback arrives and returns what it
// saw, which the tests compare with limits on length and travel. The remaining tests look at the
// wiring, the sprite files the scene names and the question bank.
constexpr const char* kPlaceholder = "templates/plays/placeholder_play.json";

class PlaceholderPlay : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_test::RegisterTypes();
        engine::AssetRef<engine::Template> t;
        t.load(kPlaceholder);
        root = &engine::instantiate(t.get(), engine::Vec3{});
        player = root->getComponent<QuestionVisualPlayer>();
        // Fatal checks, since the tests use these pointers without testing them again.
        ASSERT_NE(player, nullptr);
        ballObject = root->find("Ball");
        ASSERT_NE(ballObject, nullptr);
        ASSERT_NE(ballObject->getComponent<Ball>(), nullptr);
        renderer = ballObject->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
    }

    struct Run {
        // Stays at -1 if the callback has not come by the frame limit, or came while the scene was
        // being started, so tests check for a value above 0.
        int framesToCallback = -1;
        int framesShown = 0;
        double travelled = 0; // the ball's path length while shown
    };
    /// Plays a scene through the player and watches the ball until the callback comes.
    template <class Start> Run watch(Start start) {
        Run run;
        // Shared with the callback because the player may still hold it after watch() gives up,
        // when a local flag would be gone.
        auto done = std::make_shared<bool>(false);
        start([done] { *done = true; });
        // Read after start(), so a placement made by the start itself is not counted as travel.
        engine::Vec3 last = ballObject->transform().position();
        // The limit keeps a timeline that does not end from hanging the test. At the 0.02 s step
        // used in the checks below, 200 frames are 4 s, twice the longest timeline allowed.
        for (int frame = 1; frame <= 200 && !*done; ++frame) {
            rt.step();
            const engine::Vec3 now = ballObject->transform().position();
            if (renderer->enabled()) {
                ++run.framesShown;
                run.travelled += engine::distance(now, last);
            }
            // Updated on hidden frames too, so that movement made while the ball was hidden is not
            // added once it shows again.
            last = now;
            if (*done)
                run.framesToCallback = frame;
        }
        return run;
    }

    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{PENNANTIA_CONTENT_DIR};
    engine::Object* root = nullptr;
    QuestionVisualPlayer* player = nullptr;
    engine::Object* ballObject = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
};

TEST_F(PlaceholderPlay, IsWiredForEightOptionsWithTimelinesThatEnd) {
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
    ASSERT_TRUE(player->initialPlayableDirector);
    ASSERT_EQ(player->optionsPlayableDirector.size(), 8u);
    // The introduction and the eight answers, nine directors in all, must meet the same limits.
    std::vector<engine::PlayableDirector*> all{&player->initialPlayableDirector.get()};
    for (auto& d : player->optionsPlayableDirector)
        all.push_back(&d.get());
    for (engine::PlayableDirector* d : all) {
        // The end of a scene is reported through a callback, so its timeline has to stop by itself
        // and not loop.
        EXPECT_EQ(d->wrapMode, engine::DirectorWrapMode::None) << d->object().name();
        EXPECT_GE(d->duration(), 1.0) << d->object().name();
        EXPECT_LE(d->duration(), 2.0) << d->object().name();
        ASSERT_TRUE(d->timeline);
        EXPECT_TRUE(d->timeline->check().empty()) << d->timeline.path();
    }
    EXPECT_NE(root->find("Bat")->getComponent<Bat>(), nullptr);
    EXPECT_FALSE(renderer->enabled()) << "the ball is hidden until it flies";
}

TEST_F(PlaceholderPlay, TheBallFliesInTheIntroductionAndTheSceneEnds) {
    const float batBefore = root->find("Bat")->transform().localEulerAngles.z;
    const Run run = watch([&](auto cb) { player->ShowInitialVisualTimeline(cb); });
    EXPECT_GT(run.framesToCallback, 0) << "the introduction ends";
    // Two seconds at 0.02 s per step are 100 frames, plus two to spare for starting and for
    // reporting the end, so 102 at most.
    EXPECT_LE(run.framesToCallback, 2.0 / 0.02 + 2);
    // More than 40 visible frames is over 0.8 s of flight.
    EXPECT_GT(run.framesShown, 40) << "pitched and hit";
    EXPECT_GT(run.travelled, 3.0);
    EXPECT_FALSE(renderer->enabled()) << "hidden once it has landed";
    EXPECT_FLOAT_EQ(root->find("Bat")->transform().localEulerAngles.z, batBefore)
        << "the bat swings and comes back";
    EXPECT_TRUE(root->find("Runner")->activeSelf()) << "the batter runs";
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(PlaceholderPlay, EveryAnswerSceneThrowsTheBallSomewhereElse) {
    std::vector<engine::Vec3> landings;
    // All options play one after another in the same instance, so each must also work from the
    // state its predecessor left behind.
    for (int option = 0; option < 8; ++option) {
        const Run run = watch([&](auto cb) { player->ShowAnswerVisualTimeline(option, cb); });
        EXPECT_GT(run.framesToCallback, 0) << option;
        EXPECT_LE(run.framesToCallback, 2.0 / 0.02 + 2) << option;
        EXPECT_GT(run.framesShown, 20) << option;
        EXPECT_FALSE(renderer->enabled()) << option;
        // Hiding the ball does not move it, so its position after the run is still where it
        // landed.
        const engine::Vec3 at = ballObject->transform().position();
        // Each landing is compared with all earlier ones, so any two options that end within 0.1
        // units of each other fail.
        for (const engine::Vec3& earlier : landings)
            EXPECT_GT(engine::distance(at, earlier), 0.1f) << "option " << option;
        landings.push_back(at);
    }
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(PlaceholderPlay, ItsSpritesAreShippedPlainSvgs) {
    // Reads the scene as plain text, so the paths are checked as authored, without going through
    // the asset loader.
    std::ifstream in(std::string(PENNANTIA_CONTENT_DIR) + "/" + kPlaceholder);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // Group 1 is the path without its quotes. Only lower-case letters and underscores are accepted
    // in the file name, so a sprite with a digit or hyphen in its name would be passed over and
    // the pattern would need widening.
    const std::regex sprite("\"(sprites/plays/[a-z_]+\\.svg)\"");
    int found = 0;
    // The iterator refers into json, which must therefore be a named string that outlives the
    // loop. A sprite used twice is visited and counted twice.
    for (auto it = std::sregex_iterator(json.begin(), json.end(), sprite);
         it != std::sregex_iterator(); ++it) {
        const std::string path = std::string(PENNANTIA_CONTENT_DIR) + "/" + (*it)[1].str();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::ifstream svg(path);
        std::stringstream body;
        body << svg.rdbuf();
        // A plain substring search over the whole file, so these strings also fail inside a
        // comment or an attribute value.
        for (const char* banned : {"<text", "<filter", "<style", "class=", "<image"})
            EXPECT_EQ(body.str().find(banned), std::string::npos) << path << " uses " << banned;
        ++found;
    }
    // Keeps the test from passing without checking anything, should the pattern stop matching the
    // scene's paths.
    EXPECT_GE(found, 4);
}

TEST_F(PlaceholderPlay, TheShippedBankMeetsItsLimits) {
    engine::AssetRef<Data::QuestionsData> bank;
    bank.load("data/questions.json");
    // The log belongs to this test's runtime, so the count covers loading the scene in SetUp as
    // well as the bank.
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
    EXPECT_TRUE(bank->CheckLimits().empty());
}

} // namespace
