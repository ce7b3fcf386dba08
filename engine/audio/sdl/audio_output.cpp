/*
 * Owns the engine and picks what draws sound from it: the null device, an SDL device opened at
 * once, or one opened on a helper thread. The helper leaves its result in openedDevice_ and
 * openError_ and sets opened_; runPhase polls that flag and finishOpening takes the result over. A
 * failed SDL opening ends in the null device on either path.
 */
#include "engine/audio/sdl/audio_output.hpp"

#include <SDL.h>

#include <string>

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
        opener_ = SDL_CreateThread(&AudioOutput::openInBackground, "audio open", this);
        if (opener_) {
            runtime_.addSystem(FramePhase::Input, this);
            return;
        }
        // No thread to spare: open it here.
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
    // The helper writes to members of this object, so it must end before they are destroyed.
    if (opener_) {
        SDL_WaitThread(opener_, nullptr);
        opener_ = nullptr;
        runtime_.removeSystem(this);
    }
}

int AudioOutput::openInBackground(void* output) {
    auto* self = static_cast<AudioOutput*>(output);
    self->openedDevice_ = SdlAudioDevice::open(self->engine_, self->openError_);
    // Pairs with the acquire load in runPhase: once that sees true, the device and error text
    // written above are visible too.
    self->opened_.store(true, std::memory_order_release);
    return 0;
}

void AudioOutput::runPhase(FramePhase) {
    if (opener_ && opened_.load(std::memory_order_acquire))
        finishOpening();
}

void AudioOutput::finishOpening() {
    SDL_WaitThread(opener_, nullptr);
    opener_ = nullptr;
    runtime_.removeSystem(this);
    sdlDevice_ = std::move(openedDevice_);
    if (!sdlDevice_)
        useNullDevice(openError_);
}

void AudioOutput::useNullDevice(const std::string& reason) {
    Log::warning("audio: no output device (" + reason + "); running silent");
    nullDevice_ = std::make_unique<NullAudioDevice>(engine_, runtime_);
}

void AudioOutput::leaveForExit() {
    // Waits for an unfinished opening, since only a device that exists can be told to stop.
    if (opener_)
        finishOpening();
    if (sdlDevice_)
        sdlDevice_->leaveForExit();
}

} // namespace engine
