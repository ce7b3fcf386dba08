/*
 * Builds clips from interleaved stereo or from mono samples and measures them. Both routes end in
 * the checking constructor, so the frame count and length can rely on whole pairs and a positive
 * rate.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::vector<float> stereoSamples, int sampleRate, std::string name)
    : samples_(std::move(stereoSamples)), sampleRate_(sampleRate), name_(std::move(name)) {
    // The checks read the members because the parameters have already been moved from. An empty
    // list passes, as 0 is even.
    if (samples_.size() % kChannels != 0)
        throw std::invalid_argument("audio clip '" + name_ +
                                    "': stereo samples must come in pairs, got " +
                                    std::to_string(samples_.size()));
    if (sampleRate <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
}

AudioClip AudioClip::fromMono(const std::vector<float>& monoSamples, int sampleRate,
                              std::string name) {
    // Each sample is written twice, so {0.1, 0.2} becomes {0.1, 0.1, 0.2, 0.2} and the pair check
    // cannot fail.
    std::vector<float> stereo;
    stereo.reserve(monoSamples.size() * kChannels);
    for (float s : monoSamples) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return AudioClip(std::move(stereo), sampleRate, std::move(name));
}

double AudioClip::lengthSeconds() const {
    return static_cast<double>(frames()) / static_cast<double>(sampleRate_);
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : samples_)
        p = std::max(p, std::fabs(s));
    return p;
}

} // namespace engine
