/*
 * Checks mixer levels from the decibel conversion up to an asset loaded from disk. The early tests
 * build the mixer in memory, from the shared three-group helper or from a layout in the test, then
 * write a parameter or group volume and read it back as decibels or as an effective gain. Broken
 * layouts pass through the JSON reader first and are refused by the mixer's constructor. The
 * fixture tests need the audio types, the WAV loader and the data path set before they load, and
 * they compare handles that share one mixer.
 */
#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "audio_test_clips.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sdl/wav_clip_loader.hpp"
#include "engine/core/application.hpp"
#include "engine/core/errors.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/json.hpp"

namespace {

using engine::AudioMixer;
using engine::AudioMixerLayout;

TEST(AudioMixerLevels, DecibelsBecomeGains) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A tolerance of 0 demands the exact gain. The rest follow 10^(dB/20): -20 dB gives 10^-1 =
    // 0.1, and -79.9 dB still gives about 0.000101. NaN has to come out as 0, since a NaN gain
    // would turn each sample it multiplies into NaN.
    const struct {
        float db;
        float gain;
        float tolerance;
    } cases[] = {
        {0.0f, 1.0f, 0.0f},       {-6.0f, 0.501187f, 1e-5f},   {-20.0f, 0.1f, 1e-6f},
        {6.0f, 1.995262f, 1e-5f}, {-79.9f, 1.0116e-4f, 1e-7f}, {-80.0f, 0.0f, 0.0f},
        {-120.0f, 0.0f, 0.0f},    {nan, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::decibelsToGain(c.db), c.gain, c.tolerance) << c.db << " dB";
    // The formula alone would give 0.0001 at -80 dB, so only an exact comparison shows the
    // cut-off.
    EXPECT_EQ(engine::decibelsToGain(-80.0f), 0.0f) << "-80 dB must be silence, not a tiny gain";

    for (float gain : {1.0f, 0.5f, 0.1f, 2.0f})
        EXPECT_NEAR(engine::decibelsToGain(engine::gainToDecibels(gain)), gain, 1e-5f);
    EXPECT_EQ(engine::gainToDecibels(0.0f), engine::kSilentDecibels);
    // By the formula 1e-9 is -180 dB, yet it reports the same floor as a gain of 0, whose
    // logarithm would be minus infinity.
    EXPECT_EQ(engine::gainToDecibels(1e-9f), engine::kSilentDecibels);
}

TEST(AudioMixerParameters, SetAndGetByName) {
    auto mixer = audio_test::gameMixer();
    // A starting value the mixer does not hold, so reading 0 proves that getFloat wrote the
    // output.
    float db = 123.0f;
    ASSERT_TRUE(mixer->getFloat("BGVolume", db));
    EXPECT_EQ(db, 0.0f);

    EXPECT_TRUE(mixer->setFloat("BGVolume", -80.0f));
    EXPECT_TRUE(mixer->getFloat("BGVolume", db));
    EXPECT_EQ(db, -80.0f) << "the value is kept exactly as written";
    EXPECT_EQ(mixer->groupVolume(mixer->findGroup("Music")), -80.0f);
    EXPECT_EQ(mixer->groupVolume(mixer->findGroup("SFX")), 0.0f) << "other groups untouched";

    // The game's spelling reaches the same parameters.
    EXPECT_TRUE(mixer->SetFloat("SFXVolume", -6.0f));
    EXPECT_TRUE(mixer->GetFloat("SFXVolume", db));
    EXPECT_EQ(db, -6.0f);
    EXPECT_TRUE(mixer->getFloat("SFXVolume", db));
    EXPECT_EQ(db, -6.0f);

    EXPECT_EQ(mixer->parameterNames(), (std::vector<std::string>{"BGVolume", "SFXVolume"}));
}

TEST(AudioMixerParameters, UnknownNamesAndBadValuesChangeNothing) {
    auto mixer = audio_test::gameMixer();
    ASSERT_TRUE(mixer->setFloat("BGVolume", -12.0f));

    // Near misses: wrong case, a group's name instead of a parameter's, and a trailing space.
    // Lookup must match the whole parameter name exactly.
    for (const char* name : {"", "bgvolume", "Music", "BGVolume ", "Volume"}) {
        float db = 7.0f;
        EXPECT_FALSE(mixer->setFloat(name, 3.0f)) << name;
        EXPECT_FALSE(mixer->getFloat(name, db)) << name;
        EXPECT_EQ(db, 7.0f) << "an unknown name leaves the output alone: " << name;
        EXPECT_FALSE(mixer->hasParameter(name));
    }
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(mixer->setFloat("BGVolume", bad));
    float db = 0;
    // The refused NaN and infinities must leave the last good value in place.
    ASSERT_TRUE(mixer->getFloat("BGVolume", db));
    EXPECT_EQ(db, -12.0f);
}

TEST(AudioMixerGroups, GainsMultiplyUpTheParentChain) {
    AudioMixerLayout layout;
    // Master and Loose are both roots, so a layout may hold more than one tree.
    layout.groups = {
        {"Master", "", -6}, {"Music", "Master", -6}, {"Bed", "Music", 0}, {"Loose", "", 0}};
    layout.exposedParameters = {{"MasterVolume", "Master"}, {"BedVolume", "Bed"}};
    AudioMixer mixer(layout, "chain");

    const int master = mixer.findGroup("Master");
    const int music = mixer.findGroup("Music");
    const int bed = mixer.findGroup("Bed");
    EXPECT_EQ(mixer.groupParent(bed), music);
    // -1 stands both for "no parent" and, from findGroup, for "no such group".
    EXPECT_EQ(mixer.groupParent(master), -1);
    EXPECT_EQ(mixer.findGroup("Nope"), -1);

    // -6 dB is a gain of about 0.501, so Music under Master comes to 0.501 * 0.501, about 0.251.
    // Bed adds 0 dB and matches Music.
    const float half = engine::decibelsToGain(-6.0f);
    EXPECT_NEAR(mixer.effectiveGain(master), half, 1e-6f);
    EXPECT_NEAR(mixer.effectiveGain(music), half * half, 1e-6f);
    EXPECT_NEAR(mixer.effectiveGain(bed), half * half, 1e-6f);
    EXPECT_EQ(mixer.effectiveGain(mixer.findGroup("Loose")), 1.0f);

    ASSERT_TRUE(mixer.setFloat("BedVolume", -20.0f));
    EXPECT_NEAR(mixer.effectiveGain(bed), half * half * 0.1f, 1e-6f);

    // Silencing the top silences everything under it, and only that.
    ASSERT_TRUE(mixer.setFloat("MasterVolume", -80.0f));
    EXPECT_EQ(mixer.effectiveGain(master), 0.0f);
    EXPECT_EQ(mixer.effectiveGain(music), 0.0f);
    EXPECT_EQ(mixer.effectiveGain(bed), 0.0f);
    EXPECT_EQ(mixer.effectiveGain(mixer.findGroup("Loose")), 1.0f);

    // Raising Master again brings Music back to its own -6 dB, which shows that silencing a parent
    // does not overwrite the levels below it.
    mixer.setGroupVolume(master, 0.0f);
    EXPECT_NEAR(mixer.effectiveGain(music), half, 1e-6f);
    // A non-finite level throws here, whereas setFloat refuses it by returning false.
    EXPECT_THROW(mixer.setGroupVolume(music, std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
    // Four groups have indices 0 to 3, so 4 is the first one past the end. The -1 below is what a
    // failed findGroup returns.
    EXPECT_THROW(mixer.effectiveGain(4), std::out_of_range);
    EXPECT_THROW(mixer.groupName(-1), std::out_of_range);
}

TEST(AudioMixerLayout, RefusesBrokenLayoutsWithTheReason) {
    // Each reason is a fragment of the expected message. The sixth layout puts the cycle A under B
    // under A beside a valid root M, so having a root somewhere must not hide the cycle.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"groups": []})", "no groups"},
        {R"({"groups": [{"name": ""}]})", "a group has no name"},
        {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "'A' is named twice"},
        {R"({"groups": [{"name": "A", "parent": "B"}]})", "parent 'B', which is not a group"},
        {R"({"groups": [{"name": "A", "parent": "A"}]})", "'A' is its own ancestor"},
        {R"({"groups": [{"name": "M"}, {"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
         "its own ancestor"},
        {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "V", "group": "B"}]})",
         "'V' names group 'B', which is not a group"},
        {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "", "group": "A"}]})",
         "parameter has no name"},
        {R"({"groups": [{"name": "A"}], "exposedParameters": [{"name": "V", "group": "A"}, {"name": "V", "group": "A"}]})",
         "'V' is named twice"},
    };
    for (const auto& c : cases) {
        AudioMixerLayout layout;
        // Parsing stays outside the try block, so a DataError from the reader cannot pass for a
        // refusal by the constructor.
        engine::readJson(c.json, layout);
        try {
            AudioMixer mixer(layout, "mixers/broken.json");
            // ADD_FAILURE records the failure and carries on, so the remaining layouts are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("mixers/broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
}

// Empties the asset store before and after each test, because loaded mixers are shared and a level
// written in one test would otherwise still be set in the next.
class AudioMixerAsset : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerAudioTypes();
        engine::registerWavClipLoader();
        engine::Application::setDataPath(PENNANTIA_CONTENT_DIR);
        engine::AssetStore::clear();
    }
    void TearDown() override { engine::AssetStore::clear(); }
};

TEST_F(AudioMixerAsset, TheGameMixerLoadsAndIsShared) {
    engine::AssetRef<AudioMixer> a, b;
    a.load("audio/mixer.json");
    b.load("audio/mixer.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(&a.get(), &b.get()) << "every handle to the file holds the same mixer";

    const AudioMixer& mixer = *a;
    const int master = mixer.findGroup("Master");
    ASSERT_GE(master, 0);
    for (const char* group : {"Music", "SFX"}) {
        ASSERT_GE(mixer.findGroup(group), 0) << group;
        EXPECT_EQ(mixer.groupParent(mixer.findGroup(group)), master) << group;
    }
    EXPECT_TRUE(a->setFloat("BGVolume", -80.0f));
    EXPECT_EQ(b->effectiveGain(b->findGroup("Music")), 0.0f) << "the write is seen everywhere";
    // An exact 1 relies on the authored file leaving both Master and SFX at 0 dB.
    EXPECT_EQ(b->effectiveGain(b->findGroup("SFX")), 1.0f);
    EXPECT_TRUE(a->setFloat("SFXVolume", -80.0f));
    EXPECT_EQ(b->effectiveGain(b->findGroup("SFX")), 0.0f);
}

TEST_F(AudioMixerAsset, AMissingFileNamesItsPath) {
    engine::AssetRef<AudioMixer> ref;
    try {
        ref.load("audio/no_such_mixer.json");
        // FAIL returns from the test rather than throwing, so the handler below does not catch it.
        FAIL() << "loaded a missing file";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("audio/no_such_mixer.json"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(ref);
}

} // namespace
