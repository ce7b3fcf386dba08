/*
 * Turns a WAV from a file or from memory into a clip of float samples at a wanted rate. Both entry
 * points wrap their input in an SDL_RWops and pass it to decode, which loads the raw samples,
 * pushes them through an SDL_AudioStream and trims the result to the length the input should have.
 * Failures that SDL reports along the way leave as a DataError naming the source, while the owning
 * types here free the buffer and the stream.
 */
#include "engine/audio/sdl/wav_decoder.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.hpp"

namespace engine {
namespace {

// Cuts the folder and the last extension, so "sfx/hit.one.wav" gives "hit.one". A dot in first
// place is kept: ".wav" stays ".wav".
std::string stem(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Owns what SDL_LoadWAV_RW hands back.
struct WavBuffer {
    Uint8* data = nullptr;
    Uint32 length = 0;
    ~WavBuffer() {
        if (data)
            SDL_FreeWAV(data);
    }
};

struct StreamDeleter {
    void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// Takes ownership of rw (closed here whatever happens).
std::shared_ptr<AudioClip> decode(SDL_RWops* rw, const std::string& source, const std::string& name,
                                  int sampleRate) {
    auto fail = [&](const std::string& why) -> DataError {
        return DataError("sound '" + source + "': " + why);
    };
    // This check comes before SDL has taken over rw, hence the explicit close.
    if (sampleRate <= 0) {
        SDL_RWclose(rw);
        throw fail("the target sample rate must be positive");
    }

    SDL_AudioSpec spec{};
    WavBuffer wav;
    // The 1 makes SDL close rw on success and failure alike, so nothing below may touch it.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav.data, &wav.length))
        throw fail(std::string("not a readable WAV file (") + SDL_GetError() + ")");
    if (wav.length == 0)
        throw fail("the WAV file holds no sound");

    std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(SDL_NewAudioStream(
        spec.format, spec.channels, spec.freq, AUDIO_F32SYS, AudioClip::kChannels, sampleRate));
    if (!stream)
        throw fail(std::string("cannot convert its format (") + SDL_GetError() + ")");
    const std::size_t inFrameBytes =
        static_cast<std::size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    // The division drops a partial last frame: 10 bytes of 16-bit stereo, at 4 bytes a frame,
    // count as 2 frames.
    const std::size_t inFrames = inFrameBytes ? wav.length / inFrameBytes : 0;
    if (inFrames == 0)
        throw fail("the WAV file holds no whole frame of sound");
    // What the input's length comes to at the output rate.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(inFrames) * static_cast<std::uint64_t>(sampleRate) +
         static_cast<std::uint64_t>(spec.freq) / 2) /
        static_cast<std::uint64_t>(spec.freq));

    // SDL 2's stream keeps the resampler's last packet back even after a flush, so the input
    // is followed by silence and the output cut to the input's length.
    const std::size_t padFrames = 8192;
    const std::vector<Uint8> pad(padFrames * inFrameBytes, spec.silence);
    // SDL_AudioStreamPut takes an int length, so the size is tested before the cast.
    if (wav.length > static_cast<Uint32>(INT_MAX) ||
        SDL_AudioStreamPut(stream.get(), wav.data, static_cast<int>(wav.length)) != 0 ||
        SDL_AudioStreamPut(stream.get(), pad.data(), static_cast<int>(pad.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        throw fail(std::string("conversion failed (") + SDL_GetError() + ")");

    const std::size_t frameBytes = sizeof(float) * AudioClip::kChannels;
    const int available = SDL_AudioStreamAvailable(stream.get());
    // available counts bytes while the vector counts floats.
    std::vector<float> samples(static_cast<std::size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream.get(), samples.data(), available);
    if (got < 0)
        throw fail(std::string("conversion failed (") + SDL_GetError() + ")");
    const std::size_t gotFrames = static_cast<std::size_t>(got) / frameBytes;
    // outFrames is rounded to the nearest frame: 100 frames at 44100 Hz come to 108.84 at 48000
    // Hz, thus 109. Taking the smaller count cuts off the converted padding.
    samples.resize(std::min(gotFrames, outFrames) * AudioClip::kChannels);
    // Very short input can round down to nothing: 1 frame at 48000 Hz taken to 8000 Hz gives 0
    // output frames.
    if (samples.empty())
        throw fail("the WAV file holds no whole frame of sound");
    return std::make_shared<AudioClip>(std::move(samples), sampleRate, name);
}

} // namespace

std::shared_ptr<AudioClip> decodeWavFile(const std::string& path, int sampleRate) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw)
        throw DataError("sound '" + path + "': cannot open the file (" + SDL_GetError() + ")");
    return decode(rw, path, stem(path), sampleRate);
}

std::shared_ptr<AudioClip> decodeWavBytes(const void* bytes, std::size_t size,
                                          const std::string& source, int sampleRate) {
    if (size > static_cast<std::size_t>(INT_MAX))
        throw DataError("sound '" + source + "': too large");
    // SDL reads straight from the caller's bytes without copying them, so they must stay valid
    // until decode returns.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw)
        throw DataError("sound '" + source + "': " + SDL_GetError());
    return decode(rw, source, stem(source), sampleRate);
}

} // namespace engine
