// Timeline directors: the frame in which a play ends, events and sounds that fire once when
// their time is crossed, the tracks' values, wrap modes, paths and failures, and loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/playable_director.hpp"
#include "engine/anim/register_anim_types.hpp"
#include "engine/anim/timeline.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "support/case_name.hpp"
#include "support/test_runtime.hpp"

using namespace engine;

namespace {

/// Records the operations a timeline calls on it, with the frame of each call.
struct Recorder : Component {
    struct Hit {
        std::int64_t frame;
        std::string what;
    };
    // Kept in call order, so tests can check the order of events as well as their frames.
    std::vector<Hit> hits;
    void record(std::string what) { hits.push_back({Time::frameCount(), std::move(what)}); }
    // Returns one entry for each matching call, even when two fall in the same frame. The size is
    // therefore the number of times the event fired.
    std::vector<std::int64_t> framesOf(const std::string& what) const {
        std::vector<std::int64_t> out;
        for (const auto& h : hits)
            if (h.what == what)
                out.push_back(h.frame);
        return out;
    }
};

/// A component with a colour field, as a sprite renderer or an image has.
struct Tinted : Component {
    Color color{1, 1, 1, 1};
    float other = 7;
    // The plain float is visited before the colour. A track that took the first field it met, and
    // not the colour, would change it and be caught by the check that it is still 7.
    void visitFields(FieldVisitor& v) override {
        field(v, "other", other);
        field(v, "color", color);
    }
};

// The fixture runs this before each of its tests, so the same names are registered repeatedly
// within one process. Operations have to be known before a timeline file is loaded, since loading
// reports those it cannot find.
void registerTestTypes() {
    registerAnimTypes();
    TypeRegistry::registerComponent<Recorder>("Recorder");
    TypeRegistry::registerComponent<Tinted>("Tinted");
    // Without arguments the call is recorded as "hit", otherwise under its first argument, which
    // lets one operation stand for many distinct events.
    TypeRegistry::registerOperation<Recorder>(
        "Recorder", "Hit",
        [](Recorder& r, const Arguments& a) { r.record(a.empty() ? "hit" : a.at(0).asString()); });
    // Throws on purpose, to show that an operation's exception is logged by the director and does
    // not end the play.
    TypeRegistry::registerOperation<Recorder>(
        "Recorder", "Fail", [](Recorder&, const Arguments&) { throw std::runtime_error("boom"); });
    // Joins one argument of each kind into a single string, so one comparison checks them all. The
    // bool is printed as a number: true, -3, 0.75, "hi" and Ball give "1|-3|0.75|hi|Ball".
    TypeRegistry::registerOperation<Recorder>(
        "Recorder", "Args", [](Recorder& r, const Arguments& a) {
            r.record(std::to_string(a.at(0).asBool()) + "|" + std::to_string(a.at(1).asInt()) +
                     "|" + shortestFloat(a.at(2).asFloat()) + "|" + a.at(3).asString() + "|" +
                     a.at(4).asObject().name());
        });
    // Stops the director from inside one of its own events. It needs a PlayableDirector on the
    // recorder's object, which the fixture provides, and it records first so that the call itself
    // can be counted.
    TypeRegistry::registerOperation<Recorder>(
        "Recorder", "StopDirector", [](Recorder& r, const Arguments&) {
            r.record("stop");
            r.object().getComponent<PlayableDirector>()->stop();
        });
}

// An empty target means the director's own object. An empty text adds no argument at all, so this
// helper cannot build an event that passes an empty string.
TimelineEvent event(float time, std::string op, std::string text = {}, std::string target = {}) {
    TimelineEvent e;
    e.time = time;
    e.target = std::move(target);
    e.component = "Recorder";
    e.operation = std::move(op);
    if (!text.empty()) {
        TimelineArgument a;
        a.kind = TimelineArgumentKind::Text;
        a.text = std::move(text);
        e.arguments.push_back(a);
    }
    return e;
}

// The number of values is not checked against the property, so a test can also build a faulty
// track, such as a Position key with two values.
TimelineTrack track(std::string target, TimelineProperty p,
                    std::vector<std::pair<float, std::vector<float>>> keys,
                    TimelineInterpolation mode = TimelineInterpolation::Linear) {
    TimelineTrack t;
    t.target = std::move(target);
    t.property = p;
    t.interpolation = mode;
    for (auto& [time, value] : keys) {
        TimelineKey k;
        k.time = time;
        k.value = value;
        t.keys.push_back(k);
    }
    return t;
}

class DirectorTest : public ::testing::Test {
protected:
    // Intro holds both the director and the recorder, and Ball is its sibling. This is why tests
    // reach the ball as "../Ball" and the recorder with an empty target. Types are registered
    // first, before any component is added.
    void SetUp() override {
        registerTestTypes();
        root = &rt.scene().createObject("Play");
        holder = &root->createChild("Intro");
        recorder = &holder->addComponent<Recorder>();
        director = &holder->addComponent<PlayableDirector>();
        ball = &root->createChild("Ball");
    }
    // Wraps the asset in memory, with no file and so without the checks made on loading. Call it
    // before play().
    void use(TimelineAsset t) {
        director->timeline =
            AssetRef<TimelineAsset>(std::make_shared<TimelineAsset>(std::move(t)), "test timeline");
    }
    // Called without a fragment where a test expects no errors whatever.
    int errors(std::string_view fragment = {}) const {
        return rt.log.count(LogLevel::Error, fragment);
    }

    // The scene in this runtime owns the objects and components. The pointers below only borrow
    // them, and those to a destroyed object must not be used afterwards.
    testing_support::TestRuntime rt;
    Object* root = nullptr;
    Object* holder = nullptr;
    Object* ball = nullptr;
    Recorder* recorder = nullptr;
    PlayableDirector* director = nullptr;
};

// -- The frame in which a play ends

struct EndCase {
    // Kept as float, like the asset's field, while the step is a double. 0.1f is slightly more
    // than 0.1, so an exact comparison with 5 * 0.02 in double would ask for a sixth frame; the
    // cases expect the end in the fifth.
    float duration;
    double step;
    int framesToEnd; // c: the Animate phase of frame N + c turns it to Stopped
};
/// Printed by GoogleTest as the case, not as a byte dump.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.duration << " s at " << c.step << " s a frame";
}

class DirectorEndFrame : public DirectorTest, public ::testing::WithParamInterface<EndCase> {};

/// Polls a director as a completion wait does: not in the starting frame, then every frame.
Routine waitForEnd(PlayableDirector& d, std::int64_t& seenAt) {
    // Both references must outlive the routine, which here means until the test's last steps.
    // Routines resume before the Animate phase, so the loop notices the end one frame after the
    // director has stopped.
    co_await NextFrame{};
    while (d.playing())
        co_await NextFrame{};
    seenAt = Time::frameCount();
}

// For each duration and step, checks the frame in which the director stops, the frame in which an
// event at the very end fires, and the frame in which a waiting routine first sees the stop.
TEST_P(DirectorEndFrame, StopsInTheAnimatePhaseOfTheFrameThatReachesTheEnd) {
    const EndCase c = GetParam();
    rt.clock->setStep(c.step);
    TimelineAsset t;
    t.duration = c.duration;
    // The event lies exactly on the duration, where a walk that excluded its upper bound would
    // lose it.
    t.events = {event(c.duration, "Hit", "end")};
    use(t);
    // A few frames first, so that N is not the very first frame and the expected numbers are
    // clearly relative to it.
    rt.step(3);
    const std::int64_t n = Time::frameCount(); // played between frames: frame N's turn is over
    director->play();
    std::int64_t seenAt = -1;
    recorder->startRoutine(waitForEnd(*director, seenAt));
    // With nothing to play, play() fires the event and stops before it returns. The event is then
    // recorded in frame N itself.
    if (c.framesToEnd == 0) {
        EXPECT_FALSE(director->playing()) << "a timeline of no length ends inside play()";
    }
    // Checks each frame before the last one. For 0.3 s at 0.25 s a frame that is just N+1, where
    // 0.25 s have been played.
    for (int i = 1; i < c.framesToEnd; ++i) {
        rt.step();
        EXPECT_TRUE(director->playing()) << "frame N+" << i;
    }
    if (c.framesToEnd > 0) {
        rt.step();
        EXPECT_FALSE(director->playing()) << "frame N+" << c.framesToEnd;
        // The time is held to the duration and does not show the overshoot: 0.3 s at 0.25 s a
        // frame ends at 0.3, not 0.5.
        EXPECT_DOUBLE_EQ(director->time(), c.duration);
    }
    EXPECT_EQ(recorder->framesOf("end"), std::vector<std::int64_t>{n + c.framesToEnd});
    rt.step(2);
    // The wait sees the end in the frame after it. For 0.1 s at 0.02 that is N+6; for a timeline
    // of no length it is N+1, because the routine's first NextFrame costs a frame even when the
    // play is already over.
    EXPECT_EQ(seenAt, n + (c.framesToEnd > 0 ? c.framesToEnd : 0) + 1);
    EXPECT_EQ(recorder->framesOf("end").size(), 1u) << "the end event fires once";
}

// The expected count is the duration divided by the step, rounded up: 1.0 / 0.25 = 4 exactly,
// while 0.3 / 0.25 = 1.2 needs 2 frames. The last case has no length and needs none.
INSTANTIATE_TEST_SUITE_P(Cases, DirectorEndFrame,
                         ::testing::Values(EndCase{0.1f, 0.02, 5}, EndCase{1.0f, 0.02, 50},
                                           EndCase{1.0f, 0.25, 4}, EndCase{0.3f, 0.25, 2},
                                           EndCase{1.5f, 0.02, 75}, EndCase{0.0f, 0.02, 0}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             // Duration and step are both in the name, since GoogleTest needs the
                             // names to differ and several cases share one of the two. Cutting to
                             // four characters turns "0.100000" into "0.10".
                             return testing_support::caseName(
                                 std::to_string(info.param.duration).substr(0, 4) + "s at " +
                                 std::to_string(info.param.step).substr(0, 4) + "s a frame");
                         });

TEST_F(DirectorTest, PlayInsideAFrameCountsFromThatFrame) {
    // Started by a routine (before the Animate phase) of frame N, it does not advance in N.
    TimelineAsset t;
    // Three frames of 0.02 s. Played in frame N, it stands at 0.04 after N+2 and ends in N+3, so a
    // director that also advanced in N would end one frame early.
    t.duration = 0.06f;
    use(t);
    struct Starter {
        static Routine run(PlayableDirector& d) {
            co_await NextFrame{};
            d.play();
        }
    };
    // The routine runs to its first NextFrame here, so play() is not called until the next step.
    recorder->startRoutine(Starter::run(*director));
    rt.step(); // frame N: play() in the routine phase
    EXPECT_TRUE(director->playing());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    rt.step(2);
    EXPECT_TRUE(director->playing());
    rt.step();
    EXPECT_FALSE(director->playing());
}

// At half scale a frame is worth 0.01 s, so 0.1 s take 10 frames and not 5. After nine the
// director must still be playing.
TEST_F(DirectorTest, AdvancesByScaledTime) {
    TimelineAsset t;
    t.duration = 0.1f;
    use(t);
    Time::setTimeScale(0.5f);
    director->play();
    rt.step(9);
    EXPECT_TRUE(director->playing());
    rt.step();
    EXPECT_FALSE(director->playing());
    // Set back to 1 so that the halved scale does not outlast the test.
    Time::setTimeScale(1.0f);
}

// The director is created and played while the other runtime is current, but belongs to this
// fixture's scene. Ten frames of the other are 0.2 s, twice the duration, and must still leave its
// time at 0.
TEST_F(DirectorTest, PlaysInTheFramesOfItsOwnScenesRuntimeWhicheverIsCurrent) {
    Runtime other; // the current runtime from here on
    Object& late = rt.scene().createObject("Late");
    auto& d = late.addComponent<PlayableDirector>();
    TimelineAsset t;
    t.duration = 0.1f;
    d.timeline = AssetRef<TimelineAsset>(std::make_shared<TimelineAsset>(t), "test timeline");
    d.play();
    other.steps(10);
    EXPECT_DOUBLE_EQ(d.time(), 0.0) << "another runtime's frames do not move it";
    rt.step(10);
    EXPECT_FALSE(d.playing()) << "its own runtime's frames play it to the end";
}

// -- Events and sounds

TEST_F(DirectorTest, EachEventFiresOnceInTheFrameItsTimeIsCrossed) {
    TimelineAsset t;
    t.duration = 0.1f;
    // Out of order on purpose; equal times keep their authored order.
    t.events = {event(0.05f, "Hit", "mid"), event(0.0f, "Hit", "start"), event(0.04f, "Hit", "a"),
                event(0.04f, "Hit", "b")};
    // Set before the play starts, since play() itself already fires the event at time 0.
    use(t);
    rt.step();
    const std::int64_t n = Time::frameCount();
    director->play();
    EXPECT_EQ(recorder->framesOf("start"), std::vector<std::int64_t>{n}) << "fires inside play()";
    rt.step(10);
    // 0.04 s is reached by the second frame after N. 0.05 s lies between frames, so it fires in
    // the third, the first frame whose time has passed it.
    EXPECT_EQ(recorder->framesOf("a"), std::vector<std::int64_t>{n + 2});
    EXPECT_EQ(recorder->framesOf("b"), std::vector<std::int64_t>{n + 2});
    EXPECT_EQ(recorder->framesOf("mid"), std::vector<std::int64_t>{n + 3});
    // Four hits in time order: start, a, b, mid. "a" and "b" share a time and a frame, so only
    // their places in the list show which fired first.
    ASSERT_EQ(recorder->hits.size(), 4u);
    EXPECT_EQ(recorder->hits[1].what, "a");
    EXPECT_EQ(recorder->hits[2].what, "b");
    // A second play fires them all again, once.
    director->play();
    rt.step(10);
    EXPECT_EQ(recorder->framesOf("start").size(), 2u);
    EXPECT_EQ(recorder->framesOf("mid").size(), 2u);
}

// Hold stays playing at the end, and Loop starts over and carries the surplus time into the next
// round. The end event must fire once for each time the end is reached, not in each frame spent
// there.
TEST_F(DirectorTest, WrapModes) {
    TimelineAsset t;
    t.duration = 0.1f;
    t.events = {event(0.0f, "Hit", "start"), event(0.1f, "Hit", "end")};
    use(t);

    director->wrapMode = DirectorWrapMode::Hold;
    director->play();
    // 0.4 s for a timeline of 0.1 s, so it is held at its end for many frames. The end event must
    // not fire again in them.
    rt.step(20);
    EXPECT_TRUE(director->playing()) << "held at the end";
    EXPECT_DOUBLE_EQ(director->time(), 0.1f);
    EXPECT_EQ(recorder->framesOf("end").size(), 1u);
    director->play();
    EXPECT_EQ(recorder->framesOf("start").size(), 1u) << "play() while playing goes on";
    // A held director still counts as playing, so it has to be stopped before play() can start it
    // afresh in the next mode.
    director->stop();
    EXPECT_FALSE(director->playing());

    recorder->hits.clear();
    director->wrapMode = DirectorWrapMode::Loop;
    director->play();
    rt.step(12); // 0.24 s: two ends, starts at 0, 0.1 and 0.2
    EXPECT_TRUE(director->playing());
    EXPECT_EQ(recorder->framesOf("start").size(), 3u);
    EXPECT_EQ(recorder->framesOf("end").size(), 2u);
    // 0.24 s less two rounds of 0.1 s leaves 0.04 s. The start at 0 fires inside play() and the
    // other two as the time wraps.
    EXPECT_NEAR(director->time(), 0.04, 1e-6);
}

// Stopped at 0.1 s, well before the event. stop() puts the time back to 0, whereas a play that
// runs out keeps its time at the duration. The 60 frames after it would have passed 0.5 s had it
// gone on.
TEST_F(DirectorTest, StopEndsAPlayWithoutFiringMore) {
    TimelineAsset t;
    t.duration = 1.0f;
    t.events = {event(0.5f, "Hit", "late")};
    use(t);
    director->play();
    rt.step(5);
    director->stop();
    EXPECT_FALSE(director->playing());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    rt.step(60);
    EXPECT_TRUE(recorder->hits.empty());
}

TEST_F(DirectorTest, ADestroyedDirectorFiresNothingMore) {
    TimelineAsset t;
    t.duration = 1.0f;
    // The target is Ball, which outlives the holder, so a late call would be recorded. The event
    // is due in the very first frame, while the holder still exists; having been destroyed must be
    // enough to silence its director.
    t.events = {event(0.02f, "Hit", "too late", "../Ball")};
    use(t);
    Recorder& onBall = ball->addComponent<Recorder>();
    director->play();
    holder->destroy(); // lands at the end of the next frame
    rt.step(3);
    EXPECT_TRUE(onBall.hits.empty());
}

// Both events share a time and so belong to the same walk over the due events. The walk has to
// notice the stop between them, or "after" would still fire.
TEST_F(DirectorTest, AnEventThatStopsItsDirectorEndsTheWalk) {
    TimelineAsset t;
    t.duration = 1.0f;
    t.events = {event(0.04f, "StopDirector"), event(0.04f, "Hit", "after")};
    use(t);
    director->play();
    rt.step(5);
    EXPECT_FALSE(director->playing());
    EXPECT_EQ(recorder->framesOf("stop").size(), 1u);
    EXPECT_TRUE(recorder->framesOf("after").empty());
}

// Deactivation ends the play for good. Activating the object again neither resumes nor restarts
// it, and 60 frames (1.2 s) are enough to show that the event at 0.5 s never fires.
TEST_F(DirectorTest, DeactivatingTheObjectStopsTheDirector) {
    TimelineAsset t;
    t.duration = 1.0f;
    t.events = {event(0.5f, "Hit", "late")};
    use(t);
    director->play();
    rt.step(2);
    holder->setActive(false);
    EXPECT_FALSE(director->playing());
    holder->setActive(true);
    rt.step(60);
    EXPECT_FALSE(director->playing());
    EXPECT_TRUE(recorder->hits.empty());
}

TEST_F(DirectorTest, ArgumentsOfEveryKindAndObjectPathsFromTheDirector) {
    TimelineAsset t;
    t.duration = 0.1f;
    TimelineEvent e = event(0.0f, "Args");
    TimelineArgument a;
    a.kind = TimelineArgumentKind::Bool;
    a.flag = true;
    e.arguments.push_back(a);
    // The argument is reset before each reuse, so that a value set for one kind is not carried
    // along into the next.
    a = {};
    a.kind = TimelineArgumentKind::Int;
    a.integer = -3;
    e.arguments.push_back(a);
    a = {};
    a.kind = TimelineArgumentKind::Number;
    a.number = 0.75f;
    e.arguments.push_back(a);
    a = {};
    a.kind = TimelineArgumentKind::Text;
    a.text = "hi";
    e.arguments.push_back(a);
    a = {};
    a.kind = TimelineArgumentKind::Object;
    a.path = "../Ball";
    e.arguments.push_back(a);
    t.events = {e};
    // The same operation on another object, reached through the parent.
    Recorder& other = ball->addComponent<Recorder>();
    t.events.push_back(event(0.0f, "Hit", "on ball", "../Ball"));
    use(t);
    // Both events are at time 0, so they fire inside play() and no frame has to be stepped.
    director->play();
    ASSERT_EQ(recorder->hits.size(), 1u) << rt.log.text();
    EXPECT_EQ(recorder->hits[0].what, "1|-3|0.75|hi|Ball");
    ASSERT_EQ(other.hits.size(), 1u);
    EXPECT_EQ(other.hits[0].what, "on ball");
}

// Four events that fail for different reasons share one moment, and a good one follows a frame
// later. Three tracks are unusable too: a missing target, too few values, and an alpha track on an
// object without a colour. None of this may end the play.
TEST_F(DirectorTest, FailuresAreLoggedAndTheRestGoesOn) {
    TimelineAsset t;
    t.duration = 0.1f;
    TimelineEvent badArg = event(0.02f, "Hit");
    TimelineArgument a;
    a.kind = TimelineArgumentKind::Object;
    a.path = "../Nowhere";
    badArg.arguments.push_back(a);
    TimelineEvent unknown = event(0.02f, "Missing");
    t.events = {event(0.02f, "Fail"), unknown, badArg, event(0.02f, "Hit", "x", "../Ghost"),
                event(0.04f, "Hit", "still here")};
    t.tracks = {track("../Ghost", TimelineProperty::Position, {{0, {1, 2, 3}}}),
                track("../Ball", TimelineProperty::Position, {{0, {1, 2}}}),
                track("../Ball", TimelineProperty::Alpha, {{0, {0.5f}}})};
    use(t);
    // The tracks are looked at when the play starts, so their errors are in the log before any
    // frame has run.
    director->play();
    EXPECT_EQ(errors("track 0"), 1) << rt.log.text();
    EXPECT_EQ(errors("track 1"), 1);
    EXPECT_EQ(errors("track 2"), 1) << "Ball has no colour component";
    rt.step(5);
    // The message carries the operation, its time, the full path of the object it ran on and the
    // text of the exception, which is enough to find the event in its timeline.
    EXPECT_EQ(errors("Recorder.Fail at 0.02 s on 'Play/Intro' failed: boom"), 1) << rt.log.text();
    EXPECT_EQ(errors("no operation Recorder.Missing is registered"), 1);
    EXPECT_EQ(errors("no object at '../Nowhere'"), 1);
    EXPECT_EQ(errors("no object at '../Ghost'"), 1);
    EXPECT_EQ(recorder->framesOf("still here").size(), 1u);
    // Five frames cover the 0.1 s, so the director still came to its normal end in spite of the
    // failures.
    EXPECT_FALSE(director->playing());
}

TEST_F(DirectorTest, SoundsPlayOnceOnTheSourceObject) {
    AudioEngine audio;
    AudioSource& source = ball->addComponent<AudioSource>();
    TimelineAsset t;
    t.duration = 0.1f;
    TimelineSound s;
    s.time = 0.04f;
    s.source = "../Ball";
    // As many samples as the mix rate make exactly one second of sound. It is still audible when
    // the test ends, so a second start would raise the count to 2.
    s.clip = AssetRef<AudioClip>(std::make_shared<AudioClip>(AudioClip::fromMono(
                                     std::vector<float>(kDefaultMixRate, 0.1f), kDefaultMixRate)),
                                 "test clip");
    t.sounds = {s};
    use(t);
    director->play();
    // At 0.02 s the sound is not yet due; the next frame reaches its time of 0.04 s.
    rt.step();
    EXPECT_EQ(source.oneShotsPlaying(), 0u);
    rt.step();
    EXPECT_EQ(source.oneShotsPlaying(), 1u);
    rt.step(10);
    EXPECT_EQ(source.oneShotsPlaying(), 1u) << "once: the clip lasts a second";
    EXPECT_EQ(errors(), 0) << rt.log.text();
}

// -- Tracks

TEST_F(DirectorTest, TracksSetTheirPropertiesOverTime) {
    Tinted& tint = ball->addComponent<Tinted>();
    Object& flag = root->createChild("Flag");
    TimelineAsset t;
    t.duration = 1.0f;
    // Rotation takes one value, the angle about z in degrees. The empty target of the last track
    // moves the director's own object.
    t.tracks = {
        track("../Ball", TimelineProperty::Position, {{0, {0, 0, 0}}, {1, {10, -4, 2}}}),
        track("../Ball", TimelineProperty::Rotation, {{0.5f, {90}}, {1, {180}}}),
        track("../Ball", TimelineProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 2, 1}}}),
        track("../Ball", TimelineProperty::Color, {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 0}}}),
        track("../Flag", TimelineProperty::Active, {{0, {1}}, {0.5f, {0}}, {0.75f, {1}}}),
        track("", TimelineProperty::Position, {{0, {0, 0, 0}}, {1, {1, 0, 0}}},
              TimelineInterpolation::Curve),
    };
    // The colour track needs the name of the component that holds the colour. Index 3 is its place
    // in the list above.
    t.tracks[3].component = "Tinted";
    use(t);
    // A quarter is exact in binary, so the frames fall precisely on the keys at 0.5 and 0.75.
    rt.clock->setStep(0.25);
    // Starting the play already applies the values of time 0, before any frame has run.
    director->play();
    const Transform& b = ball->transform();
    EXPECT_EQ(b.localPosition, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(b.localEulerAngles.z, 90) << "before its first key: the first key's value";
    EXPECT_TRUE(flag.activeSelf());
    rt.step(); // 0.25
    // A quarter of the way along each linear track: x is 10 * 0.25 = 2.5, y is -4 * 0.25 = -1, and
    // the x scale is 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(b.localPosition.x, 2.5f, 1e-5);
    EXPECT_NEAR(b.localPosition.y, -1.0f, 1e-5);
    EXPECT_NEAR(b.localScale.x, 1.5f, 1e-5);
    EXPECT_NEAR(tint.color.r, 0.75f, 1e-5);
    EXPECT_NEAR(tint.color.a, 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(tint.other, 7) << "only the colour is touched";
    // Curve with flat tangents eases in: smoothstep(0.25) = 0.15625.
    EXPECT_NEAR(holder->transform().localPosition.x, 0.15625f, 1e-5);
    rt.step(); // 0.5
    // The frame falls exactly on the key that switches the flag off, and that key already counts.
    EXPECT_FALSE(flag.activeSelf());
    EXPECT_FLOAT_EQ(b.localEulerAngles.z, 90);
    rt.step(); // 0.75
    EXPECT_TRUE(flag.activeSelf());
    // Halfway between the keys at 0.5 and 1, so halfway between 90 and 180 degrees.
    EXPECT_NEAR(b.localEulerAngles.z, 135, 1e-4);
    rt.step(); // 1: the end, exactly the last keys
    EXPECT_FALSE(director->playing());
    // Compared exactly, without a tolerance: at the end the last key's values are set as they
    // stand and not as a rounded blend.
    EXPECT_EQ(b.localPosition, Vec3(10, -4, 2));
    EXPECT_EQ(tint.color, (Color{0, 0, 1, 0}));
    rt.step(3);
    EXPECT_EQ(b.localPosition, Vec3(10, -4, 2)) << "objects keep the end values";
}

// An alpha track changes only the fourth component. The others are unequal values, so a track that
// wrote a whole new colour would show in the exact comparison.
TEST_F(DirectorTest, AlphaTrackKeepsTheColour) {
    Tinted& tint = ball->addComponent<Tinted>();
    tint.color = {0.2f, 0.4f, 0.6f, 1};
    TimelineAsset t;
    t.duration = 0.5f;
    t.tracks = {track("../Ball", TimelineProperty::Alpha, {{0, {1}}, {0.5f, {0}}})};
    t.tracks[0].component = "Tinted";
    use(t);
    director->play();
    // 0.6 s, past the end of the 0.5 s timeline, so alpha has come to exactly 0.
    rt.step(30);
    EXPECT_EQ(tint.color, (Color{0.2f, 0.4f, 0.6f, 0}));
}

// -- Files

std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(path) << text;
    return path;
}

TEST_F(DirectorTest, TimelineFilesLoadAndReportTheirProblems) {
    // The target is relative and belongs to no particular scene, which is what later lets two
    // copies of a template share the file.
    const std::string good = writeTemp("good_timeline.json", R"({
        "duration": 0.5,
        "tracks": [ { "target": "../Ball", "property": "Position", "interpolation": "Linear",
                      "keys": [ { "time": 0, "value": [0, 0, 0] },
                                { "time": 0.5, "value": [5, 0, 0] } ] } ],
        "events": [ { "time": 0.1, "target": "", "component": "Recorder", "operation": "Hit",
                      "arguments": [ { "kind": "Text", "text": "from file" } ] } ] })");
    // Three separate faults: a Scale key with two values, an event at 0.9 s in a timeline of 0.5
    // s, and an operation that is not registered. Each is to be reported once.
    const std::string bad = writeTemp("bad_timeline.json", R"({
        "duration": 0.5,
        "tracks": [ { "target": "../Ball", "property": "Scale",
                      "keys": [ { "time": 0, "value": [1, 1] } ] } ],
        "events": [ { "time": 0.9, "component": "Recorder", "operation": "Hit" },
                    { "time": 0.1, "component": "Recorder", "operation": "Nope" } ] })");
    // Emptied so that the loads below read the files just written and not an asset kept from
    // earlier.
    AssetStore::clear();
    AssetRef<TimelineAsset> g;
    g.load(good);
    EXPECT_EQ(errors(), 0) << rt.log.text();
    AssetRef<TimelineAsset> b;
    b.load(bad);
    // These errors come from loading alone, as nothing has been played. The message names the
    // track, its property, its target and the key.
    EXPECT_EQ(errors("track 0 (Scale of '../Ball'): key 0 has 2 values, Scale needs 3"), 1)
        << rt.log.text();
    EXPECT_EQ(errors("past the end"), 1);
    EXPECT_EQ(errors("no operation Recorder.Nope"), 1);

    // A template whose director names the good file: every copy plays it on its own objects.
    auto tmpl = loadTemplateFromText(R"({ "objects": [ { "name": "Scene", "children": [
        { "name": "Intro", "components": [ { "type": "Recorder" },
            { "type": "PlayableDirector", "timeline": ")" +
                                         good + R"(" } ] },
        { "name": "Ball" } ] } ] })",
                                     "test template");
    Object& one = instantiate(*tmpl, Vec3{});
    Object& two = instantiate(*tmpl, Vec3{});
    auto* d1 = one.find("Intro")->getComponent<PlayableDirector>();
    auto* d2 = two.find("Intro")->getComponent<PlayableDirector>();
    ASSERT_TRUE(d1 && d2);
    // Addresses are compared, not contents: both directors refer to one asset. The state of a play
    // therefore has to live in the director.
    EXPECT_EQ(&d1->timeline.get(), &d2->timeline.get()) << "copies share the asset";
    // Only the first copy is played. Its ball ends at 5 while the second copy's stays at 0, so the
    // shared paths are resolved from each director's own object.
    d1->play();
    rt.step(30);
    EXPECT_FLOAT_EQ(one.find("Ball")->transform().localPosition.x, 5);
    EXPECT_FLOAT_EQ(two.find("Ball")->transform().localPosition.x, 0);
    EXPECT_EQ(one.find("Intro")->getComponent<Recorder>()->framesOf("from file").size(), 1u);
    std::remove(good.c_str());
    std::remove(bad.c_str());
    AssetStore::clear();
}

TEST(TimelinePaths, ResolveFromAnObject) {
    // A tree built on its own, without a runtime or scene: resolving a path needs only the links
    // between parents and children.
    Object top("Top");
    Object& a = top.createChild("A");
    Object& b = a.createChild("B");
    Object& c = top.createChild("C");
    struct Case {
        // Empty and "." mean the object itself, and "." steps or a trailing slash change nothing.
        // A name is looked up among the children only, so "C" from A finds nothing although C is
        // its sibling. Climbing above the root gives null: from B, "../../../C" goes to A, to Top
        // and then past it.
        Object* from;
        const char* path;
        Object* expected;
    } cases[] = {
        {&a, "", &a},       {&a, ".", &a},         {&a, "B", &b},
        {&b, "..", &a},     {&b, "../../C", &c},   {&a, "./B/", &b},
        {&a, "C", nullptr}, {&top, "..", nullptr}, {&b, "../../../C", nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(resolveTimelinePath(*k.from, k.path), k.expected) << k.path;
}

} // namespace
