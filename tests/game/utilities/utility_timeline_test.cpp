// The frame in which the completion wait of a timeline calls back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/playable_director.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "game/quiz/quiz_test_support.hpp"
#include "game/utilities/utility.hpp"
#include "support/test_runtime.hpp"

namespace {

// Holds one director on an object named "Scene". A test gives it a timeline with use(), plays it
// or not, then compares the frame startWait() records with the frame count it read beforehand.
class CompletionWait : public ::testing::Test {
protected:
    void SetUp() override {
        quiz_test::RegisterTypes();
        object = &rt.scene().createObject("Scene");
        director = &object->addComponent<engine::PlayableDirector>();
    }
    void use(float duration) {
        auto t = std::make_shared<engine::TimelineAsset>();
        t->duration = duration;
        director->timeline = engine::AssetRef<engine::TimelineAsset>(t, "test");
    }
    /// Starts the wait now and returns where the frame of its callback will be written.
    std::shared_ptr<std::int64_t> startWait() {
        // -1 means not called yet. The callback shares ownership of the number, so it stays valid
        // for as long as either side needs it.
        auto at = std::make_shared<std::int64_t>(-1);
        director->startRoutine(Utility::CheckForTimelineCompletion(
            director, [at] { *at = engine::Time::frameCount(); }));
        return at;
    }

    testing_support::TestRuntime rt;
    engine::Object* object = nullptr;
    engine::PlayableDirector* director = nullptr;
};

TEST_F(CompletionWait, ADirectorNotPlayingCompletesOneFrameLater) {
    use(1);
    rt.step(2);
    const std::int64_t n = engine::Time::frameCount();
    auto at = startWait();
    EXPECT_EQ(*at, -1) << "not in the frame it starts";
    rt.step(3);
    // A second call would overwrite the number with a later frame, so after three steps this also
    // shows that the callback ran just once.
    EXPECT_EQ(*at, n + 1);
}

TEST_F(CompletionWait, APlayedTimelineCompletesTheFrameAfterItStops) {
    use(0.1f); // five frames of 0.02 s
    rt.step();
    const std::int64_t n = engine::Time::frameCount();
    director->play();
    auto at = startWait();
    rt.step(5);
    EXPECT_FALSE(director->playing());
    // The fifth step stops the director, yet the wait notices only in the sixth, hence n + 6
    // below.
    EXPECT_EQ(*at, -1);
    rt.step();
    EXPECT_EQ(*at, n + 6);
}

TEST_F(CompletionWait, AHeldTimelineNeverCompletes) {
    use(0.1f);
    director->wrapMode = engine::DirectorWrapMode::Hold;
    director->play();
    auto at = startWait();
    // 100 frames are 2 s, twenty times the duration; only the explicit stop() lets the wait
    // finish.
    rt.step(100);
    EXPECT_EQ(*at, -1);
    director->stop();
    rt.step();
    EXPECT_NE(*at, -1);
}

TEST_F(CompletionWait, AnEmptyCallbackIsAnErrorOfTheCaller) {
    use(0);
    // The director never plays, so the wait is over by the next frame and the missing callback
    // makes the routine fail, logged once.
    director->startRoutine(Utility::CheckForTimelineCompletion(director, nullptr));
    rt.step(2);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "routine on 'Scene' failed"), 1)
        << rt.log.text();
}

} // namespace
