/*
 * Drives an audio engine by hand: voices are started with play(), and mix() then produces a chosen
 * number of frames that are compared sample by sample. No device or clock is involved, so a voice
 * moves on by exactly the frames mixed, and the order of play, change and mix calls decides the
 * result. Small clips with known samples make sums, loop points and ends countable. Other cases
 * cover refused voices, the voice limit and which engine is current when several are alive.
 */
#include "engine/audio/audio_engine.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "audio_test_clips.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace {

using audio_test::clipOf;
using audio_test::constantClip;
using engine::AudioEngine;
using engine::VoiceParams;

// Mixes into a buffer of interleaved left and right samples, two floats a frame. It is filled with
// 99 beforehand, so a mix that added to the buffer or skipped part of it would show.
std::vector<float> mixFrames(AudioEngine& engine, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    engine.mix(out.data(), frames);
    return out;
}

// Describes a voice without a mixer, so its gain alone scales the clip; tests that need routing
// set mixer and group on the result.
VoiceParams voice(std::shared_ptr<const engine::AudioClip> clip, float gain = 1.0f,
                  bool loop = false) {
    VoiceParams p;
    p.clip = std::move(clip);
    p.gain = gain;
    p.loop = loop;
    return p;
}

TEST(AudioEngineMix, TwoOneShotsAddUpAndEndByThemselves) {
    AudioEngine engine;
    const auto a = engine.play(voice(constantClip(4, 0.25f)));
    const auto b = engine.play(voice(constantClip(2, 0.125f)));
    EXPECT_EQ(engine.voiceCount(), 2u);

    // Frames 0 and 1 hold both clips (0.25 + 0.125), frames 2 and 3 the longer one alone, and the
    // last two are silent. Both voices end inside this one buffer.
    const auto out = mixFrames(engine, 6);
    EXPECT_EQ(audio_test::left(out),
              (std::vector<float>{0.375f, 0.375f, 0.25f, 0.25f, 0.0f, 0.0f}));
    EXPECT_EQ(out[1], 0.375f) << "both channels carry the sound";
    EXPECT_FALSE(engine.isPlaying(a));
    EXPECT_FALSE(engine.isPlaying(b));
    EXPECT_EQ(engine.voiceCount(), 0u);
    EXPECT_EQ(audio_test::left(mixFrames(engine, 2)), (std::vector<float>{0, 0}))
        << "nothing playing is silence, whatever the buffer held";
}

TEST(AudioEngineMix, ChannelsStayApart) {
    AudioEngine engine;
    auto clip = std::make_shared<engine::AudioClip>(std::vector<float>{0.5f, -0.25f, 0.1f, 0.2f},
                                                    engine::kDefaultMixRate);
    engine.play(voice(clip, 0.5f));
    // The clip's data is already left, right, left, right, so at half gain the output is the same
    // four numbers halved, in the same order.
    EXPECT_EQ(mixFrames(engine, 2), (std::vector<float>{0.25f, -0.125f, 0.05f, 0.1f}));
}

TEST(AudioEngineMix, TheSumIsClampedToFullScale) {
    AudioEngine engine;
    for (int i = 0; i < 3; ++i)
        engine.play(voice(clipOf({0.5f, -0.5f, 0.2f})));
    // Three voices add up to 1.5, -1.5 and 0.6. The first two are cut to 1 and -1, and the third
    // passes through.
    const auto out = audio_test::left(mixFrames(engine, 3));
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_NEAR(out[2], 0.6f, 1e-6f) << "a sum within range is left alone";
}

TEST(AudioEngineMix, ALoopWrapsToItsStartWhateverTheBufferSize) {
    const std::vector<float> expected = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f,
                                         0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
    // The same stream must come out however the device slices it.
    for (int slice : {1, 2, 3, 4, 13}) {
        AudioEngine engine;
        const auto id = engine.play(voice(clipOf({0.1f, 0.2f, 0.3f}), 1.0f, true));
        std::vector<float> got;
        while (got.size() < expected.size()) {
            // The last slice is shortened so that exactly 13 frames are mixed in total: slices of
            // 4 run 4, 4, 4 and 1.
            const int n = std::min<int>(slice, static_cast<int>(expected.size() - got.size()));
            for (float s : audio_test::left(mixFrames(engine, n)))
                got.push_back(s);
        }
        EXPECT_EQ(got, expected) << "slices of " << slice;
        EXPECT_TRUE(engine.isPlaying(id));
        EXPECT_EQ(engine.position(id), 1) << "13 frames into a 3-frame loop";
    }
}

TEST(AudioEngineMix, AOneShotEndsRightAfterItsLastFrame) {
    AudioEngine engine;
    const auto id = engine.play(voice(clipOf({0.1f, 0.2f, 0.3f, 0.4f})));
    EXPECT_EQ(audio_test::left(mixFrames(engine, 3)), (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(engine.isPlaying(id));
    // The position is the next frame to be played, so three frames mixed out of four give 3 and
    // the voice is still alive.
    EXPECT_EQ(engine.position(id), 3);
    EXPECT_EQ(audio_test::left(mixFrames(engine, 1)), (std::vector<float>{0.4f}));
    EXPECT_FALSE(engine.isPlaying(id)) << "ended with its last frame, not one buffer later";
    // An ended voice has no position; -1 tells it apart from one that stands at its first frame.
    EXPECT_EQ(engine.position(id), -1);
}

TEST(AudioEngineMix, TurningLoopOffLetsTheVoiceEndAtTheClipEnd) {
    AudioEngine engine;
    const auto id = engine.play(voice(clipOf({0.1f, 0.2f, 0.3f}), 1.0f, true));
    mixFrames(engine, 4); // once round and one frame into the second pass
    ASSERT_TRUE(engine.setLoop(id, false));
    // The voice stands at frame 1 of its second pass. It finishes that pass with 0.2 and 0.3 and
    // then falls silent, where a loop would have gone back to 0.1.
    EXPECT_EQ(audio_test::left(mixFrames(engine, 4)), (std::vector<float>{0.2f, 0.3f, 0, 0}));
    EXPECT_FALSE(engine.isPlaying(id));
    EXPECT_FALSE(engine.setLoop(id, true)) << "an ended voice cannot be changed";
}

TEST(AudioEngineVoices, StopEndsOnlyThatVoice) {
    AudioEngine engine;
    const auto a = engine.play(voice(constantClip(10, 0.25f)));
    const auto b = engine.play(voice(constantClip(10, 0.5f)));
    engine.stop(a);
    engine.stop(a);        // twice: ignored
    engine.stop(b + 1000); // never existed: ignored
    engine.stop(0);
    EXPECT_FALSE(engine.isPlaying(a));
    EXPECT_TRUE(engine.isPlaying(b));
    // Only the second voice is heard; a first one still playing would make this 0.75.
    EXPECT_EQ(audio_test::left(mixFrames(engine, 1)), (std::vector<float>{0.5f}));
    engine.stopAll();
    // The voices are gone at once, without waiting for another mix.
    EXPECT_EQ(engine.voiceCount(), 0u);
    EXPECT_EQ(audio_test::left(mixFrames(engine, 1)), (std::vector<float>{0.0f}));
    EXPECT_NE(engine.play(voice(constantClip(1, 0.1f))), a) << "ids are not reused";
}

TEST(AudioEngineVoices, GainChangesApplyFromTheNextMix) {
    AudioEngine engine;
    const auto id = engine.play(voice(constantClip(4, 0.5f), 1.0f));
    EXPECT_EQ(audio_test::left(mixFrames(engine, 1)), (std::vector<float>{0.5f}));
    // Reaches a voice that is already playing: its samples of 0.5 come out as 0.25 from the next
    // mix on.
    ASSERT_TRUE(engine.setGain(id, 0.5f));
    EXPECT_EQ(audio_test::left(mixFrames(engine, 1)), (std::vector<float>{0.25f}));
    EXPECT_THROW(engine.setGain(id, -1.0f), std::invalid_argument);
}

// Sends one voice through SFX and one through Music, both beneath a lowered Master, and changes
// levels between mixes of a single frame. The clips last four frames, so the mixes are also
// counted to see that silence does not hold up a voice's end.
TEST(AudioEngineVoices, GroupLevelsApplyAndSilencedVoicesStillEndOnTime) {
    AudioEngine engine;
    auto mixer = audio_test::gameMixer();
    mixer->setGroupVolume(mixer->findGroup("Master"), -6.0f);
    ASSERT_TRUE(mixer->setFloat("SFXVolume", -6.0f));

    VoiceParams sfx = voice(constantClip(4, 0.5f));
    sfx.mixer = mixer;
    sfx.group = mixer->findGroup("SFX");
    const auto id = engine.play(sfx);
    VoiceParams music = voice(constantClip(4, 0.5f));
    music.mixer = mixer;
    music.group = mixer->findGroup("Music");
    engine.play(music);

    const float half = engine::decibelsToGain(-6.0f);
    // SFX is lowered by its own level and by Master, Music by Master alone. A level of -6 dB is a
    // factor of about 0.501, so the sum is near 0.126 + 0.251.
    EXPECT_NEAR(mixFrames(engine, 1)[0], 0.5f * half * half + 0.5f * half, 1e-6f);

    // The mixer is read afresh on every mix: silence one group mid-play.
    ASSERT_TRUE(mixer->setFloat("BGVolume", -80.0f));
    EXPECT_NEAR(mixFrames(engine, 1)[0], 0.5f * half * half, 1e-6f);
    ASSERT_TRUE(mixer->setFloat("SFXVolume", -80.0f));
    // By the decibel formula -80 dB would still leave a factor of 0.0001. The test asks for
    // exactly 0, so this level has to count as full silence.
    EXPECT_EQ(mixFrames(engine, 1)[0], 0.0f);
    EXPECT_TRUE(engine.isPlaying(id)) << "inaudible is not stopped";
    EXPECT_EQ(engine.position(id), 3);
    mixFrames(engine, 1);
    EXPECT_FALSE(engine.isPlaying(id)) << "and it ends when its clip does";
}

// Covers a missing clip, a clip at a foreign rate, a negative gain and group indexes the mixer
// does not have. The closing count shows that none of the refused calls left a voice behind.
TEST(AudioEngineVoices, RefusesWhatItCannotPlay) {
    AudioEngine engine(48000);
    auto mixer = audio_test::gameMixer();
    VoiceParams none;
    EXPECT_THROW(engine.play(none), std::invalid_argument);
    EXPECT_THROW(engine.play(voice(constantClip(4, 0.1f, 22050))), std::invalid_argument)
        << "a clip at another rate would play at the wrong pitch";
    EXPECT_THROW(engine.play(voice(constantClip(4, 0.1f), -0.5f)), std::invalid_argument);
    VoiceParams routed = voice(constantClip(4, 0.1f));
    routed.mixer = mixer;
    routed.group = 3;
    EXPECT_THROW(engine.play(routed), std::invalid_argument);
    routed.group = -1;
    EXPECT_THROW(engine.play(routed), std::invalid_argument);
    EXPECT_EQ(engine.voiceCount(), 0u);
}

TEST(AudioEngineVoices, PastTheVoiceLimitTheOldestOneShotMakesRoom) {
    AudioEngine engine;
    // The oldest voice of all, but looping, so it has to be passed over when room is needed.
    const auto music = engine.play(voice(constantClip(100, 0.0f), 1.0f, true));
    const auto firstShot = engine.play(voice(constantClip(100, 0.0f)));
    // Starts at 2 because the music and the first shot already take two places. Nothing is mixed
    // in this test, so no voice can end by itself and blur the count.
    for (std::size_t i = 2; i < AudioEngine::kMaxVoices; ++i)
        engine.play(voice(constantClip(100, 0.0f)));
    ASSERT_EQ(engine.voiceCount(), AudioEngine::kMaxVoices);

    const auto extra = engine.play(voice(constantClip(100, 0.0f)));
    EXPECT_EQ(engine.voiceCount(), AudioEngine::kMaxVoices);
    EXPECT_TRUE(engine.isPlaying(music)) << "the looping music is kept";
    EXPECT_FALSE(engine.isPlaying(firstShot));
    EXPECT_TRUE(engine.isPlaying(extra));
}

// Creating an engine makes it the current one, and destroying it hands that role back to the one
// before. The first checks need a state in which no engine is alive, so other tests must not leave
// one behind.
TEST(AudioEngineCurrent, EnginesNestAndTheLastOneIsCurrent) {
    EXPECT_EQ(AudioEngine::find(), nullptr);
    EXPECT_THROW(AudioEngine::current(), std::logic_error);
    {
        AudioEngine outer;
        EXPECT_EQ(&AudioEngine::current(), &outer);
        // Taken from the outer engine, so the inner engine's end must not mark it as dead.
        auto life = outer.lifetime();
        {
            AudioEngine inner(44100);
            EXPECT_EQ(&AudioEngine::current(), &inner);
            EXPECT_EQ(AudioEngine::current().sampleRate(), 44100);
        }
        EXPECT_EQ(&AudioEngine::current(), &outer);
        EXPECT_TRUE(life->alive);
    }
    EXPECT_EQ(AudioEngine::find(), nullptr);
    EXPECT_THROW(AudioEngine bad(0), std::invalid_argument);
}

} // namespace
