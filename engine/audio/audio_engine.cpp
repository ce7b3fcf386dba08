/*
 * Keeps a list of playing voices and sums them into an output buffer on request. play() validates
 * and appends a voice, the control calls find it again by id, and mix() advances every voice and
 * drops those that have ended. One mutex guards the list, so control calls and mixing may come
 * from different threads. The list stays in starting order, which play() relies on when it must
 * make room.
 */
#include "engine/audio/audio_engine.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/audio_mixer.hpp"

namespace engine {
namespace {
// NaN compares false with everything, so the sign test alone would let it through. There is no
// upper limit: gains above 1 amplify.
void checkGain(float gain) {
    if (!std::isfinite(gain) || gain < 0.0f)
        throw std::invalid_argument("audio voice gain must be a finite number >= 0, got " +
                                    std::to_string(gain));
}
} // namespace

AudioEngine::AudioEngine(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0)
        throw std::invalid_argument("audio engine: sample rate must be positive");
    voices_.reserve(kMaxVoices);
}

AudioEngine::~AudioEngine() {
    life_->alive = false;
}

AudioEngine& AudioEngine::current() {
    return CurrentInstance<AudioEngine>::get(
        "no audio engine is running: construct an engine::AudioOutput (or an engine::Host with "
        "sound) first");
}

// All checks come before the lock and before any voice is removed, so a call rejected by them
// leaves the playing voices untouched. Clips are not resampled here, hence the strict rate match.
VoiceId AudioEngine::play(VoiceParams params) {
    if (!params.clip)
        throw std::invalid_argument("audio engine: a voice needs a clip");
    if (params.clip->sampleRate() != sampleRate_)
        throw std::invalid_argument("audio clip '" + params.clip->name() + "' is at " +
                                    std::to_string(params.clip->sampleRate()) +
                                    " Hz; the mixer runs at " + std::to_string(sampleRate_) +
                                    " Hz");
    checkGain(params.gain);
    if (params.mixer) {
        if (params.group < 0 || params.group >= params.mixer->groupCount())
            throw std::invalid_argument("audio engine: group " + std::to_string(params.group) +
                                        " is not a group of mixer '" + params.mixer->source() +
                                        "'");
    } else {
        // Without a mixer the group has no meaning, so the caller's value is replaced.
        params.group = -1;
    }

    Voice v;
    v.clip = std::move(params.clip);
    v.mixer = std::move(params.mixer);
    v.gain = params.gain;
    v.group = params.group;
    v.loop = params.loop;

    std::lock_guard<std::mutex> lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        // At the limit, the oldest non-looping voice gives way; if all are looping, the oldest of
        // those does. With loop A, one-shot B and one-shot C in the list, B goes. Its id is then
        // no longer found, so isPlaying() returns false for it.
        auto victim =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.loop; });
        if (victim == voices_.end())
            victim = voices_.begin();
        voices_.erase(victim);
    }
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioEngine::stop(VoiceId voice) {
    // Declared before the lock, so it is destroyed after the mutex is released.
    std::shared_ptr<const AudioClip> release; // freed outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it != voices_.end()) {
        release = std::move(it->clip);
        voices_.erase(it);
    }
}

void AudioEngine::stopAll() {
    std::vector<Voice> release;
    std::lock_guard<std::mutex> lock(mutex_);
    release.swap(voices_);
    // The swap left voices_ with the local vector's empty storage, so the room reserved in the
    // constructor has to be reserved again.
    voices_.reserve(kMaxVoices);
}

bool AudioEngine::isPlaying(VoiceId voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return findVoice(voice) != nullptr;
}

// Counts in frames from the clip's start, falls back when a loop wraps, and is -1 once the voice
// is gone.
std::int64_t AudioEngine::position(VoiceId voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice* v = findVoice(voice);
    return v ? static_cast<std::int64_t>(v->position) : -1;
}

bool AudioEngine::setGain(VoiceId voice, float gain) {
    checkGain(gain);
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = findVoice(voice);
    if (!v)
        return false;
    v->gain = gain;
    return true;
}

bool AudioEngine::setLoop(VoiceId voice, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    Voice* v = findVoice(voice);
    if (!v)
        return false;
    // Turning looping off lets the current pass play to its end, after which mix() drops the
    // voice.
    v->loop = loop;
    return true;
}

std::size_t AudioEngine::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

// The buffer must hold frames * 2 floats. It is overwritten, not added to, so with no voices the
// result is silence.
void AudioEngine::mix(float* out, int frames) {
    if (frames <= 0)
        return;
    const std::size_t total = static_cast<std::size_t>(frames);
    std::fill(out, out + total * AudioClip::kChannels, 0.0f);

    std::lock_guard<std::mutex> lock(mutex_);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        const std::size_t length = v.clip->frames();
        const float* samples = v.clip->data();
        const float gain = v.mixer ? v.gain * v.mixer->effectiveGain(v.group) : v.gain;

        std::size_t done = 0;
        // One turn copies up to the end of the clip or of the buffer, whichever is nearer. A
        // looping clip of 100 frames at position 90 fills 256 frames in chunks of 10, 100, 100 and
        // 46. The length test matters for an empty looping clip, whose chunks would be 0 and never
        // finish.
        while (done < total && length > 0) {
            if (v.position >= length) {
                if (!v.loop)
                    break;
                v.position = 0;
            }
            const std::size_t chunk = std::min(total - done, length - v.position);
            // A silent voice skips the summing but still moves on, so it is at the right place
            // when its gain rises again.
            if (gain != 0.0f) {
                const float* src = samples + v.position * AudioClip::kChannels;
                float* dst = out + done * AudioClip::kChannels;
                for (std::size_t k = 0; k < chunk * AudioClip::kChannels; ++k)
                    dst[k] += gain * src[k];
            }
            v.position += chunk;
            done += chunk;
        }
        const bool ended = length == 0 || (!v.loop && v.position >= length);
        if (!ended) {
            // Surviving voices slide down over ended ones in their original order; the test avoids
            // moving a voice onto itself.
            if (kept != i)
                voices_[kept] = std::move(v);
            ++kept;
        }
    }
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(kept), voices_.end());

    // Clamping waits until all voices are summed: 0.8 + 0.7 - 0.6 gives 0.9, whereas clamping
    // after the second voice would give 0.4.
    for (std::size_t k = 0; k < total * AudioClip::kChannels; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

// The caller must hold the mutex and use the pointer only while holding it, since other calls
// erase and shift voices.
AudioEngine::Voice* AudioEngine::findVoice(VoiceId voice) {
    for (auto& v : voices_)
        if (v.id == voice)
            return &v;
    return nullptr;
}

const AudioEngine::Voice* AudioEngine::findVoice(VoiceId voice) const {
    for (const auto& v : voices_)
        if (v.id == voice)
            return &v;
    return nullptr;
}

} // namespace engine
