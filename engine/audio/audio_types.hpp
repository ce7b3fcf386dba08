#pragma once
// Registration of the audio layer's SDL-free types, called once at start (see
// type_registry.hpp):
//   - AssetRef<AudioMixer> loads mixer layout files (JSON, see audio_mixer.hpp);
//   - the component "AudioSource", with operations "Play" and "Stop" for authored events.
// Clips are decoded by the SDL back-end: engine/audio/sdl/wav_clip_loader.hpp registers the
// AssetRef<AudioClip> loader (engine::registerEngineTypes does both).
namespace engine {

void registerAudioTypes();

} // namespace engine
