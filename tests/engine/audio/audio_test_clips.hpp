#pragma once
// Small clips and WAV files with known samples for the audio tests.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace audio_test {

/// frames stereo frames of the same value on both channels.
inline std::shared_ptr<engine::AudioClip> constantClip(std::size_t frames, float value,
                                                       int rate = engine::kDefaultMixRate) {
    return std::make_shared<engine::AudioClip>(
        engine::AudioClip::fromMono(std::vector<float>(frames, value), rate, "constant"));
}

/// Mono values copied to both channels.
inline std::shared_ptr<engine::AudioClip> clipOf(std::vector<float> mono,
                                                 int rate = engine::kDefaultMixRate) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip::fromMono(mono, rate, "values"));
}

/// Master at the top, Music and SFX under it, exposed as BGVolume and SFXVolume.
inline std::shared_ptr<engine::AudioMixer> gameMixer() {
    engine::AudioMixerLayout layout;
    layout.groups = {{"Master", "", 0}, {"Music", "Master", 0}, {"SFX", "Master", 0}};
    layout.exposedParameters = {{"BGVolume", "Music"}, {"SFXVolume", "SFX"}};
    return std::make_shared<engine::AudioMixer>(layout, "test mixer");
}

/// The left channel of interleaved stereo output.
inline std::vector<float> left(const std::vector<float>& stereo) {
    std::vector<float> out;
    for (std::size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

// -- WAV bytes

struct WavFormat {
    std::uint16_t tag = 1; // 1 PCM, 3 IEEE float
    std::uint16_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint16_t bits = 16;
};

inline void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xff));
}

/// A WAV file around the given sample bytes.
inline std::vector<std::uint8_t> wavFile(const WavFormat& f,
                                         const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    const std::uint16_t frameBytes = static_cast<std::uint16_t>(f.channels * f.bits / 8);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    putLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    tag("WAVE");
    tag("fmt ");
    putLe(out, 16, 4);
    putLe(out, f.tag, 2);
    putLe(out, f.channels, 2);
    putLe(out, f.rate, 4);
    putLe(out, f.rate * frameBytes, 4);
    putLe(out, frameBytes, 2);
    putLe(out, f.bits, 2);
    tag("data");
    putLe(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline std::vector<std::uint8_t> pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples)
        putLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

inline std::vector<std::uint8_t> float32(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    for (float s : samples) {
        std::uint32_t bits;
        std::memcpy(&bits, &s, 4);
        putLe(out, bits, 4);
    }
    return out;
}

} // namespace audio_test
