/*
 * Checks that WAV files become usable clips when they are loaded by content path. The fixture
 * registers the audio types and the WAV loader, points the data path at the game content and
 * empties the asset store around each test, because these are static calls whose effects outlast a
 * single test. The tests then load through AssetRef handles or a scene text, covering the rate a
 * clip gets, what a missing file does, and the length and loudness of the committed sounds. The
 * loop seam of the music is measured on a separate decode that bypasses the store.
 */
#include "engine/audio/audio_types.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio_test_clips.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/sdl/wav_clip_loader.hpp"
#include "engine/audio/sdl/wav_decoder.hpp"
#include "engine/core/application.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/scene_file.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::AssetRef;
using engine::AudioClip;

class AudioAssets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerAudioTypes();
        engine::registerWavClipLoader();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
    }
    void TearDown() override { engine::AssetStore::clear(); }
};

TEST_F(AudioAssets, ClipsLoadByContentPathAtTheEnginesRate) {
    AssetRef<AudioClip> a;
    a.load("sounds/click.wav");
    EXPECT_EQ(a->sampleRate(), engine::kDefaultMixRate) << "no engine yet: the default rate";
    EXPECT_EQ(a->name(), "click");
    AssetRef<AudioClip> b;
    b.load("sounds/click.wav");
    EXPECT_EQ(&a.get(), &b.get()) << "one decoded clip shared by every handle";

    // The store would otherwise hand back the clip already decoded at the default rate. Emptying
    // it forces a fresh decode, which then takes its rate from the engine made on the next line.
    engine::AssetStore::clear();
    engine::AudioEngine engine(44100);
    AssetRef<AudioClip> c;
    c.load("sounds/click.wav");
    EXPECT_EQ(c->sampleRate(), 44100);
}

TEST_F(AudioAssets, AMissingWavRaisesWithItsPath) {
    AssetRef<AudioClip> ref;
    try {
        ref.load("sounds/no_such_sound.wav");
        // FAIL returns from the test, so the check after the catch is reached only when the load
        // threw.
        FAIL() << "a missing file loaded";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/no_such_sound.wav"), std::string::npos)
            << e.what();
    }
    // A failed load must leave the handle empty, not pointing at a half-made clip.
    EXPECT_FALSE(ref);
}

TEST_F(AudioAssets, ASceneWithAMissingWavLoadsAndSaysWhichFile) {
    // Made before the scene is loaded, so that its log is there to receive the message about the
    // missing clip.
    testing_support::TestRuntime rt;
    auto scene = engine::loadSceneFromText(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "sounds/no_such_sound.wav", "volume": 0.5}]}]})",
                                           "scenes/test.json");
    ASSERT_NE(scene, nullptr);
    engine::Object* o = scene->find("Speaker");
    ASSERT_NE(o, nullptr);
    auto* source = o->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    // The missing sound costs the component its clip but not its existence: the scene, the object
    // and the source are still built.
    EXPECT_FALSE(source->clip());
    EXPECT_EQ(source->volume(), 0.5f) << "the other fields are read";
    EXPECT_TRUE(rt.log.contains("sounds/no_such_sound.wav")) << rt.log.text();
}

// The committed game sounds: each decodes, is audible and within full scale, and is about as
// long as it should be; the music loops without a jump at the seam.
TEST_F(AudioAssets, TheGameSoundsAreUsable) {
    const struct {
        const char* file;
        double minSeconds, maxSeconds;
    } sounds[] = {
        {"click.wav", 0.02, 0.2}, {"correct.wav", 0.3, 1.5}, {"wrong.wav", 0.2, 1.0},
        {"whoosh.wav", 0.2, 1.0}, {"win.wav", 1.0, 3.0},     {"lose.wav", 0.8, 3.0},
        {"bat.wav", 0.1, 0.6},    {"music.wav", 8.0, 16.5},
    };
    for (const auto& s : sounds) {
        AssetRef<AudioClip> clip;
        // An assertion, because the lines below dereference the clip and must not run on an empty
        // handle.
        ASSERT_NO_THROW(clip.load(std::string("sounds/") + s.file)) << s.file;
        EXPECT_GE(clip->lengthSeconds(), s.minSeconds) << s.file;
        EXPECT_LE(clip->lengthSeconds(), s.maxSeconds) << s.file;
        // The lower bound catches a file that decodes to near silence, the upper one samples
        // beyond full scale.
        EXPECT_GT(clip->peak(), 0.1f) << s.file;
        EXPECT_LE(clip->peak(), 1.0f) << s.file;
    }

    // The seam, checked on the file's own samples (no rate conversion in between): the step
    // from the last sample to the first is no bigger than steps inside the music.
    const auto music =
        engine::decodeWavFile(engine::AssetStore::resolve("sounds/music.wav"), 22050);
    const auto l = audio_test::left(music->samples());
    // Keeps front() and back() off an empty vector and leaves enough steps for the largest one to
    // mean something.
    ASSERT_GT(l.size(), 1000u);
    float largestStep = 0;
    for (std::size_t i = 1; i < l.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(l[i] - l[i - 1]));
    // The jump at the loop point may be at most half the largest step inside: with a largest step
    // of 0.2, last and first may differ by 0.1.
    EXPECT_LE(std::fabs(l.front() - l.back()), largestStep * 0.5f)
        << "first " << l.front() << ", last " << l.back();
}

} // namespace
