#include "engine/audio/sdl/audio_output.hpp"

#include <string>

#include "engine/audio/null_audio_device.hpp"
#include "engine/audio/sdl/sdl_audio_device.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioOutput::AudioOutput(Runtime& runtime, Device wanted, int sampleRate) : engine_(sampleRate) {
    if (wanted == Device::Sdl) {
        std::string error;
        sdlDevice_ = SdlAudioDevice::open(engine_, error);
        if (sdlDevice_)
            return;
        Log::warning("audio: no output device (" + error + "); running silent");
    }
    nullDevice_ = std::make_unique<NullAudioDevice>(engine_, runtime);
}

// The devices go before the engine they mix (members are destroyed in reverse order).
AudioOutput::~AudioOutput() = default;

} // namespace engine
