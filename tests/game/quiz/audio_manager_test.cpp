// The sound component: the mixer's levels for the music and effects switches, effects by kind
// from the sound table, music restarts, missing references, and the authored template.
#include "game/quiz/audio_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sdl/wav_clip_loader.hpp"
#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/data/type_registry.hpp"
#include "game/quiz/register_sound_types.hpp"
#include "support/test_runtime.hpp"

namespace {

using Games::Pennantia::AudioManager;
using Games::Pennantia::AudioType;

// Each test gets its own runtime and audio engine, while the asset store is shared by the process
// and is therefore cleared before and after. Scene time moves with rt.step() and sound time with
// mix(), so a test has to advance whichever one it depends on.
class AudioManagerTest : public ::testing::Test {
protected:
    // The types and the WAV loader must be registered, and the data path set, before load() parses
    // a scene that names those components and relative asset paths. This runs before every test,
    // so the registrations have to bear being repeated.
    void SetUp() override {
        engine::registerAudioTypes();
        engine::registerWavClipLoader();
        Games::Pennantia::RegisterSoundTypes();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear(); // a fresh mixer: levels written here stay in the asset
    }
    void TearDown() override { engine::AssetStore::clear(); }

    /// A scene with the manager, its two sources on the content mixer and the given rows
    /// (JSON objects). Leave out a source by passing false.
    AudioManager& load(const std::string& rows, bool sfxSource = true, bool musicSource = true,
                       bool mixer = true, const std::string& mixerFile = "audio/mixer.json") {
        // Passing false for a source or the mixer drops only the manager's field. The child
        // objects Music and SFX stay in the scene with their own mixer settings.
        std::string text =
            R"({ "objects": [ { "name": "Audio", "components": [
            { "type": "AudioManager", )" +
            std::string(mixer ? R"("audioMixerGroup": "audio/mixer.json",)" : "") +
            (sfxSource ? R"("sfxAudioSource": "Audio/SFX",)" : "") +
            (musicSource ? R"("musicAudioSource": "Audio/Music",)" : "") + R"("audios": [ )" +
            rows + R"( ] } ],
          "children": [
            { "name": "Music", "components": [ { "type": "AudioSource",
                "clip": "sounds/music.wav", "mixer": "audio/mixer.json", "outputGroup": "Music",
                "playOnAwake": true } ] },
            { "name": "SFX", "components": [ { "type": "AudioSource",
                "mixer": "audio/mixer.json", "outputGroup": "SFX", "playOnAwake": false } ] }
          ] } ] })";
        // Swaps the mixer path wherever it occurs: in the manager and in both sources, three
        // places when the manager has its field. The search resumes after the inserted text, so
        // the loop ends even when the path is replaced by itself.
        const std::string shipped = "audio/mixer.json";
        for (std::size_t at = text.find(shipped); at != std::string::npos;
             at = text.find(shipped, at + mixerFile.size()))
            text.replace(at, shipped.size(), mixerFile);
        rt.runtime.setScene(engine::loadSceneFromText(text, "audio.json"));
        // A load is expected to log no warning or error unless the test asks for a broken asset,
        // through another mixer file or a row containing the word "missing". Fields that are
        // merely left out do not lift this check, so they must stay quiet at load.
        if (mixerFile == "audio/mixer.json" && rows.find("missing") == std::string::npos) {
            EXPECT_EQ(
                rt.log.count(engine::LogLevel::Warning) + rt.log.count(engine::LogLevel::Error), 0)
                << rt.log.text();
        }
        // Read before any rt.step(), so the manager has to set Instance while the scene loads. The
        // reference is good only as long as that scene is.
        return AudioManager::Instance.get();
    }
    // Loads by the same path as the scene, so the tests see the levels the manager writes. The
    // returned reference outlives the local m and depends on the asset being held elsewhere.
    engine::AudioMixer& mixer() {
        engine::AssetRef<engine::AudioMixer> m;
        m.load("audio/mixer.json");
        return m.get();
    }
    float level(const char* parameter) {
        // A value no test expects, so if the lookup fails and leaves db alone, the caller's
        // comparison fails too.
        float db = 12345;
        EXPECT_TRUE(mixer().GetFloat(parameter, db)) << parameter;
        return db;
    }
    /// Mixes seconds of output; returns the largest absolute sample.
    float mix(double seconds) {
        // The buffer holds two interleaved channels, while mix() is given frames, hence the
        // doubling here and the halving below. At 48000 samples a second, 0.5 s would be 24000
        // frames in 48000 floats.
        std::vector<float> out(static_cast<std::size_t>(seconds * audio.sampleRate()) * 2);
        audio.mix(out.data(), static_cast<int>(out.size() / 2));
        float peak = 0;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    testing_support::TestRuntime rt;
    // Declared after rt, so it is constructed after the runtime and destroyed before it.
    engine::AudioEngine audio;
};

// ButtonClick appears twice on purpose, with a short clip first and a long one second, so a test
// can tell which row answered. BatHit has no row and serves as the kind that is not found.
const char* kRows = R"({ "audioType": "ButtonClick", "clip": "sounds/click.wav" },
                       { "audioType": "ButtonClick", "clip": "sounds/win.wav" },
                       { "audioType": "GameWin", "clip": "sounds/win.wav" },
                       { "audioType": "GameLose", "clip": "sounds/lose.wav" })";

// Exact comparison is right here, because 0, -80, -12 and -6 are all exact as floats and should be
// stored as written. The case that flips one switch also checks that the other level has not
// moved.
TEST_F(AudioManagerTest, TheSwitchesSetExactlyZeroAndMinusEightyDecibels) {
    struct Case {
        const char* what;
        bool music; // which switch
        bool on;
        float bg, sfx; // the levels afterwards, from -12 / -6
    };
    const Case cases[] = {
        {"music on", true, true, 0.0f, -6.0f},
        {"music off", true, false, -80.0f, -6.0f},
        {"effects on", false, true, -12.0f, 0.0f},
        {"effects off", false, false, -12.0f, -80.0f},
    };
    AudioManager& m = load(kRows);
    for (const auto& c : cases) {
        // Levels persist in the mixer from case to case, so both are reset each time. Without
        // this, "music off" would leave BGVolume at -80 and "effects on" would not find its
        // expected -12.
        ASSERT_TRUE(mixer().SetFloat("BGVolume", -12.0f));
        ASSERT_TRUE(mixer().SetFloat("SFXVolume", -6.0f));
        if (c.music)
            m.ToggleMuteBGMusic(c.on);
        else
            m.ToggleMuteSFX(c.on);
        EXPECT_EQ(level("BGVolume"), c.bg) << c.what;
        EXPECT_EQ(level("SFXVolume"), c.sfx) << c.what;
    }
}

TEST_F(AudioManagerTest, EffectsOverlapAndTheFirstRowOfAKindAnswersForIt) {
    AudioManager& m = load(kRows);
    rt.step();
    m.PlaySFX(AudioType::ButtonClick);
    m.PlaySFX(AudioType::ButtonClick);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 2u) << "two copies in one frame";
    // Longer than the 0.07 s click but far shorter than the 2 s clip, so a count of zero
    // afterwards proves which row was used.
    mix(0.1);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 0u)
        << "both were the 0.07 s click of the first row, not the 2 s clip of the second";
    m.PlaySFX(AudioType::BatHit);
    m.PlaySFX(AudioType::None);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 0u) << "no row: nothing, silently";
    m.PlaySFX(AudioType::GameWin);
    // Stops inside the 2 s clip, so the one-shot must still be counted.
    mix(1.5);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 1u);
    EXPECT_TRUE(m.MusicSource()->isPlaying()) << "effects leave the music alone";
}

// Muting changes the level, not playback. The effect is started while muted and has to become
// audible later without a second PlaySFX call.
TEST_F(AudioManagerTest, AMutedEffectStillPlaysButIsNotHeard) {
    AudioManager& m = load(kRows);
    rt.step();
    // The music is silenced as well, because mix() returns the peak of the whole output and could
    // not otherwise show that the effect is silent.
    m.ToggleMuteBGMusic(false);
    m.ToggleMuteSFX(false);
    m.PlaySFX(AudioType::GameWin);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 1u) << "nothing is skipped";
    EXPECT_EQ(mix(0.5), 0.0f);
    m.ToggleMuteSFX(true);
    EXPECT_GT(mix(0.5), 0.01f) << "the same one-shot, heard once switched on";
    // Effects go off before the music comes on, so the sound in the last mix can only be the
    // music. The one-shot itself is still running, 1.0 s into its 2 s.
    m.ToggleMuteSFX(false);
    m.ToggleMuteBGMusic(true);
    EXPECT_GT(mix(0.5), 0.01f) << "the music";
}

TEST_F(AudioManagerTest, PlayMusicRestartsFromTheBeginningAndAnUnknownKindKeepsTheMusic) {
    AudioManager& m = load(kRows);
    // The same source is watched throughout, as PlayMusic is expected to change its clip rather
    // than use another source.
    engine::AudioSource& music = m.MusicSource().get();
    EXPECT_FALSE(music.loop());
    EXPECT_TRUE(music.isPlaying()) << "the source's own scene settings start the music";
    rt.step();
    EXPECT_TRUE(music.loop()) << "set on the first frame";

    music.setLoop(false); // so that the clip's end shows where it was started
    m.PlayMusic(AudioType::GameWin);
    EXPECT_EQ(music.clip().path(), "sounds/win.wav");
    EXPECT_TRUE(music.isPlaying());
    mix(1.5);
    m.PlayMusic(AudioType::GameWin); // the same kind again: from the start
    mix(1.0);
    EXPECT_TRUE(music.isPlaying()) << "2.5 s after the first start of a 2 s clip";
    m.PlayMusic(AudioType::BatHit);
    EXPECT_EQ(music.clip().path(), "sounds/win.wav");
    EXPECT_TRUE(music.isPlaying()) << "no row: the music goes on";
    // The restarted clip was 1.0 s in, so 1.1 s more passes its 2 s end. This also shows that the
    // BatHit call did not restart it: from a new start it would be at 1.1 s and still playing.
    mix(1.1);
    EXPECT_FALSE(music.isPlaying());
}

// The first frame reports the missing source in the log instead of throwing out of rt.step(),
// while direct calls throw. PlaySFX looks for the row before it needs the source, which is why
// BatHit passes and ButtonClick does not.
TEST_F(AudioManagerTest, UnassignedReferencesRaiseWhenTheyAreNeeded) {
    AudioManager& noSources = load(kRows, false, false, false);
    rt.step();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "'Audio'"), 1)
        << "the first frame's loop flag needs the music source";
    EXPECT_THROW(noSources.PlaySFX(AudioType::ButtonClick), engine::MissingReferenceError);
    EXPECT_NO_THROW(noSources.PlaySFX(AudioType::BatHit)) << "a kind with no row needs nothing";
    EXPECT_THROW(noSources.PlayMusic(AudioType::GameWin), engine::MissingReferenceError);
    EXPECT_THROW(noSources.ToggleMuteBGMusic(true), engine::MissingReferenceError);
    EXPECT_THROW(noSources.ToggleMuteSFX(false), engine::MissingReferenceError);
}

// Sound never stops play: a clip that cannot load is named once, when its scene loads, and plays
// as silence; with no mixer the sources play unmixed and the switches set their volumes.
TEST_F(AudioManagerTest, AClipThatCannotLoadIsSilentAndNoMixerMeansUnmixedOutput) {
    // The music and effects sources exist, but one clip and the mixer cannot load. The load check
    // in the fixture is skipped here, so the expected errors are counted below instead.
    AudioManager& m = load(R"({ "audioType": "ButtonClick", "clip": "sounds/missing.wav" },
                { "audioType": "GameWin", "clip": "sounds/win.wav" })",
                           true, true, true, "audio/missing.json");
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "sounds/missing.wav"), 1) << rt.log.text();
    EXPECT_EQ(rt.log.count(engine::LogLevel::Error, "audio/missing.json"), 3)
        << "the manager's and both sources' fields, each named: " << rt.log.text();
    rt.step();
    // The log length is taken after the first frame, so that any line added by the two silent
    // plays shows up as a difference.
    const int linesBefore = static_cast<int>(rt.log.lines().size());
    EXPECT_NO_THROW(m.PlaySFX(AudioType::ButtonClick));
    EXPECT_NO_THROW(m.PlaySFX(AudioType::ButtonClick));
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 0u) << "silence";
    EXPECT_EQ(static_cast<int>(rt.log.lines().size()), linesBefore) << "nothing more is said";

    m.ToggleMuteBGMusic(false);
    m.ToggleMuteSFX(false);
    m.PlaySFX(AudioType::GameWin);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 1u);
    EXPECT_EQ(mix(0.5), 0.0f) << "both switched off";
    // The one-shot is 0.5 s into its 2 s clip and the music volume is still 0, so whatever is
    // heard next comes from the effect.
    m.ToggleMuteSFX(true);
    EXPECT_GT(mix(0.5), 0.01f) << "the effect, unmixed, once switched on";
    EXPECT_EQ(m.SfxSource()->volume(), 1.0f) << "back at its authored volume";
    EXPECT_EQ(m.MusicSource()->volume(), 0.0f);
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning, "playing unmixed"), 2)
        << "once per source: " << rt.log.text();
}

TEST_F(AudioManagerTest, TheAuthoredTemplateHasOneRowPerKindAndLoopingMusic) {
    auto t = engine::loadTemplate("templates/managers/audio_manager.json");
    EXPECT_EQ(rt.log.count(engine::LogLevel::Warning) + rt.log.count(engine::LogLevel::Error), 0)
        << rt.log.text();
    // Instantiating is enough to set Instance; the frame stepped afterwards is what turns on the
    // music's loop flag.
    engine::instantiate(*t);
    AudioManager& m = AudioManager::Instance.get();
    rt.step();

    const std::pair<AudioType, const char*> expected[] = {
        {AudioType::ButtonClick, "sounds/click.wav"},
        {AudioType::GameWin, "sounds/win.wav"},
        {AudioType::GameLose, "sounds/lose.wav"},
        {AudioType::BatHit, "sounds/bat.wav"},
        {AudioType::CorrectAnswer, "sounds/correct.wav"},
        {AudioType::WrongAnswer, "sounds/wrong.wav"},
    };
    // Together with the one-row-per-kind check below, the equal size rules out rows for other
    // kinds: six rows, each of six kinds found once, leaves none over.
    ASSERT_EQ(m.Audios().size(), std::size(expected));
    for (const auto& [kind, clip] : expected) {
        int rows = 0;
        for (const auto& row : m.Audios())
            if (row.audioType == kind) {
                ++rows;
                EXPECT_EQ(row.clip.path(), clip);
                EXPECT_TRUE(row.clip.loaded()) << clip;
            }
        EXPECT_EQ(rows, 1) << clip;
    }
    EXPECT_EQ(m.MusicSource()->clip().path(), "sounds/music.wav");
    EXPECT_EQ(m.MusicSource()->outputGroup(), "Music");
    EXPECT_EQ(m.SfxSource()->outputGroup(), "SFX");
    EXPECT_TRUE(m.MusicSource()->isPlaying());
    EXPECT_TRUE(m.MusicSource()->loop());
    EXPECT_FALSE(m.SfxSource()->isPlaying());
    m.PlaySFX(AudioType::CorrectAnswer);
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 1u);
    m.ToggleMuteBGMusic(false);
    EXPECT_EQ(level("BGVolume"), -80.0f) << "the template's mixer is the content mixer";
}

// Calls the manager through the registry by name, the route authored events take. A kind may be
// given as its name or its number, and an unknown name must raise rather than be ignored like a
// kind with no row.
TEST_F(AudioManagerTest, OperationsAreRegisteredForAuthoredEvents) {
    AudioManager& m = load(kRows);
    rt.step();
    engine::Object& o = m.object();
    engine::TypeRegistry::invoke(o, "AudioManager", "ToggleMuteSFX", {engine::Argument(false)});
    EXPECT_EQ(level("SFXVolume"), -80.0f);
    engine::TypeRegistry::invoke(o, "AudioManager", "PlaySFX",
                                 {engine::Argument(std::string("GameLose"))});
    engine::TypeRegistry::invoke(o, "AudioManager", "PlaySFX", {engine::Argument(std::int32_t{1})});
    // Both calls count, although effects were switched off above, because muted effects still
    // start. Nothing has been mixed in between, so neither has ended. The kind numbered 1 needs a
    // row in kRows for this to hold.
    EXPECT_EQ(m.SfxSource()->oneShotsPlaying(), 2u);
    EXPECT_THROW(engine::TypeRegistry::invoke(o, "AudioManager", "PlaySFX",
                                              {engine::Argument(std::string("Whistle"))}),
                 std::invalid_argument);
}

} // namespace
