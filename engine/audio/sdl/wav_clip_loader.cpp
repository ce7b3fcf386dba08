/*
 * Hooks the WAV decoder into the asset store; the rate is read at each load, not at registration,
 * so registering may come before the engine is made.
 */
#include "engine/audio/sdl/wav_clip_loader.hpp"

#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/sdl/wav_decoder.hpp"
#include "engine/data/asset.hpp"

namespace engine {

void registerWavClipLoader() {
    AssetStore::registerLoader<AudioClip>([](const std::string& fullPath) {
        const int rate =
            AudioEngine::exists() ? AudioEngine::current().sampleRate() : kDefaultMixRate;
        return decodeWavFile(fullPath, rate);
    });
}

} // namespace engine
