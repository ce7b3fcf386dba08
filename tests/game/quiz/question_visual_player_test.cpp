// A question scene's player: introduction and answer timelines with their completion
// callbacks, and the development component that replays a timeline on the space key.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/input.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "engine/data/scene_file.hpp"
#include "game/quiz/question_visual_player.hpp"
#include "game/quiz/test_script.hpp"
#include "quiz_test_support.hpp"
#include "support/test_runtime.hpp"

using Games::Pennantia::QuestionVisualPlayer;
using Games::Pennantia::TestScript;

namespace {

// Plays the introduction and answer timelines of a question scene frame by frame and counts how
// often their completion callbacks run. The fixture instantiates the scene before each test and
// keeps pointers to its root, player and introduction director; a test starts a timeline, steps
// the runtime, then reads play state, time and play count. The expected numbers rest on steps of
// 0.02 s, so a different step length would shift them. The last test drives a replay component
// with queued key events instead of direct calls.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_test::RegisterTypes();
        engine::AssetRef<engine::Template> t;
        t.load("templates/test_play.json");
        root = &engine::instantiate(t.get(), engine::Vec3{});
        player = root->getComponent<QuestionVisualPlayer>();
        ASSERT_NE(player, nullptr);
        intro = &player->initialPlayableDirector.get();
    }
    // The callback holds its own share of the counter, so the count outlives the scene and stays
    // readable after the scene is destroyed.
    std::function<void()> counting() {
        return [c = calls] { ++*c; };
    }

    testing_support::TestRuntime rt;
    quiz_test::ContentFolder folder{quiz_test::TestDataDir()};
    engine::Object* root = nullptr;
    QuestionVisualPlayer* player = nullptr;
    engine::PlayableDirector* intro = nullptr; // 0.1 s: five frames
    std::shared_ptr<int> calls = std::make_shared<int>(0);
};

TEST_F(PlayerTest, TheTemplateIsWired) {
    ASSERT_EQ(player->optionsPlayableDirector.size(), 3u);
    for (auto& d : player->optionsPlayableDirector)
        EXPECT_EQ(d->object().parent(), root) << "its own copy";
}

TEST_F(PlayerTest, IntroductionCallsBackOnceTheFrameAfterItEnds) {
    const std::int64_t n = engine::Time::frameCount();
    player->ShowInitialVisualTimeline(counting());
    EXPECT_TRUE(intro->playing());
    // Five steps of 0.02 s reach the 0.1 s end. The callback is due one frame later, on the sixth
    // step, which gives n + 6 below.
    rt.step(5);
    EXPECT_FALSE(intro->playing());
    EXPECT_EQ(*calls, 0);
    rt.step();
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(engine::Time::frameCount(), n + 6);
    rt.step(20);
    EXPECT_EQ(*calls, 1);
}

TEST_F(PlayerTest, AReplayStartsTheIntroductionAgainFromTheBeginning) {
    player->ShowInitialVisualTimeline(nullptr);
    rt.step(3);
    EXPECT_NEAR(intro->time(), 0.06, 1e-9);
    player->ShowInitialVisualTimeline(counting());
    EXPECT_EQ(intro->playCount(), 2);
    EXPECT_DOUBLE_EQ(intro->time(), 0.0);
    // Carrying on from 0.06 s would leave 0.04 s, or two frames, and the callback would come on
    // the third. Silence after five frames shows the restart.
    rt.step(5);
    EXPECT_EQ(*calls, 0) << "a full length again, not the rest of the first play";
    rt.step();
    EXPECT_EQ(*calls, 1);
}

TEST_F(PlayerTest, AnEmptyCallbackPlaysAndCallsNothing) {
    player->ShowAnswerVisualTimeline(2, nullptr);
    EXPECT_TRUE(player->optionsPlayableDirector[2]->playing());
    rt.step(10);
    EXPECT_FALSE(player->optionsPlayableDirector[2]->playing());
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(PlayerTest, AnAnswerAlreadyPlayingIsNotRestarted) {
    engine::PlayableDirector& d = player->optionsPlayableDirector[1].get();
    player->ShowAnswerVisualTimeline(1, nullptr);
    rt.step(2);
    player->ShowAnswerVisualTimeline(1, counting());
    EXPECT_EQ(d.playCount(), 1);
    // Had the second call restarted the timeline at frame two, it would still be running here. Its
    // callback is not dropped, though: it runs once the first play is over.
    rt.step(2); // 0.06 s: the first play's end
    EXPECT_FALSE(d.playing());
    rt.step();
    EXPECT_EQ(*calls, 1);
}

TEST_F(PlayerTest, AnIndexWithoutAnAnswerSceneThrowsAndStartsNothing) {
    // Valid positions are 0 to 2, so these are one below, one past the last and one far past it.
    for (int bad : {-1, 3, 40}) {
        EXPECT_THROW(player->ShowAnswerVisualTimeline(bad, counting()), std::out_of_range) << bad;
    }
    rt.step(10);
    EXPECT_EQ(*calls, 0);
    for (auto& d : player->optionsPlayableDirector)
        EXPECT_EQ(d->playCount(), 0);
}

TEST_F(PlayerTest, DestroyingTheSceneCancelsItsCallbacks) {
    player->ShowInitialVisualTimeline(counting());
    player->ShowAnswerVisualTimeline(0, counting());
    // At 0.04 s neither timeline has ended, so both callbacks are still pending when the scene
    // goes.
    rt.step(2);
    root->destroy();
    rt.step(20);
    EXPECT_EQ(*calls, 0);
}

TEST_F(PlayerTest, TheSpaceKeyReplaysTheTestScriptsTimeline) {
    TestScript& script = root->addComponent<TestScript>();
    script.initialPlayableDirector = *intro;
    EXPECT_EQ(TestScript::Instance.tryGet(), &script);
    // The second scene has an introduction director of its own, so its play count starts at zero
    // whatever the first scene does.
    auto tmpl = engine::loadTemplateFromText(
        R"({ "objects": [ { "name": "Dev", "children": [
            { "name": "Intro", "components": [ { "type": "PlayableDirector",
                "timeline": "timelines/test_intro.json" } ] } ],
            "components": [ { "type": "TestScript", "initialPlayableDirector": "Dev/Intro" } ] } ] })",
        "dev template");
    engine::Object& dev = engine::instantiate(*tmpl, engine::Vec3{});
    auto* devScript = dev.getComponent<TestScript>();
    EXPECT_EQ(TestScript::Instance.tryGet(), devScript) << "the last one created";
    engine::PlayableDirector& d = devScript->initialPlayableDirector.get();
    rt.step(3);
    EXPECT_EQ(d.playCount(), 0);
    rt.runtime.input().queueKeyDown(engine::Key::Space);
    rt.step();
    EXPECT_TRUE(d.playing());
    rt.step(2);
    // Release and press are queued for the same frame. The release is needed so that the second
    // press counts as the key going down again rather than being held.
    rt.runtime.input().queueKeyUp(engine::Key::Space);
    rt.runtime.input().queueKeyDown(engine::Key::Space);
    rt.step();
    EXPECT_EQ(d.playCount(), 2);
    EXPECT_DOUBLE_EQ(d.time(), 0.0) << "stopped and started again in that frame's update";
    rt.runtime.input().queueKeyUp(engine::Key::Space);
    rt.step(3);
    EXPECT_EQ(d.playCount(), 2) << "only when the key goes down";
}

} // namespace
