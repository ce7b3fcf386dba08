#pragma once
// The device of a program that has no sound output: it mixes the engine's voices into a
// scratch buffer and drops the result, in step with the frame clock, so that voices advance
// and end exactly as they would on a real device (isPlaying, one-shot ends, loops).
//
// It takes part in the frame as an Animate-phase system and mixes each frame's unscaled time
// step (time scale does not slow sound down); fractions of an output frame carry over, so N
// frames of 0.02 s at 48000 Hz mix exactly N * 960 frames.
#include <cstdint>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {

class AudioEngine;

class NullAudioDevice : public FrameSystem {
public:
    /// Joins runtime's Animate phase until destroyed; both must outlive the device.
    NullAudioDevice(AudioEngine& engine, Runtime& runtime);
    ~NullAudioDevice() override;
    NullAudioDevice(const NullAudioDevice&) = delete;
    NullAudioDevice& operator=(const NullAudioDevice&) = delete;

    void runPhase(FramePhase phase) override;
    /// Mixes and discards `seconds` more of output (negative or NaN counts as none).
    void advance(double seconds);

    /// Output frames mixed since the device was made.
    std::int64_t framesMixed() const { return framesMixed_; }
    /// The largest absolute sample of the last advance that mixed anything.
    float lastPeak() const { return lastPeak_; }

private:
    AudioEngine& engine_;
    Runtime& runtime_;
    double seconds_ = 0; // total time asked for
    std::int64_t framesMixed_ = 0;
    float lastPeak_ = 0;
    std::vector<float> buffer_;
};

} // namespace engine
