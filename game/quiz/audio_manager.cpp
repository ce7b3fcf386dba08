/*
 * Plays sound effects and music by looking up a clip for an audio type in a list of rows, and
 * switches each of the two channels on or off. Switching goes through the mixer group when one is
 * set, otherwise through the source's own volume.
 */
#include "game/quiz/audio_manager.hpp"

#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void AudioData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "audioType", audioType);
    engine::field(v, "clip", clip);
}

// The first matching row wins if a type is listed twice; the pointer refers into audios, so don't
// keep it across changes to that list.
const AudioData* AudioManager::Find(AudioType audioType) const {
    for (const AudioData& row : audios)
        if (row.audioType == audioType)
            return &row;
    return nullptr;
}

void AudioManager::PlaySFX(AudioType audioType) {
    const AudioData* row = Find(audioType);
    // A clip that could not load was logged by name when its scene loaded: it plays as silence.
    if (row && row->clip)
        sfxAudioSource->playOneShot(row->clip, 1.0f);
}

void AudioManager::PlayMusic(AudioType audioType) {
    const AudioData* row = Find(audioType);
    // An unlisted type leaves the current music playing, whereas a row without a clip still stops
    // it.
    if (!row)
        return;
    engine::AudioSource& music = musicAudioSource.get();
    music.stop();
    music.setClip(row->clip);
    music.play();
}

// Despite the name, true makes the music audible and false silences it.
void AudioManager::ToggleMuteBGMusic(bool isOn) {
    if (audioMixerGroup)
        audioMixerGroup->SetFloat(bgVolumeString, isOn ? kOnDecibels : kOffDecibels);
    else
        SetUnmixedChannel(musicAudioSource.get(), unmixedMusicVolume, isOn);
}

void AudioManager::ToggleMuteSFX(bool isOn) {
    if (audioMixerGroup)
        audioMixerGroup->SetFloat(sfxVolumeString, isOn ? kOnDecibels : kOffDecibels);
    else
        SetUnmixedChannel(sfxAudioSource.get(), unmixedSfxVolume, isOn);
}

void AudioManager::SetUnmixedChannel(engine::AudioSource& source, std::optional<float>& authored,
                                     bool isOn) {
    // Captured once, before the first change: a source at 0.6 stores 0.6, drops to 0 when off and
    // returns to 0.6. Capturing on every call would store the 0.
    if (!authored)
        authored = source.volume(); // only this sets it, so it is still the authored level
    source.setVolume(isOn ? *authored : 0.0f);
}

void AudioManager::start() {
    // PlayMusic doesn't set looping itself, so it relies on this.
    musicAudioSource->setLoop(true);
}

void AudioManager::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "audioMixerGroup", audioMixerGroup);
    engine::field(v, "sfxAudioSource", sfxAudioSource);
    engine::field(v, "musicAudioSource", musicAudioSource);
    engine::field(v, "audios", audios);
}

} // namespace Games::Pennantia
