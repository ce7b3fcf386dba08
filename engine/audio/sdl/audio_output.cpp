#include "engine/audio/sdl/audio_output.hpp"

#include <string>
#include <system_error>

#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/sdl/sdl_audio_device.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioOutput::AudioOutput(Runtime& runtime, Device wanted, int sampleRate, Opening opening)
    : runtime_(runtime), engine_(sampleRate) {
    if (wanted == Device::Null) {
        nullDevice_ = std::make_unique<NullAudioDevice>(engine_, runtime_);
        return;
    }
#ifndef __EMSCRIPTEN__
    if (opening == Opening::InBackground) {
        try {
            opener_ = std::thread([this] {
                openedDevice_ = SdlAudioDevice::open(engine_, openError_);
                opened_.store(true, std::memory_order_release);
            });
            runtime_.addSystem(FramePhase::Input, this);
            return;
        } catch (const std::system_error&) {
            // No thread to spare: open it here.
        }
    }
#else
    (void)opening;
#endif
    std::string error;
    sdlDevice_ = SdlAudioDevice::open(engine_, error);
    if (!sdlDevice_)
        useNullDevice(error);
}

// The devices go before the engine they mix (members are destroyed in reverse order).
AudioOutput::~AudioOutput() {
    if (opener_.joinable()) {
        opener_.join();
        runtime_.removeSystem(this);
    }
}

void AudioOutput::runPhase(FramePhase) {
    if (opener_.joinable() && opened_.load(std::memory_order_acquire))
        finishOpening();
}

void AudioOutput::finishOpening() {
    opener_.join();
    runtime_.removeSystem(this);
    sdlDevice_ = std::move(openedDevice_);
    if (!sdlDevice_)
        useNullDevice(openError_);
}

void AudioOutput::useNullDevice(const std::string& reason) {
    Log::info("audio: no output device (" + reason + "); running silent");
    nullDevice_ = std::make_unique<NullAudioDevice>(engine_, runtime_);
}

void AudioOutput::leaveForExit() {
    if (opener_.joinable())
        finishOpening();
    if (sdlDevice_)
        sdlDevice_->leaveForExit();
}

} // namespace engine
