#pragma once
// The asset loader of AssetRef<AudioClip>: WAV files decoded by SDL (wav_decoder.hpp) and
// converted to the current audio engine's rate (48000 Hz when no engine runs yet).
namespace engine {

void registerWavClipLoader();

} // namespace engine
