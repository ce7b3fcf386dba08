#pragma once
// WAV files to audio clips, through SDL: SDL_LoadWAV_RW reads the file (PCM 8/16/24/32-bit,
// float, IMA and MS ADPCM, A-law, mu-law, any channel count SDL knows) and an SDL_AudioStream
// converts it to the mixer's format, float stereo at the requested rate. This header is
// SDL-free so that the asset loader can call it.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"

namespace engine {

/// Decodes the WAV file at path (a full path) into a clip at sampleRate, named after the file.
/// Throws DataError naming the path when the file is missing, is not a WAV SDL can read,
/// holds no sound, or cannot be converted.
std::shared_ptr<AudioClip> decodeWavFile(const std::string& path, int sampleRate = kDefaultMixRate);

/// The same for WAV bytes in memory; source names them in messages and becomes the clip's name.
std::shared_ptr<AudioClip> decodeWavBytes(const void* bytes, std::size_t size,
                                          const std::string& source,
                                          int sampleRate = kDefaultMixRate);

} // namespace engine
