/*
 * Checks the audio device that has no output and mixes as the frame clock advances. In most tests
 * a TestRuntime supplies frames of 0.02 s, an AudioEngine holds the voices, and the device
 * constructed from both pulls sound out of the engine on each step. Time is therefore counted in
 * samples: at 48 kHz one step is 960 of them, and clip lengths are chosen as multiples of that, or
 * one off, to pin the step on which a voice ends.
 */
#include "engine/audio/null_audio_device.hpp"

#include <gtest/gtest.h>

#include "audio_test_clips.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::AudioEngine;
using engine::NullAudioDevice;

// Sets just the clip and leaves the other voice parameters at their defaults.
engine::VoiceParams shot(std::shared_ptr<const engine::AudioClip> clip) {
    engine::VoiceParams p;
    p.clip = std::move(clip);
    return p;
}

TEST(NullAudioDevice, MixesInStepWithTheFrameClock) {
    testing_support::TestRuntime rt;
    AudioEngine audio(48000);
    NullAudioDevice device(audio, rt.runtime);
    rt.step();
    EXPECT_EQ(device.framesMixed(), 960) << "one 0.02 s frame at 48 kHz";
    // 49 more steps make 50, and 50 x 960 = 48000 exactly. Rounding that drifted by one sample per
    // step would show up here.
    rt.step(49);
    EXPECT_EQ(device.framesMixed(), 48000) << "exactly one second after 50 frames";
}

TEST(NullAudioDevice, AClipEndsOnTheFrameItsTimeIsUp) {
    testing_support::TestRuntime rt;
    AudioEngine audio(48000);
    NullAudioDevice device(audio, rt.runtime);
    const auto half = audio.play(shot(audio_test::constantClip(24000, 0.5f))); // 0.5 s
    // 24000 samples fill 25 steps of 960 exactly. The 24001st falls into step 26, so this voice
    // must outlive the other by one step.
    const auto tail = audio.play(shot(audio_test::constantClip(24001, 0.5f))); // one frame more
    rt.step(24);
    EXPECT_TRUE(audio.isPlaying(half));
    EXPECT_EQ(device.lastPeak(), 1.0f) << "two voices at 0.5, clamped";
    rt.step();
    EXPECT_FALSE(audio.isPlaying(half)) << "ended after 25 frames of 0.02 s";
    EXPECT_TRUE(audio.isPlaying(tail));
    rt.step();
    EXPECT_FALSE(audio.isPlaying(tail));
    // The peak covers the latest step alone: one remaining sample at 0.5, with the first voice
    // already gone.
    EXPECT_EQ(device.lastPeak(), 0.5f) << "the last frame mixed only the second voice's end";
}

TEST(NullAudioDevice, GameTimeScaleDoesNotSlowSound) {
    testing_support::TestRuntime rt;
    AudioEngine audio(48000);
    NullAudioDevice device(audio, rt.runtime);
    // With game time stopped, the 9600 samples must still run out in 10 steps of 960, so the
    // device has to follow unscaled time.
    engine::Time::setTimeScale(0.0f);
    const auto id = audio.play(shot(audio_test::constantClip(9600, 0.5f))); // 0.2 s
    rt.step(10);
    // The scale is set through a static call, so it is put back to normal before the test ends.
    engine::Time::setTimeScale(1.0f);
    EXPECT_FALSE(audio.isPlaying(id));
}

TEST(NullAudioDevice, FractionsOfAFrameCarryOver) {
    testing_support::TestRuntime rt;
    AudioEngine audio(1000);
    NullAudioDevice device(audio, rt.runtime);
    // At 1000 Hz a frame lasts 1 ms. The first 1.5 ms mixes 1 frame and keeps half; the next 1.5
    // ms makes 2 with that half, total 3. Then 0.4 ms is only kept, and 0.6 ms completes frame 4.
    // A negative time mixes nothing, and 10 ms brings the total to 14.
    const struct {
        double seconds;
        std::int64_t total;
    } steps[] = {{0.0015, 1}, {0.0015, 3}, {0.0004, 3}, {0.0006, 4}, {-1.0, 4}, {0.010, 14}};
    for (const auto& s : steps) {
        device.advance(s.seconds);
        EXPECT_EQ(device.framesMixed(), s.total) << "after " << s.seconds;
    }
}

TEST(NullAudioDevice, SourcesMutedThroughTheMixerStillEndOnTime) {
    testing_support::TestRuntime rt;
    AudioEngine audio(48000);
    NullAudioDevice device(audio, rt.runtime);
    auto mixer = audio_test::gameMixer();
    engine::Object& o = rt.scene().createObject("Speaker");
    auto& source = o.addComponent<engine::AudioSource>();
    source.setOutput(engine::AssetRef<engine::AudioMixer>(mixer, "mixer"), "SFX");

    source.playOneShot(audio_test::constantClip(4800, 0.25f)); // 0.1 s
    rt.step();
    EXPECT_EQ(device.lastPeak(), 0.25f);
    ASSERT_TRUE(mixer->SetFloat("SFXVolume", -80.0f));
    rt.step();
    EXPECT_EQ(device.lastPeak(), 0.0f);
    // Muting silences the voice but must not stop or hold it: it keeps using up its 4800 samples,
    // which is 5 steps of 960. Two have passed here and three follow.
    EXPECT_EQ(source.oneShotsPlaying(), 1u);
    rt.step(3);
    EXPECT_EQ(source.oneShotsPlaying(), 0u) << "five frames are 0.1 s";
}

TEST(NullAudioDevice, LeavesTheFrameWhenDestroyed) {
    testing_support::TestRuntime rt;
    AudioEngine audio(48000);
    const auto id = audio.play(shot(audio_test::constantClip(960, 0.5f)));
    { NullAudioDevice device(audio, rt.runtime); }
    // The clip is 960 samples long, so a single mixed step would have finished it. After three
    // steps it must still stand at position 0.
    rt.step(3);
    EXPECT_TRUE(audio.isPlaying(id)) << "nothing mixes once the device is gone";
    EXPECT_EQ(audio.position(id), 0);
}

} // namespace
