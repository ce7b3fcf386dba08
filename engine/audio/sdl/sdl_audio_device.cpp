#include "engine/audio/sdl/sdl_audio_device.hpp"

#include <SDL.h>

#include <cstring>
#include <utility>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define PENNANTIA_QUIET_ALSA 1
#endif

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

#ifdef PENNANTIA_QUIET_ALSA
// ALSA writes each step of a failed device search to stderr (eight lines on a machine with no
// sound card) before SDL hears of the failure; the one line that says there is no sound is
// ours. SDL loads the library itself when it starts audio: loaded here first, it is the same
// library, and its messages go to a handler that drops them. Without the library there is
// nothing to quiet.
void SDLCALL dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
        if (!alsa)
            return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(dropAlsaMessage);
        return true; // kept loaded: the handler must outlive every use of the library
    }();
    (void)done;
}
#else
void quietAlsa() {}
#endif

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioEngine& engine, std::string& error) {
    quietAlsa();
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
