// State-machine animators: normalized time frame by frame, cross-fades, default states, misuse,
// and authoring through scene files and registered operations.
#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

using testing_support::TestRuntime;

// With defaultState left empty, the animator enters the layer's first state, as the "Blink" layer
// below shows. Most tests rely on that and name a default only when it matters.
AnimatorLayer layerOf(std::string name, std::vector<AnimatorState> states,
                      std::string defaultState = {}) {
    AnimatorLayer l;
    l.name = std::move(name);
    l.defaultState = std::move(defaultState);
    l.states = std::move(states);
    return l;
}

// The object reference is initialised from the runtime's scene, so the runtime has to stay
// declared above it. Members are built in declaration order.
struct AnimatorTest : testing::Test {
    TestRuntime t;
    Object& object = t.scene().createObject("Dancer");

    // The object is inactive while the component is added and its layers are filled in, so the
    // animator is first enabled with its layers in place. Activating the object then enters each
    // layer's default state, and a test starts from time 0 between frames.
    Animator& make(std::vector<AnimatorLayer> layers) {
        object.setActive(false);
        Animator& a = object.addComponent<Animator>();
        a.layers = std::move(layers);
        object.setActive(true);
        return a;
    }
};

TEST_F(AnimatorTest, NormalizedTimeIsElapsedOverLengthAndGrowsPastOne) {
    // 0.02 s a frame; a state entered between frames advances from the next frame on.
    const struct {
        const char* name;
        float length;
        bool loop;
        float speed;
        float timeScale;
        int frames;
        float expected;
    } cases[] = {
        {"a quarter", 0.4f, false, 1, 1, 5, 0.25f},
        {"played through", 0.2f, false, 1, 1, 10, 1.0f},
        {"past the end, not looping", 0.2f, false, 1, 1, 15, 1.5f},
        {"looping counts its loops", 0.1f, true, 1, 1, 25, 5.0f},
        {"double speed", 0.4f, false, 2, 1, 5, 0.5f},
        {"speed 0 holds", 0.4f, false, 0, 1, 50, 0.0f},
        {"negative speed holds", 0.4f, false, -1, 1, 50, 0.0f},
        {"paused game holds", 0.4f, false, 1, 0, 50, 0.0f},
        {"half time scale", 0.4f, false, 1, 0.5f, 10, 0.25f},
    };
    // Each case gets a runtime and an animator of its own and sets both speed and time scale, so
    // no case depends on what the one before it left behind.
    for (const auto& c : cases) {
        TestRuntime local;
        Object& o = local.scene().createObject("A");
        Animator& a = o.addComponent<Animator>();
        a.layers = {layerOf("Base", {{"Clip", c.length, c.loop}})};
        a.speed = c.speed;
        Time::setTimeScale(c.timeScale);
        // Played between frames, so all of the frames stepped next count towards the time: 5
        // frames are 5 advances.
        a.play("Clip");
        local.step(c.frames);
        const AnimatorStateInfo info = a.getCurrentAnimatorStateInfo(0);
        EXPECT_NEAR(info.normalizedTime, c.expected, 1e-4) << c.name;
        EXPECT_EQ(info.name, "Clip") << c.name;
        EXPECT_EQ(info.length, c.length) << c.name;
        EXPECT_EQ(info.loop, c.loop) << c.name;
        EXPECT_EQ(info.nameHash, Animator::stringToHash("Clip")) << c.name;
        EXPECT_TRUE(info.isName("Clip")) << c.name;
    }
}

// Samples the animator from update, which runs before the Animate phase of the same frame. A
// sample therefore shows the time as the previous frame left it, and seen[0] belongs to frame 1.
struct Player : Component {
    Animator* animator = nullptr;
    std::int64_t playInFrame = -1;
    std::vector<float> seen;
    // Playing comes before sampling, so the sample of the chosen frame already shows the new state
    // at 0 and not the old state's time.
    void update() override {
        if (Time::frameCount() == playInFrame)
            animator->play("Clip");
        seen.push_back(animator->getCurrentAnimatorStateInfo(0).normalizedTime);
    }
};

// The animator is added while the other runtime is current, but its object lives in the fixture's
// scene. Only that scene's frames may move it: five of the other's leave it at 0, five of its own
// give 5 * 0.02 / 1 = 0.1.
TEST_F(AnimatorTest, AdvancesInTheFramesOfItsOwnScenesRuntimeWhicheverIsCurrent) {
    Runtime other; // the current runtime from here on
    Animator& a = make({layerOf("Base", {{"Idle", 1.0f, false}})});
    other.steps(5);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0)
        << "another runtime's frames do not move it";
    t.step(5);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5);
}

TEST_F(AnimatorTest, AStatePlayedInAFrameFirstAdvancesInTheNextFrame) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}, {"Clip", 0.1f, false}})});
    Player& p = object.addComponent<Player>();
    p.animator = &a;
    // Frame 3 is late enough for Idle to have moved. Had play not taken effect, the third sample
    // would read 0.04.
    p.playInFrame = 3;
    t.step(6);
    // Frames 1, 2: Idle (entered on enable, between frames) at 0.02 and 0.04 s; frame 3
    // enters Clip at 0 in update and its own Animate phase leaves it there; frames 4..6 read
    // it after 0, 1 and 2 steps.
    ASSERT_EQ(p.seen.size(), 6u);
    EXPECT_NEAR(p.seen[0], 0.00f, 1e-5);
    EXPECT_NEAR(p.seen[1], 0.02f, 1e-5);
    EXPECT_NEAR(p.seen[2], 0.0f, 1e-5);
    EXPECT_NEAR(p.seen[3], 0.0f, 1e-5);
    EXPECT_NEAR(p.seen[4], 0.2f, 1e-5);
    EXPECT_NEAR(p.seen[5], 0.4f, 1e-5);
}

// The third argument is a normalized start, not seconds. From 0.5, five frames add 0.1 s / 0.5 s =
// 0.2, which gives 0.7. Playing the state that is already current starts it over at 0 and does not
// let it run on.
TEST_F(AnimatorTest, PlayCanStartPartWayAndRestartsTheSameState) {
    Animator& a = make({layerOf("Base", {{"Clip", 0.5f, false}})});
    a.play("Clip", 0, 0.5f);
    EXPECT_FLOAT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    t.step(5);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-5);
    a.play("Clip");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

// During a fade both states advance. "Current" stays the source and "next" is the destination
// until the fade's seconds have run; then the destination becomes current.
TEST_F(AnimatorTest, ACrossFadeKeepsTheSourceCurrentUntilItHasRun) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}, {"Jump", 0.5f, false}})});
    t.step(10); // Idle at 0.2 s
    // The fade length is in seconds, while the states report normalized time. After four frames
    // Idle is at 0.2 + 0.08 = 0.28 and Jump at 0.08 / 0.5 = 0.16, with 0.02 s of the fade left.
    a.crossFade("Jump", 0.1f);
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(a.getNextAnimatorStateInfo(0).name, "Jump");
    EXPECT_FLOAT_EQ(a.transitionTimeLeft(0), 0.1f);

    t.step(4); // 0.08 s of the 0.1 s fade
    EXPECT_TRUE(a.isInTransition(0));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.28f, 1e-5);
    EXPECT_NEAR(a.getNextAnimatorStateInfo(0).normalizedTime, 0.16f, 1e-5);
    EXPECT_NEAR(a.transitionTimeLeft(0), 0.02f, 1e-5);

    // Jump has now played 0.1 s of its 0.5 s, so it reads 0.2. A restart when the fade ends would
    // read 0 here.
    t.step(); // the fade has run 0.1 s
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Jump");
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5)
        << "the destination keeps the time it played during the fade";
    // Outside a transition the next state is reported with an empty name and the time left is
    // exactly 0.
    EXPECT_EQ(a.getNextAnimatorStateInfo(0).name, "");
    EXPECT_EQ(a.transitionTimeLeft(0), 0);
}

// The first fade is 0.1 s into its 1 s when the second replaces its destination. Idle is still
// current because A never took over, and ten frames (0.2 s) then complete the fade to B.
TEST_F(AnimatorTest, PlayOrANewCrossFadeDropsARunningTransition) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}, {"A", 1, false}, {"B", 1, false}})});
    a.crossFade("A", 1);
    t.step(5);
    a.crossFade("B", 0.2f);
    EXPECT_EQ(a.getNextAnimatorStateInfo(0).name, "B");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
    t.step(10);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "B");

    // Here play cuts off a fade that still has its whole 5 s to run. The state played is current
    // at once and A is dropped.
    a.crossFade("A", 5);
    a.play("Idle");
    EXPECT_FALSE(a.isInTransition(0));
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST_F(AnimatorTest, ACrossFadeOfNoDurationIsAPlay) {
    // Zero, negative and not-a-number durations must all act as a play. NaN is listed because it
    // compares false with everything, so a test such as seconds <= 0 does not catch it.
    for (const float seconds : {0.0f, -1.0f, std::nanf("")}) {
        Animator& a = make({layerOf("Base", {{"Idle", 1, true}, {"Jump", 1, false}})});
        a.crossFade("Jump", seconds);
        EXPECT_FALSE(a.isInTransition(0)) << seconds;
        EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Jump") << seconds;
        // The animator is removed and a frame run, so that the removal has taken place before the
        // next pass adds a new animator to the same object.
        a.destroy();
        t.step();
    }
}

// Covers the three ways a layer can start: in its named default, in its first state when no
// default is named, and in no state when it has none.
TEST_F(AnimatorTest, EnablingEntersEveryLayersDefaultState) {
    Animator& a = make({
        layerOf("Base", {{"Idle", 1, true}, {"Walk", 1, true}}, "Walk"),
        layerOf("Face", {{"Blink", 0.5f, true}}),
        layerOf("Empty", {}),
    });
    EXPECT_EQ(a.layerCount(), 3);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Walk");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(1).name, "Blink");
    const AnimatorStateInfo empty = a.getCurrentAnimatorStateInfo(2);
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.nameHash, 0);
    EXPECT_EQ(empty.length, 0);
    // A layer with no state reports an empty name, yet asking for the empty name is still false.
    // Its nameHash of 0 also differs from the hash of an empty string, checked further down.
    EXPECT_FALSE(empty.isName(""));

    // Playing Idle does not change the layer's default. Switching the object off and on enters
    // Walk again from 0, whatever was playing before.
    a.play("Idle");
    t.step(10);
    object.setActive(false);
    object.setActive(true);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Walk");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

// The state is read before the log is counted, so the count of 1 also shows that asking for the
// state does not repeat the warning.
TEST_F(AnimatorTest, AnUnknownDefaultStateIsLoggedAndTheFirstOneIsUsed) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}, {"Walk", 1, true}}, "Run")});
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(t.log.count(LogLevel::Warning, "layer 'Base' has no state 'Run'"), 1);
}

// The component is added to an active object, so it is enabled while it has no layers. Layers, and
// states added to an existing layer, must still be noticed afterwards; the getter returns Idle
// before any frame has run.
TEST_F(AnimatorTest, LayersAuthoredAfterEnablingArePickedUp) {
    Animator& a = object.addComponent<Animator>();
    EXPECT_EQ(a.layerCount(), 0);
    a.layers = {layerOf("Base", {})};
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "");
    a.layers[0].states.push_back({"Idle", 0.2f, true});
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
    t.step(5);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
}

// Base has no Smile, so the search goes on to layer 1 and plays it there. Layer 0 must be left in
// its own state.
TEST_F(AnimatorTest, PlayWithoutALayerFindsTheFirstLayerHoldingTheState) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}}),
                        layerOf("Face", {{"Blink", 1, true}, {"Smile", 1, false}})});
    a.play("Smile");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(1).name, "Smile");
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle");
}

// At the start the time is 0, not the NaN of 0 / 0. After a frame it is infinite, so a wait for
// normalizedTime to reach 1 ends at once and does not hang.
TEST_F(AnimatorTest, AStateOfNoLengthHasPlayedThroughOnceTimePasses) {
    Animator& a = make({layerOf("Base", {{"Pose", 0, false}})});
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0);
    t.step();
    EXPECT_TRUE(std::isinf(a.getCurrentAnimatorStateInfo(0).normalizedTime));
}

// Unknown states raise invalid_argument with the object's name in the message, while a layer index
// outside the list raises out_of_range.
TEST_F(AnimatorTest, MisuseRaisesNamingTheObject) {
    Animator& a =
        make({layerOf("Base", {{"Idle", 1, true}}), layerOf("Face", {{"Blink", 1, true}})});
    const struct {
        const char* name;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"no such state", [&] { a.play("Run"); }, "no layer has a state 'Run'"},
        {"state on another layer", [&] { a.play("Blink", 0); }, "layer 0 has no state 'Blink'"},
        {"cross-fade to no state", [&] { a.crossFade("Run", 1, 1); }, "has no state 'Run'"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call did not throw. An exception of another type is not caught
            // below and fails the whole test.
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("'Dancer'"), std::string::npos) << c.name;
        }
    }
    // With two layers the valid indices are 0 and 1. The last call names a state that exists on
    // layer 0, but the explicit layer 5 is refused and no other layer is searched.
    EXPECT_THROW(a.getCurrentAnimatorStateInfo(2), std::out_of_range);
    EXPECT_THROW(a.isInTransition(-1), std::out_of_range);
    EXPECT_THROW(a.play("Idle", 5), std::out_of_range);
    EXPECT_EQ(a.getCurrentAnimatorStateInfo(0).name, "Idle") << "a failed call changes nothing";
}

// The reading is 0.1, from the five frames since enabling. Going on from where it was disabled
// would give 0.3, and counting the disabled frames as well 0.5.
TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    Animator& a = make({layerOf("Base", {{"Idle", 1, true}})});
    t.step(10);
    a.setEnabled(false);
    t.step(10);
    a.setEnabled(true); // re-entered at 0
    t.step(5);
    EXPECT_NEAR(a.getCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5);
}

TEST_F(AnimatorTest, NameHashesTellNamesApart) {
    EXPECT_EQ(Animator::stringToHash("Idle"), Animator::stringToHash("Idle"));
    EXPECT_NE(Animator::stringToHash("Idle"), Animator::stringToHash("idle"));
    // The unsigned value is above the largest signed 32-bit integer, so the cast makes it
    // negative. Hashes must be compared as std::int32_t and may be below 0.
    EXPECT_EQ(Animator::stringToHash(""), static_cast<std::int32_t>(2166136261u));
}

TEST(AnimatorAuthoringTest, ScenesAndEventsDriveItByName) {
    TestRuntime t;
    // The types are registered before the scene is loaded, because the file names its component
    // only by the text "Animator".
    registerAnimatorTypes();
    // Idle is the default but stands second in the list, so entering it proves that defaultState
    // was read and not just the first state taken.
    const std::string json = R"({ "objects": [ { "name": "Dancer", "components": [
        { "type": "Animator", "speed": 2, "layers": [
            { "name": "Base", "defaultState": "Idle", "states": [
                { "name": "Spin", "length": 0.5, "loop": false },
                { "name": "Idle", "length": 1, "loop": true } ] } ] } ] } ] })";
    t.runtime.setScene(loadSceneFromText(json, "animator.json"));
    Object* o = t.scene().find("Dancer");
    ASSERT_NE(o, nullptr);
    Animator* a = o->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(t.log.count(LogLevel::Warning), 0) << t.log.text();
    EXPECT_EQ(a->speed, 2);
    ASSERT_EQ(a->layers.size(), 1u);
    EXPECT_EQ(a->layers[0].states[0].length, 0.5f);
    EXPECT_EQ(a->getCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_TRUE(a->getCurrentAnimatorStateInfo(0).loop);

    // The operation is found by component and operation name, as an event in a scene would call
    // it. At speed 2, five frames play 0.2 s of Spin's 0.5 s, which is 0.4.
    TypeRegistry::invoke(*o, "Animator", "Play", {Argument{std::string("Spin")}});
    t.step(5);
    EXPECT_NEAR(a->getCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5) << "speed 2";
    TypeRegistry::invoke(*o, "Animator", "CrossFade",
                         {Argument{std::string("Idle")}, Argument{0.5f}});
    EXPECT_TRUE(a->isInTransition(0));
}

} // namespace
