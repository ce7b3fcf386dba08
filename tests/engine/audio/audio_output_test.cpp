#include "engine/audio/sdl/audio_output.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio_test_clips.hpp"
#include "engine/audio/null_audio_device.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::AudioOutput;

// Sets SDL_AUDIODRIVER for one test and puts back what was there.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            old_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        // An empty optional means the variable was unset, which differs from being set to an empty
        // string.
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

TEST(AudioOutput, TheNullDeviceWhenAskedForSaysNothing) {
    testing_support::TestRuntime rt;
    AudioOutput output(rt.runtime, AudioOutput::Device::Null);
    EXPECT_TRUE(output.silent());
    ASSERT_NE(output.nullDevice(), nullptr);
    EXPECT_EQ(&engine::AudioEngine::current(), &output.engine());
    EXPECT_TRUE(rt.log.lines().empty()) << rt.log.text();
}

TEST(AudioOutput, OpensAnSdlDevice) {
#ifdef __EMSCRIPTEN__
    // The web build has no threads; the browser's own audio driver is checked in tests/web.
    GTEST_SKIP() << "SDL's dummy audio driver mixes on a thread";
#endif
    AudioDriverScope driver("dummy");
    testing_support::TestRuntime rt;
    {
        AudioOutput output(rt.runtime);
        EXPECT_FALSE(output.silent()) << rt.log.text();
        EXPECT_EQ(output.nullDevice(), nullptr);
        // Voices come and go while SDL's thread mixes.
        engine::VoiceParams p;
        p.clip = audio_test::constantClip(48000, 0.1f);
        p.loop = true;
        for (int i = 0; i < 100; ++i)
            output.engine().stop(output.engine().play(p));
        // This looping voice is still playing when the output is destroyed at the end of the
        // block, so shutdown is exercised with a live voice.
        output.engine().play(p);
    }
    EXPECT_TRUE(rt.log.lines().empty()) << rt.log.text();
}

TEST(AudioOutput, WithoutADeviceItSaysSoOnceAndStillMixes) {
    AudioDriverScope driver("no-such-driver");
    testing_support::TestRuntime rt;
    AudioOutput output(rt.runtime);
    ASSERT_TRUE(output.silent());
    ASSERT_EQ(rt.log.lines().size(), 1u) << rt.log.text();
    const std::string line = rt.log.lines()[0].text;
    EXPECT_EQ(rt.log.lines()[0].level, engine::LogLevel::Warning) << "said on stderr too";
    EXPECT_EQ(line.rfind("audio: no output device (", 0), 0u) << line;
    EXPECT_NE(line.find("); running silent"), std::string::npos) << line;
    EXPECT_GT(line.size(), std::string("audio: no output device (); running silent").size())
        << "the line carries SDL's reason";

    engine::VoiceParams p;
    p.clip = audio_test::constantClip(4800, 0.5f); // 0.1 s
    const auto id = output.engine().play(p);
    rt.step(4);
    EXPECT_TRUE(output.engine().isPlaying(id));
    rt.step();
    EXPECT_FALSE(output.engine().isPlaying(id));
    EXPECT_EQ(rt.log.lines().size(), 1u) << "one line, not one a frame";
}

// Opened in the background, the device is looked for at the start of each frame: a device
// that opens plays from then on, and one that does not leaves the null device from that frame,
// with the same one line.
TEST(AudioOutput, OpenedInTheBackgroundItIsTakenUpByALaterFrame) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no threads: the device opens at once";
#endif
    struct Case {
        const char* driver;
        bool silent;
    };
    for (const Case c : {Case{"dummy", false}, Case{"no-such-driver", true}}) {
        AudioDriverScope driver(c.driver);
        testing_support::TestRuntime rt;
        AudioOutput output(rt.runtime, AudioOutput::Device::Sdl, engine::kDefaultMixRate,
                           AudioOutput::Opening::InBackground);
        for (int i = 0; i < 5000 && output.opening(); ++i) {
            rt.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(output.opening()) << c.driver;
        EXPECT_EQ(output.silent(), c.silent) << c.driver;
        EXPECT_EQ(rt.log.lines().size(), c.silent ? 1u : 0u) << c.driver << ": " << rt.log.text();
        if (c.silent) {
            engine::VoiceParams p;
            p.clip = audio_test::constantClip(960, 0.5f); // one frame's worth
            const auto id = output.engine().play(p);
            rt.step(2);
            EXPECT_FALSE(output.engine().isPlaying(id)) << "the null device mixes";
        }
    }
}

// Destroyed while still opening, the output waits for the opening and closes what it opened.
TEST(AudioOutput, DestroyedWhileOpeningItWaitsAndCloses) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no threads: the device opens at once";
#endif
    AudioDriverScope driver("dummy");
    testing_support::TestRuntime rt;
    {
        AudioOutput output(rt.runtime, AudioOutput::Device::Sdl, engine::kDefaultMixRate,
                           AudioOutput::Opening::InBackground);
    }
    rt.step(); // no system of the gone output is left to run
    EXPECT_TRUE(rt.log.lines().empty()) << rt.log.text();
}

} // namespace
