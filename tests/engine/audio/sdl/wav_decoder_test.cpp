/*
 * Checks the decoding of WAV data into interleaved stereo float clips at a wanted mix rate. WAV
 * images are built in memory by the shared helpers and go either straight to decodeWavBytes or
 * through a temporary folder to decodeWavFile. The first tests compare sample values and lengths
 * after conversion; the file tests cover the clip's name and the error text for input that cannot
 * be used. Integer samples are expected as value / 32768 for 16 bits, which is where constants
 * such as 8192 for 0.25 come from.
 */
#include "engine/audio/sdl/wav_decoder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../audio_test_clips.hpp"
#include "engine/core/errors.hpp"

namespace {

using audio_test::WavFormat;
using engine::decodeWavBytes;
using engine::decodeWavFile;

std::vector<float> leftOf(const engine::AudioClip& clip) {
    return audio_test::left(clip.samples());
}
// Samples are interleaved left, right, so the right channel sits at the odd indices.
std::vector<float> rightOf(const engine::AudioClip& clip) {
    std::vector<float> out;
    for (std::size_t i = 1; i < clip.samples().size(); i += 2)
        out.push_back(clip.samples()[i]);
    return out;
}

TEST(WavDecoder, SampleFormatsBecomeFloatStereo) {
    // The format braces hold encoding, channels, rate and bits. Mono input must appear on both
    // sides. Unsigned 8-bit data is centred on 128, so 192 becomes (192 - 128) / 128 = 0.5 and 64
    // becomes -0.5. In the stereo row the values alternate: 16384 and 0 go left as 0.5 and 0,
    // -8192 and 8192 go right as -0.25 and 0.25.
    const struct {
        const char* what;
        WavFormat format;
        std::vector<std::uint8_t> data;
        std::vector<float> left, right;
    } cases[] = {
        {"16-bit mono",
         {1, 1, 48000, 16},
         audio_test::pcm16({0, 16384, -16384, 32767, -32768}),
         {0, 0.5f, -0.5f, 32767 / 32768.0f, -1},
         {0, 0.5f, -0.5f, 32767 / 32768.0f, -1}},
        {"16-bit stereo",
         {1, 2, 48000, 16},
         audio_test::pcm16({16384, -8192, 0, 8192}),
         {0.5f, 0},
         {-0.25f, 0.25f}},
        {"8-bit mono (unsigned)",
         {1, 1, 48000, 8},
         {128, 192, 64},
         {0, 0.5f, -0.5f},
         {0, 0.5f, -0.5f}},
        {"32-bit float mono",
         {3, 1, 48000, 32},
         audio_test::float32({0.25f, -0.75f}),
         {0.25f, -0.75f},
         {0.25f, -0.75f}},
    };
    for (const auto& c : cases) {
        const auto bytes = audio_test::wavFile(c.format, c.data);
        // The path is only a label here, as the bytes come from memory; the clip takes its name
        // from it without folder and extension.
        const auto clip = decodeWavBytes(bytes.data(), bytes.size(), "memory/tone.wav", 48000);
        EXPECT_EQ(clip->sampleRate(), 48000) << c.what;
        EXPECT_EQ(clip->name(), "tone") << c.what;
        // Must stop the test on a mismatch, since the loop below indexes the decoded samples by
        // the expected count.
        ASSERT_EQ(clip->frames(), c.left.size()) << c.what;
        const auto l = leftOf(*clip), r = rightOf(*clip);
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_NEAR(l[i], c.left[i], 1e-6f) << c.what << " frame " << i;
            EXPECT_NEAR(r[i], c.right[i], 1e-6f) << c.what << " frame " << i;
        }
    }
}

TEST(WavDecoder, ConvertsToTheMixRateKeepingTheWholeLength) {
    // A quarter second of a steady level keeps its length and its level at 48 kHz, up to the
    // very end (the resampler's tail must not be lost).
    for (int rate : {22050, 24000, 44100, 48000}) {
        // The integer division drops a fraction at 22050 Hz: 5512 samples, not 5512.5.
        const std::vector<std::int16_t> level(static_cast<std::size_t>(rate / 4), 8192);
        const auto bytes = audio_test::wavFile({1, 1, static_cast<std::uint32_t>(rate), 16},
                                               audio_test::pcm16(level));
        const auto clip = decodeWavBytes(bytes.data(), bytes.size(), "steady.wav", 48000);
        EXPECT_EQ(clip->sampleRate(), 48000);
        // Worked from the real sample count, not from a quarter second: 5512 x 48000 / 22050 =
        // 11998.9, so 11999 frames, while the other rates give exactly 12000.
        const auto expected = static_cast<std::size_t>(std::lround(level.size() * 48000.0 / rate));
        EXPECT_EQ(clip->frames(), expected) << rate << " Hz";
        const auto l = leftOf(*clip);
        // The level is compared away from the ends, because a resampling filter can waver where
        // the sound starts and stops. Writing i + 100 < size instead of size - 100 avoids unsigned
        // wrap-around on a short clip.
        for (std::size_t i = 100; i + 100 < l.size(); ++i)
            ASSERT_NEAR(l[i], 0.25f, 0.01f) << rate << " Hz, frame " << i;
    }
}

// Gives each test a folder of its own for WAV files, created before the body runs and deleted with
// its contents afterwards.
class WavFiles : public ::testing::Test {
protected:
    // The test's name in the path keeps the tests of this fixture out of each other's folder.
    // current_test_info() can be used here because the fixture object is built while its test is
    // running.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pennantia_wav_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Returns the full path as text, the same text the decoder is given and must repeat in its
    // errors.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = (dir / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(WavFiles, ReadsAFile) {
    const auto path =
        write("blip.wav", audio_test::wavFile({1, 1, 48000, 16}, audio_test::pcm16({8192, -8192})));
    const auto clip = decodeWavFile(path);
    EXPECT_EQ(clip->name(), "blip");
    // Exact comparison works because 8192 / 32768 is exactly 0.25 in a float and the two samples
    // must arrive without rate conversion.
    EXPECT_EQ(leftOf(*clip), (std::vector<float>{0.25f, -0.25f}));
}

TEST_F(WavFiles, RefusesWhatIsNotASoundNamingThePath) {
    auto good = audio_test::wavFile({1, 1, 48000, 16}, audio_test::pcm16({1, 2, 3, 4}));
    auto truncated = good;
    // 30 bytes is less than a plain PCM WAV header of 44, so the file breaks off before any
    // sample.
    truncated.resize(30);
    // Well formed apart from its encoding number, so the refusal must come from the encoding and
    // not from a broken structure.
    auto badFormat = audio_test::wavFile({77, 1, 48000, 16}, audio_test::pcm16({1, 2}));
    const std::string text = "this is not a sound";
    // create tells a file that is absent from one that is there but empty; the two have different
    // reasons. A valid header with no samples after it gets a third reason, as it can be read but
    // holds nothing to play.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool create;
        const char* reason;
    } cases[] = {
        {"missing.wav", {}, false, "cannot open"},
        {"empty.wav", {}, true, "not a readable WAV"},
        {"text.wav", {text.begin(), text.end()}, true, "not a readable WAV"},
        {"truncated.wav", truncated, true, "not a readable WAV"},
        {"unknown_encoding.wav", badFormat, true, "not a readable WAV"},
        {"silent.wav", audio_test::wavFile({1, 1, 48000, 16}, {}), true, "no sound"},
    };
    for (const auto& c : cases) {
        const auto path = c.create ? write(c.name, c.bytes) : (dir / c.name).string();
        try {
            decodeWavFile(path);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const engine::DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << c.name << ": " << what;
        }
    }
}

} // namespace
