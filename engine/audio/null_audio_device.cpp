#include "engine/audio/null_audio_device.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_engine.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {
// Mixed in slices of this many frames, so a long step needs no large buffer.
constexpr std::int64_t kSliceFrames = 1024;
} // namespace

NullAudioDevice::NullAudioDevice(AudioEngine& engine, Runtime& runtime)
    : engine_(engine), runtime_(runtime) {
    buffer_.resize(static_cast<std::size_t>(kSliceFrames) * 2);
    runtime_.addSystem(FramePhase::Animate, this);
}

NullAudioDevice::~NullAudioDevice() {
    runtime_.removeSystem(this);
}

void NullAudioDevice::runPhase(FramePhase phase) {
    if (phase == FramePhase::Animate)
        advance(Time::state().unscaledDeltaTime);
}

void NullAudioDevice::advance(double seconds) {
    if (!(seconds > 0))
        return;
    seconds_ += seconds;
    // The frame count due by now, rounded down; the tiny slack keeps 0.02 * 48000 at 960
    // whatever the last bit of the sum.
    const auto due = static_cast<std::int64_t>(std::floor(seconds_ * engine_.sampleRate() + 1e-6));
    std::int64_t todo = due - framesMixed_;
    if (todo <= 0)
        return;
    float peak = 0;
    while (todo > 0) {
        const auto frames = static_cast<int>(std::min(todo, kSliceFrames));
        engine_.mix(buffer_.data(), frames);
        for (int i = 0; i < frames * 2; ++i)
            peak = std::max(peak, std::fabs(buffer_[static_cast<std::size_t>(i)]));
        todo -= frames;
        framesMixed_ += frames;
    }
    lastPeak_ = peak;
}

} // namespace engine
