#pragma once
// Registration of the audio layer's types, called once at start (see type_registry.hpp):
//   - AssetRef<AudioClip> loads WAV files, converted to the current engine's rate (48000 Hz
//     when no engine runs yet);
//   - AssetRef<AudioMixer> loads mixer layout files (JSON, see audio_mixer.hpp);
//   - the component "AudioSource", with operations "Play" and "Stop" for authored events.
namespace engine {

void registerAudioTypes();

} // namespace engine
