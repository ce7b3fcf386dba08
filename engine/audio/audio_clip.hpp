#pragma once
// A sound ready to mix: decoded PCM in the mixer's own format (32-bit float, stereo,
// interleaved left/right, at the mixer's sample rate). Clips are immutable once made and shared
// between every source and voice that plays them. WAV files become clips through the asset
// store (AssetRef<AudioClip> "sounds/click.wav", see registerAudioTypes); the WAV decoding is
// SDL's and lives in engine/audio/sdl/.
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The rate the mixer runs at unless told otherwise, in frames per second.
inline constexpr int kDefaultMixRate = 48000;

class AudioClip {
public:
    /// Channels per frame: always stereo.
    static constexpr int kChannels = 2;

    AudioClip() = default;
    /// Takes interleaved stereo samples. Throws std::invalid_argument when the count is odd or
    /// the rate is not positive.
    AudioClip(std::vector<float> stereoSamples, int sampleRate, std::string name = {});
    /// A clip whose two channels both carry the given mono samples.
    static AudioClip fromMono(const std::vector<float>& monoSamples, int sampleRate,
                              std::string name = {});

    /// The name given at creation (a WAV clip's file name without folder and extension).
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    /// Number of stereo frames.
    std::size_t frames() const { return samples_.size() / kChannels; }
    bool empty() const { return samples_.empty(); }
    double lengthSeconds() const;
    /// Interleaved samples, frames() * 2 of them.
    const std::vector<float>& samples() const { return samples_; }
    const float* data() const { return samples_.data(); }
    /// The largest absolute sample value.
    float peak() const;

private:
    std::vector<float> samples_;
    int sampleRate_ = kDefaultMixRate;
    std::string name_;
};

} // namespace engine
