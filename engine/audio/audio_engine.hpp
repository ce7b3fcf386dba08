#pragma once
// The mixing core: the list of playing voices and the mix that turns them into output frames.
// It knows no device: an SDL device calls mix() from SDL's audio thread, the null device calls
// it from the frame loop, tests call it directly. Every operation takes the engine's lock, so
// the main thread may start and stop voices while the device mixes; with no second thread
// (the web build, the null device) the lock is simply never contended.
//
// A voice plays one clip from its first frame, at a gain, optionally looping, optionally
// routed to a mixer group whose effective gain (see AudioMixer) it is multiplied by, read
// afresh on every mix. A voice that is not looping ends by itself after its last frame; a
// voice at gain 0 (a group at -80 dB) still advances and ends on time, it is only unheard.
//
// The engine in use is the current one: constructing an engine makes it current until it is
// destroyed (engines nest like runtimes). Audio sources play on the current engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/current.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class AudioMixer;

/// Names one voice of one engine; 0 is no voice. Ids are never reused by an engine.
using VoiceId = std::uint64_t;

struct VoiceParams {
    std::shared_ptr<const AudioClip> clip;
    /// Linear gain of this voice (a source's volume times a one-shot's scale).
    float gain = 1.0f;
    bool loop = false;
    /// The mixer and group the voice is routed to; no mixer: heard at its own gain.
    std::shared_ptr<const AudioMixer> mixer;
    int group = -1;
};

class AudioEngine {
public:
    /// Voices playing at once. Starting one more drops the oldest voice that does not loop
    /// (or, when all loop, the oldest one) to make room.
    static constexpr std::size_t kMaxVoices = 64;

    /// Becomes the current engine until destroyed. Throws std::invalid_argument when the rate
    /// is not positive.
    explicit AudioEngine(int sampleRate = kDefaultMixRate);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// The current engine; throws std::logic_error when there is none.
    static AudioEngine& current();
    /// The current engine, or nullptr.
    static AudioEngine* find() { return CurrentInstance<AudioEngine>::find(); }

    /// Output frames per second; clips must be at this rate.
    int sampleRate() const { return sampleRate_; }
    /// Shared with handles that must know whether the engine still exists.
    const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

    // -- Voices
    /// Starts a voice at the clip's first frame. Throws std::invalid_argument when there is no
    /// clip, the clip's rate is not the engine's, the gain is not finite or below 0, or the
    /// group is not one of the mixer's (a mixer needs a group).
    VoiceId play(VoiceParams params);
    /// Ends the voice now; an unknown or ended id is ignored.
    void stop(VoiceId voice);
    void stopAll();
    /// True until the voice ends or is stopped.
    bool isPlaying(VoiceId voice) const;
    /// The next frame the voice will play, or -1 when it is not playing.
    std::int64_t position(VoiceId voice) const;
    /// Change a playing voice; false when it is not playing. A gain that is not finite or
    /// below 0 throws std::invalid_argument.
    bool setGain(VoiceId voice, float gain);
    bool setLoop(VoiceId voice, bool loop);
    std::size_t voiceCount() const;

    // -- Output
    /// Mixes the next `frames` stereo frames into out (interleaved left/right, overwritten)
    /// and advances every voice by that much. The sum is clamped to [-1, 1]. Ends voices that
    /// played their last frame.
    void mix(float* out, int frames);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<const AudioMixer> mixer;
        std::size_t position = 0;
        float gain = 1.0f;
        int group = -1;
        bool loop = false;
    };
    Voice* findVoice(VoiceId voice);
    const Voice* findVoice(VoiceId voice) const;

    int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
    CurrentInstance<AudioEngine> current_{*this};
};

} // namespace engine
