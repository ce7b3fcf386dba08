/*
 * Looks a sound kind up in the authored table and hands the row's clip to the effects or the music
 * source. Muting works on the mixer instead, so it leaves both sources and their clips untouched.
 */
#include "game/quiz/audio_manager.hpp"

#include "engine/data/field_visitor.hpp"

namespace Games::Pennantia {

void AudioData::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "audioType", audioType);
    engine::field(v, "clip", clip);
}

const AudioData* AudioManager::Find(AudioType audioType) const {
    for (const AudioData& row : audios)
        if (row.audioType == audioType)
            return &row;
    // Callers test for null before touching a source, so an unknown kind never stops the music.
    return nullptr;
}

void AudioManager::PlaySFX(AudioType audioType) {
    if (const AudioData* row = Find(audioType))
        sfxAudioSource->playOneShot(row->clip, 1.0f);
}

void AudioManager::PlayMusic(AudioType audioType) {
    const AudioData* row = Find(audioType);
    if (!row)
        return;
    engine::AudioSource& music = musicAudioSource.get();
    music.stop();
    music.setClip(row->clip);
    music.play();
}

void AudioManager::ToggleMuteBGMusic(bool isOn) {
    // Despite the method's name, true means audible: isOn selects 0 dB and false selects -80 dB.
    audioMixerGroup->SetFloat(bgVolumeString, isOn ? kOnDecibels : kOffDecibels);
}

void AudioManager::ToggleMuteSFX(bool isOn) {
    audioMixerGroup->SetFloat(sfxVolumeString, isOn ? kOnDecibels : kOffDecibels);
}

void AudioManager::start() {
    musicAudioSource->setLoop(true);
}

void AudioManager::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "audioMixerGroup", audioMixerGroup);
    engine::field(v, "sfxAudioSource", sfxAudioSource);
    engine::field(v, "musicAudioSource", musicAudioSource);
    engine::field(v, "audios", audios);
}

} // namespace Games::Pennantia
