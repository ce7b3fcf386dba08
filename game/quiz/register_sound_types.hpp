#pragma once
// Registers the sound component "AudioManager" and the operations authored events call:
// PlaySFX(kind), PlayMusic(kind) (a kind as its name, "ButtonClick", or its number),
// ToggleMuteBGMusic(bool), ToggleMuteSFX(bool). Call once at start, after
// engine::registerAudioTypes (its template needs AudioSource and the clip and mixer loaders).
namespace Games::Pennantia {

void RegisterSoundTypes();

} // namespace Games::Pennantia
