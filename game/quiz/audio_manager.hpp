#pragma once
// The game's one sound component. It plays short effects by kind, can play a music clip by
// kind, and switches music and effects on or off through two exposed parameters of the audio
// mixer ("BGVolume", "SFXVolume": 0 dB on, -80 dB off). Screens reach it through
// AudioManager::Instance.
//
// The sound table (audios) is authored; the first row of a kind answers for it and a kind
// with no row plays nothing. No code starts music: the music source's own scene settings
// (a clip playing on awake) give the background music, and the first frame sets it to loop.
// A row whose clip could not load (logged by name when the scene loaded) plays as silence. With
// no mixer (its file missing or broken, logged the same way) the sources play unmixed and the
// switches set the two sources' volumes instead: off is 0, on the authored volume. A table or
// source left unassigned makes the call raise a missing-reference error.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/enum_info.hpp"
#include "engine/data/asset.hpp"
#include "game/ui/singleton.hpp"

namespace Games::Pennantia {

/// The kinds of sound.
enum class AudioType : std::int32_t {
    None = 0,
    ButtonClick = 1,
    GameWin = 2,
    GameLose = 3,
    BatHit = 4,
    CorrectAnswer = 5,
    WrongAnswer = 6,
};
PENNANTIA_ENUM(AudioType, None, ButtonClick, GameWin, GameLose, BatHit, CorrectAnswer, WrongAnswer)

/// One row of the sound table: the clip played for a kind.
struct AudioData {
    AudioType audioType = AudioType::None;
    engine::AssetRef<engine::AudioClip> clip;

    void visitFields(engine::FieldVisitor& v);
};

class AudioManager : public Games::UI::Singleton<AudioManager> {
public:
    /// The mixer both sources are routed through (authored).
    engine::AssetRef<engine::AudioMixer> audioMixerGroup;

    /// Plays the first matching row's clip once on the effects source, at volume scale 1,
    /// over whatever that source is playing. No matching row, or a row without a clip:
    /// nothing.
    void PlaySFX(AudioType audioType);
    /// Stops the music source, gives it the first matching row's clip and plays it from the
    /// start. No matching row: nothing, and any music keeps playing.
    void PlayMusic(AudioType audioType);
    /// Sets "BGVolume" to 0 dB when on, -80 dB when off. The mixer's answer is not checked.
    /// Without a mixer, sets the music source's volume (see above).
    void ToggleMuteBGMusic(bool isOn);
    /// Sets "SFXVolume" to 0 dB when on, -80 dB when off; without a mixer, the effects
    /// source's volume.
    void ToggleMuteSFX(bool isOn);

    /// The level a switched-on and a switched-off channel is set to, in dB.
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;

    /// First frame: the music source loops from now on.
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

    // -- For inspection
    const std::vector<AudioData>& Audios() const { return audios; }
    const engine::Ref<engine::AudioSource>& SfxSource() const { return sfxAudioSource; }
    const engine::Ref<engine::AudioSource>& MusicSource() const { return musicAudioSource; }

private:
    /// The first row of the kind, or nullptr.
    const AudioData* Find(AudioType audioType) const;
    /// A switch without a mixer: the source at 0, or back at its authored volume.
    static void SetUnmixedChannel(engine::AudioSource& source, std::optional<float>& authored,
                                  bool isOn);

    // Fixed names of the mixer's exposed parameters (not scene data).
    std::string bgVolumeString = "BGVolume";
    std::string sfxVolumeString = "SFXVolume";
    engine::Ref<engine::AudioSource> sfxAudioSource;
    engine::Ref<engine::AudioSource> musicAudioSource;
    std::vector<AudioData> audios;
    // The sources' authored volumes, kept at the first switch made without a mixer.
    std::optional<float> unmixedMusicVolume;
    std::optional<float> unmixedSfxVolume;
};

} // namespace Games::Pennantia
