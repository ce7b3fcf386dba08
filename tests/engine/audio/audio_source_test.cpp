/*
 * Plays clips with known samples through AudioSource components and compares the mixed output
 * value by value. A test sets up a source on an object of a live scene, calls play, playOneShot or
 * stop, then pulls frames from the engine by hand and checks the samples, the voice count and the
 * log. A source is never handed an engine: it uses the AudioEngine that exists when it plays, so
 * one must be alive by then. The last tests fill a source from JSON and content files, and call
 * its operations by name through the type registry.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "audio_test_clips.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sdl/wav_clip_loader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/object.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"
#include "engine/data/type_registry.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::AssetRef;
using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// Puts a clip built in memory into the form that setClip and playOneShot take; "test" fills the
// place of an asset path.
AssetRef<AudioClip> ref(std::shared_ptr<AudioClip> clip) {
    return AssetRef<AudioClip>(clip, "test");
}

// A live scene and an engine that the test mixes by hand, so every sample can be checked.
class AudioSourceTest : public ::testing::Test {
protected:
    testing_support::TestRuntime rt;
    // Declared after rt, so it is destroyed first. Sources still playing at the end of a test
    // therefore outlive their engine, the case that VoicesOnAnEngineThatIsGoneAreForgotten checks.
    engine::AudioEngine audio;
    // Shared by the sources from makeSource, so a SetFloat on it changes the level of voices that
    // are already playing.
    std::shared_ptr<AudioMixer> mixer = audio_test::gameMixer();

    /// A source on a new object, set up while the object is inactive so that playOnAwake
    /// does not fire before the fields are in; activate() wakes it.
    AudioSource& makeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false,
                            const char* group = "SFX") {
        engine::Object& o = rt.scene().createObject("Speaker");
        o.setActive(false);
        AudioSource& s = o.addComponent<AudioSource>();
        // A null clip becomes an empty reference, not a reference wrapped around a null pointer.
        s.setClip(clip ? ref(clip) : AssetRef<AudioClip>());
        s.setPlayOnAwake(playOnAwake);
        // The group name is not checked here. A name the mixer lacks throws only when the source
        // plays, as BadRoutingAndMissingClipsRaise relies on.
        s.setOutput(AssetRef<AudioMixer>(mixer, "mixer.json"), group);
        o.setActive(true);
        return s;
    }

    // Advances the engine by the given number of frames, so successive calls return successive
    // samples. The buffer holds two floats a frame; the left one is enough because the test clips
    // carry the same value on both channels.
    std::vector<float> mix(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        audio.mix(out.data(), frames);
        return audio_test::left(out);
    }
};

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceFromItsFirstFrame) {
    AudioSource& s = makeSource(audio_test::clipOf({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(mix(2), (std::vector<float>{0.1f, 0.2f}));
    s.play();
    EXPECT_EQ(mix(2), (std::vector<float>{0.1f, 0.2f})) << "one voice, from the start again";
    EXPECT_EQ(audio.voiceCount(), 1u);
    // Two of the five frames were heard since the restart, so three remain and the fourth output
    // frame is silence.
    EXPECT_EQ(mix(4), (std::vector<float>{0.3f, 0.4f, 0.5f, 0.0f}));
    EXPECT_FALSE(s.isPlaying()) << "a clip that does not loop ends by itself";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndOutliveALaterPlay) {
    AudioSource& s = makeSource(audio_test::constantClip(10, 0.25f));
    s.setLoop(true);
    s.play();
    const auto shot = ref(audio_test::constantClip(3, 0.125f));
    s.playOneShot(shot);
    s.playOneShot(shot); // twice in one frame: two copies
    EXPECT_EQ(s.oneShotsPlaying(), 2u);
    // The looping main voice gives 0.25 and the two copies 0.125 each: 0.5. These values are exact
    // in binary, so the sums can be compared with ==.
    EXPECT_EQ(mix(1), (std::vector<float>{0.5f}));

    s.play(); // restarts the main voice only
    EXPECT_EQ(s.oneShotsPlaying(), 2u);
    // The one-shots are three frames long and one frame is already mixed, so these two use them up
    // and only the main voice's 0.25 is left afterwards.
    EXPECT_EQ(mix(2), (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(s.oneShotsPlaying(), 0u) << "one-shots end by themselves";
    EXPECT_EQ(mix(1), (std::vector<float>{0.25f}));
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheMainVoiceAndItsOneShots) {
    AudioSource& s = makeSource(audio_test::constantClip(10, 0.25f));
    s.play();
    s.playOneShot(ref(audio_test::constantClip(10, 0.25f)));
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0u);
    EXPECT_EQ(mix(1), (std::vector<float>{0.0f}));
    s.stop(); // nothing left: fine
}

// Each row is one way out of the scene. The lambdas capture nothing, which lets them be stored as
// plain function pointers.
TEST_F(AudioSourceTest, LeavingTheSceneInAnyWayStopsEveryVoice) {
    const struct {
        const char* how;
        void (*leave)(AudioSource&);
    } ways[] = {
        {"disabled", [](AudioSource& s) { s.setEnabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.object().setActive(false); }},
        {"component destroyed", [](AudioSource& s) { s.destroy(); }},
        {"object destroyed", [](AudioSource& s) { s.object().destroy(); }},
    };
    for (const auto& way : ways) {
        // Every pass needs a new source, since some of the ways destroy the component or its
        // object.
        AudioSource& s = makeSource(audio_test::constantClip(1000, 0.25f));
        s.setLoop(true);
        s.play();
        s.playOneShot(ref(audio_test::constantClip(1000, 0.25f)));
        // Exactly two also shows that the pass before left no voice behind.
        ASSERT_EQ(audio.voiceCount(), 2u);
        way.leave(s);
        rt.step(); // destruction happens at the end of the frame
        EXPECT_EQ(audio.voiceCount(), 0u) << way.how;
        EXPECT_EQ(mix(1), (std::vector<float>{0.0f})) << way.how;
    }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
    // makeSource activates the object as its last step, so the voice has already started when it
    // returns.
    AudioSource& s = makeSource(audio_test::constantClip(1000, 0.25f), true);
    EXPECT_TRUE(s.isPlaying());
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.setEnabled(true);
    EXPECT_TRUE(s.isPlaying()) << "re-enabling starts it again";

    AudioSource& quiet = makeSource(audio_test::constantClip(1000, 0.25f), false);
    EXPECT_FALSE(quiet.isPlaying());
    // Waking with no clip is passed over quietly, unlike playOneShot with an empty reference,
    // which throws.
    AudioSource& empty = makeSource(nullptr, true);
    EXPECT_FALSE(empty.isPlaying()) << "no clip, nothing to play";
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error), 0) << rt.log.text();
}

TEST_F(AudioSourceTest, ADisabledSourceWarnsAndPlaysNothing) {
    AudioSource& s = makeSource(audio_test::constantClip(10, 0.25f));
    s.setEnabled(false);
    s.play();
    s.playOneShot(ref(audio_test::constantClip(10, 0.25f)));
    EXPECT_EQ(audio.voiceCount(), 0u);
    // One warning for play and one for playOneShot, each naming the object, "Speaker".
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning, "Speaker"), 2) << rt.log.text();
}

TEST_F(AudioSourceTest, VolumeScalesEveryVoiceAndAppliesAtOnce) {
    AudioSource& s = makeSource(audio_test::constantClip(10, 0.5f));
    s.setVolume(0.5f);
    s.play();
    s.playOneShot(ref(audio_test::constantClip(10, 0.5f)), 0.5f);
    // The main voice gives 0.5 * 0.5 = 0.25. The one-shot is scaled by its own 0.5 and by the
    // source's volume: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_EQ(mix(1), (std::vector<float>{0.25f + 0.125f}));
    s.setVolume(1.0f);
    EXPECT_EQ(mix(1), (std::vector<float>{0.5f + 0.25f})) << "the one-shot keeps its scale";
    // Volume is held to 0..1, so 3 becomes 1 and -1 becomes 0.
    s.setVolume(3.0f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.setVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
    // At volume 0 the voice is silent but not ended: three of its ten frames are mixed, and it
    // still counts as playing.
    EXPECT_EQ(mix(1), (std::vector<float>{0.0f}));
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, LoopCanBeSetWhilePlaying) {
    AudioSource& s = makeSource(audio_test::clipOf({0.1f, 0.2f}));
    s.play();
    s.setLoop(true);
    // Five frames stop one frame into the third pass of the two-frame clip. With the loop turned
    // off, the voice finishes that pass with 0.2 and then ends.
    EXPECT_EQ(mix(5), (std::vector<float>{0.1f, 0.2f, 0.1f, 0.2f, 0.1f}));
    EXPECT_TRUE(s.isPlaying());
    s.setLoop(false);
    EXPECT_EQ(mix(2), (std::vector<float>{0.2f, 0.0f}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipEndsTheOldOneButNotTheOneShots) {
    AudioSource& s = makeSource(audio_test::constantClip(10, 0.25f));
    s.play();
    s.playOneShot(ref(audio_test::constantClip(10, 0.125f)));
    s.setClip(ref(audio_test::constantClip(10, 0.5f)));
    EXPECT_FALSE(s.isPlaying());
    // Only the one-shot is heard: setting a clip ends the main voice but does not start the new
    // one. After play the sum is 0.5 + 0.125.
    EXPECT_EQ(mix(1), (std::vector<float>{0.125f}));
    s.play();
    EXPECT_EQ(mix(1), (std::vector<float>{0.625f}));
}

TEST_F(AudioSourceTest, TheOutputGroupsLevelApplies) {
    AudioSource& sfx = makeSource(audio_test::constantClip(100, 0.25f), false, "SFX");
    AudioSource& music = makeSource(audio_test::constantClip(100, 0.5f), false, "Music");
    AudioSource& top = makeSource(audio_test::constantClip(100, 0.125f), false, "");
    sfx.play();
    music.play();
    top.play();
    EXPECT_EQ(mix(1), (std::vector<float>{0.875f}));
    // A level of -80 must mute completely, as the exact comparison leaves no room for a faint
    // remainder: 0.875 - 0.25 = 0.625.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -80.0f));
    EXPECT_EQ(mix(1), (std::vector<float>{0.625f}));
    ASSERT_TRUE(mixer->SetFloat("BGVolume", -80.0f));
    EXPECT_EQ(mix(1), (std::vector<float>{0.125f})) << "an empty group name is the top group";
    EXPECT_TRUE(sfx.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    // The muted voice kept its place among the playing ones, so raising the level brings it back
    // without another play: 0.125 + 0.25.
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", 0.0f));
    EXPECT_EQ(mix(1), (std::vector<float>{0.375f}));
}

TEST_F(AudioSourceTest, BadRoutingAndMissingClipsRaise) {
    // Group names are case-sensitive: the mixer has "SFX", not "Sfx".
    AudioSource& typo = makeSource(audio_test::constantClip(10, 0.25f), false, "Sfx");
    EXPECT_THROW(typo.play(), std::invalid_argument);
    EXPECT_THROW(typo.playOneShot(ref(audio_test::constantClip(10, 0.25f))), std::invalid_argument);

    AudioSource& unmixed = makeSource(audio_test::constantClip(10, 0.25f));
    unmixed.setOutput({}, "SFX"); // its mixer could not load
    {
        // Captures this block only. Two plays must give a single warning, so the source remembers
        // that it has already said so.
        engine::Log::Capture log;
        unmixed.play();
        unmixed.play();
        EXPECT_EQ(log.count(engine::LogLevel::Warning, "output group 'SFX' but no mixer; playing "
                                                       "unmixed"),
                  1)
            << log.text();
    }
    EXPECT_EQ(mix(1), (std::vector<float>{0.25f})) << "no mixer: heard at the source's volume";
    unmixed.setOutput({}, "");

    EXPECT_THROW(unmixed.playOneShot(AssetRef<AudioClip>()), engine::MissingReferenceError);
    // The two plays share one main voice, and the calls that threw added none.
    EXPECT_EQ(audio.voiceCount(), 1u);
}

// Uses no fixture, so no AudioEngine exists. Only play needs one and throws; the queries answer as
// if nothing played, and stop and the setters do nothing audible.
TEST(AudioSourceWithoutEngine, PlayRaisesAndTheRestIsQuiet) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Speaker");
    AudioSource& s = o.addComponent<AudioSource>();
    s.setClip(ref(audio_test::constantClip(10, 0.25f)));
    EXPECT_THROW(s.play(), std::logic_error);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0u);
    s.stop();
    s.setLoop(true);
    s.setVolume(0.5f);
}

TEST(AudioSourceWithoutEngine, VoicesOnAnEngineThatIsGoneAreForgotten) {
    testing_support::TestRuntime rt;
    engine::Object& o = rt.scene().createObject("Speaker");
    AudioSource& s = o.addComponent<AudioSource>();
    s.setClip(ref(audio_test::constantClip(10, 0.25f)));
    {
        // Ends with the block while the source still has a voice on it. After that, isPlaying and
        // stop must cope with an engine that no longer exists, and the next play must go to the
        // second one.
        engine::AudioEngine first;
        s.play();
        EXPECT_TRUE(s.isPlaying());
    }
    EXPECT_FALSE(s.isPlaying());
    s.stop();
    engine::AudioEngine second;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(second.voiceCount(), 1u);
}

// Adds what loading by name needs: the registered types, the WAV loader and the real content
// folder as data path. The asset store is cleared before and after, so a mixer level changed in
// one test does not carry over to the next.
class AudioSourceData : public AudioSourceTest {
protected:
    void SetUp() override {
        engine::registerAudioTypes();
        engine::registerWavClipLoader();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
    }
    void TearDown() override { engine::AssetStore::clear(); }
};

TEST_F(AudioSourceData, FieldsLoadFromAuthoredData) {
    engine::Object& o = rt.scene().createObject("Music");
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    engine::readJson(R"({"clip": "sounds/music.wav", "mixer": "audio/mixer.json",
                         "outputGroup": "Music", "volume": 2.5, "loop": true,
                         "playOnAwake": true})",
                     s);
    ASSERT_TRUE(s.clip());
    EXPECT_EQ(s.clip()->sampleRate(), audio.sampleRate());
    EXPECT_EQ(s.clip().path(), "sounds/music.wav");
    ASSERT_TRUE(s.mixer());
    EXPECT_EQ(s.outputGroup(), "Music");
    EXPECT_EQ(s.volume(), 1.0f) << "volume is clamped to 0..1";
    EXPECT_TRUE(s.loop());
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());

    // Muting the music through the shared mixer asset silences it.
    engine::AssetRef<AudioMixer> same;
    // Loading the same path gives the same mixer object that the source holds, so the change
    // reaches its playing voice.
    same.load("audio/mixer.json");
    ASSERT_TRUE(same->SetFloat("BGVolume", -80.0f));
    for (float x : mix(64))
        ASSERT_EQ(x, 0.0f);
    EXPECT_TRUE(s.isPlaying());

    // Assets are written back as their paths, and the volume as the clamped 1, not the authored
    // 2.5.
    EXPECT_EQ(engine::writeJson(s),
              R"({"clip":"sounds/music.wav","mixer":"audio/mixer.json","outputGroup":"Music",)"
              R"("volume":1,"loop":true,"playOnAwake":true})");
}

TEST_F(AudioSourceData, IsRegisteredWithItsOperations) {
    auto c = engine::TypeRegistry::create("AudioSource");
    ASSERT_NE(dynamic_cast<AudioSource*>(c.get()), nullptr);
    EXPECT_EQ(engine::TypeRegistry::nameOf(*c), "AudioSource");

    engine::Object& o = rt.scene().createObject("Speaker");
    o.setActive(false);
    AudioSource& s = o.addComponent<AudioSource>();
    // Off, so that only the invoked "Play" can have started the voice.
    s.setPlayOnAwake(false);
    s.setClip(ref(audio_test::constantClip(100, 0.25f)));
    o.setActive(true);
    engine::TypeRegistry::invoke(o, "AudioSource", "Play", {});
    EXPECT_TRUE(s.isPlaying());
    engine::TypeRegistry::invoke(o, "AudioSource", "Stop", {});
    EXPECT_FALSE(s.isPlaying());
}

} // namespace
