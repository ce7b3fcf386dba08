#include "engine/audio/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "engine/audio/audio_engine.hpp"

namespace engine {
namespace {

void SDLCALL feed(void* userdata, Uint8* stream, int length) {
    auto* engine = static_cast<AudioEngine*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * AudioClip::kChannels);
    engine->mix(reinterpret_cast<float*>(stream), frames);
    const int mixedBytes = frames * static_cast<int>(sizeof(float) * AudioClip::kChannels);
    if (mixedBytes < length) // never for float stereo; silence any odd tail
        std::memset(stream + mixedBytes, 0, static_cast<std::size_t>(length - mixedBytes));
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioEngine& engine, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = engine.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = kBufferFrames;
    want.callback = feed;
    want.userdata = &engine;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the hardware's format behind the callback.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioDevice> device(
        new SdlAudioDevice(id, driver ? driver : "", have.samples));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::uint32_t id, std::string driver, int bufferFrames)
    : id_(id), driver_(std::move(driver)), bufferFrames_(bufferFrames) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (leftForExit_)
        return;
    SDL_CloseAudioDevice(id_); // waits for a callback in progress, then for the drain
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::leaveForExit() {
    // Pausing takes the device's lock, so no callback is running once it returns and none
    // runs after: the engine may go.
    SDL_PauseAudioDevice(id_, 1);
    leftForExit_ = true;
}

} // namespace engine
