/*
 * Hooks the mixer and source classes into the asset store and type registry, so that mixer files
 * load through AudioMixer::load and play and stop can be called by name.
 */
#include "engine/audio/audio_types.hpp"

#include <string>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/data/asset.hpp"
#include "engine/data/type_registry.hpp"

namespace engine {

void registerAudioTypes() {
    AssetStore::registerLoader<AudioMixer>(
        [](const std::string& fullPath) { return AudioMixer::load(fullPath); });

    TypeRegistry::registerComponent<AudioSource>("AudioSource");
    // Arguments are ignored; the source's own clip and settings apply.
    TypeRegistry::registerOperation<AudioSource>(
        "AudioSource", "Play", [](AudioSource& s, const Arguments&) { s.play(); });
    TypeRegistry::registerOperation<AudioSource>(
        "AudioSource", "Stop", [](AudioSource& s, const Arguments&) { s.stop(); });
}

} // namespace engine
