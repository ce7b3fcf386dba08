#pragma once
// A component that plays clips on the current audio engine. It has one main voice (play,
// stop, loop, clip) and any number of one-shots (playOneShot) that overlap the main voice and
// each other and end by themselves. Every voice of the source is routed to one group of a
// mixer asset (mixer + outputGroup), so the group's level and its parents' apply.
//
// Authored fields, in order: clip (a WAV under content/), mixer (a mixer layout file),
// outputGroup (a group name of that mixer; empty: the mixer's first group), volume (0..1),
// loop, playOnAwake.
//
// Life: with playOnAwake and a clip, the main voice starts whenever the source becomes active
// and enabled (onEnable: when its scene wakes, and again after each re-enable). Disabling or
// destroying the source, or deactivating its object, stops every voice it started.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"
#include "engine/data/asset.hpp"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // -- Playing
    /// Starts the clip from its first frame as the main voice, ending the main voice if it was
    /// playing (one-shots go on). Without a clip it does nothing. On a source that is not
    /// active and enabled it logs a warning and does nothing. Throws std::logic_error when no
    /// audio engine runs, std::invalid_argument when outputGroup is not a group of the mixer.
    /// A group named with no mixer set (its file could not load) plays unmixed, after one
    /// warning line per source.
    void play();
    /// Ends the main voice and every one-shot of this source.
    void stop();
    /// True while the main voice plays (a looping one until stopped).
    bool isPlaying() const;
    /// Plays clip once at volume * volumeScale, overlapping whatever the source plays; a later
    /// play() does not end it. Throws MissingReferenceError when the clip is not set, and as
    /// play() for an inactive source, no engine or an output group the mixer lacks.
    void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1.0f);
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    /// One-shots of this source still playing.
    std::size_t oneShotsPlaying() const;

    // -- Settings
    const AssetRef<AudioClip>& clip() const { return clip_; }
    /// Replaces the main clip; ends the main voice if it was playing (call play() to hear the
    /// new one). One-shots go on.
    void setClip(AssetRef<AudioClip> clip);
    bool loop() const { return loop_; }
    /// Also applies to the main voice while it plays: turned off, it ends at the clip's end.
    void setLoop(bool loop);
    float volume() const { return volume_; }
    /// Clamped to [0, 1]; applies at once to every playing voice of the source.
    void setVolume(float volume);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    const AssetRef<AudioMixer>& mixer() const { return mixer_; }
    const std::string& outputGroup() const { return outputGroup_; }
    /// Routes voices started from now on to that group of that mixer (empty group: the
    /// mixer's first group; no mixer: unrouted). Voices already playing keep their route.
    void setOutput(AssetRef<AudioMixer> mixer, std::string group = {});

    // -- Component
    void visitFields(FieldVisitor& visitor) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    /// The engine to play on, after ending voices left on an engine that is not current.
    AudioEngine& engineForPlay();
    /// The engine this source's voices are on, or nullptr when gone or none.
    AudioEngine* boundEngine() const;
    VoiceParams routed(std::shared_ptr<const AudioClip> clip, float gain) const;
    /// False, after a warning line, when the source is not active and enabled.
    bool canPlay(const char* what) const;
    void pruneOneShots() const;
    void stopVoices() noexcept;

    AssetRef<AudioClip> clip_;
    AssetRef<AudioMixer> mixer_;
    std::string outputGroup_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;

    AudioEngine* engine_ = nullptr;
    std::shared_ptr<Lifetime> engineLife_;
    VoiceId main_ = 0;
    mutable std::vector<OneShot> oneShots_;
    mutable bool warnedUnmixed_ = false;
};

} // namespace engine
