/*
 * Turns play, stop and setting calls into voices on an AudioEngine and keeps their ids: one main
 * voice and a list of one-shots. Starting a voice checks that the source is active, binds to the
 * current engine, builds the routed parameters and then asks for the voice. Ids belong to the
 * engine that gave them, so later calls reach it through boundEngine, which gives null once that
 * engine's lifetime has ended.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"

namespace engine {
namespace {
float clampVolume(float v) {
    if (!(v >= 0.0f)) // also NaN
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}
} // namespace

AudioSource::~AudioSource() {
    stopVoices();
}

void AudioSource::visitFields(FieldVisitor& v) {
    field(v, "clip", clip_);
    field(v, "mixer", mixer_);
    field(v, "outputGroup", outputGroup_);
    field(v, "volume", volume_);
    field(v, "loop", loop_);
    field(v, "playOnAwake", playOnAwake_);
    // Reading fills volume_ directly, past setVolume, so the range is restored here: an authored
    // 1.5 becomes 1.
    if (v.reading())
        volume_ = clampVolume(volume_);
}

// -- Playing

void AudioSource::play() {
    if (!clip_ || !canPlay("play"))
        return;
    AudioEngine& engine = engineForPlay();
    // routed throws for an unknown group, so it runs before the old main voice is stopped; a
    // failed call leaves a voice on the same engine playing.
    VoiceParams params = routed(clip_.shared(), volume_);
    params.loop = loop_;
    if (main_)
        engine.stop(main_);
    // Cleared first, so that a throw from the engine leaves no id of a stopped voice behind.
    main_ = 0;
    main_ = engine.play(std::move(params));
}

void AudioSource::stop() {
    stopVoices();
}

bool AudioSource::isPlaying() const {
    AudioEngine* engine = boundEngine();
    return engine && main_ && engine->isPlaying(main_);
}

void AudioSource::playOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    playOneShot(std::shared_ptr<const AudioClip>(clip.shared()), volumeScale);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip)
        throw MissingReferenceError("playOneShot on '" + object().path() +
                                    "' was given no audio clip");
    if (!canPlay("play a one-shot"))
        return;
    // A NaN scale also gives 0, because 0 < NaN is false and max then keeps its first argument.
    // There is no upper limit: scale 2 at volume 0.5 asks for gain 1.
    const float scale = std::max(0.0f, volumeScale);
    AudioEngine& engine = engineForPlay();
    // Drops ended shots before adding one, so the list does not grow with every sound ever played.
    pruneOneShots();
    const VoiceId voice = engine.play(routed(std::move(clip), volume_ * scale));
    oneShots_.push_back({voice, scale});
}

std::size_t AudioSource::oneShotsPlaying() const {
    pruneOneShots();
    return oneShots_.size();
}

// -- Settings

void AudioSource::setClip(AssetRef<AudioClip> clip) {
    if (AudioEngine* engine = boundEngine(); engine && main_)
        engine->stop(main_);
    main_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (AudioEngine* engine = boundEngine(); engine && main_)
        engine->setLoop(main_, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = clampVolume(volume);
    AudioEngine* engine = boundEngine();
    if (!engine)
        return;
    if (main_)
        engine->setGain(main_, volume_);
    // Each shot keeps its own scale: at volume 0.5, a shot of scale 0.8 goes to gain 0.4.
    for (const auto& shot : oneShots_)
        engine->setGain(shot.voice, volume_ * shot.scale);
}

void AudioSource::setOutput(AssetRef<AudioMixer> mixer, std::string group) {
    mixer_ = std::move(mixer);
    outputGroup_ = std::move(group);
}

// -- Component hooks

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::onDisable() {
    stopVoices();
}

void AudioSource::onDestroy() {
    stopVoices();
}

// -- Private

AudioEngine& AudioSource::engineForPlay() {
    AudioEngine& engine = AudioEngine::current();
    // The address alone does not identify an engine: a new one may sit where a dead one was, so
    // the old lifetime is checked too.
    if (engine_ != &engine || !engineLife_ || !engineLife_->alive) {
        // Must come before the rebinding, as stopVoices reaches the old engine through engine_ and
        // engineLife_.
        stopVoices();
        engine_ = &engine;
        engineLife_ = engine.lifetime();
    }
    return engine;
}

AudioEngine* AudioSource::boundEngine() const {
    return engineLife_ && engineLife_->alive ? engine_ : nullptr;
}

VoiceParams AudioSource::routed(std::shared_ptr<const AudioClip> clip, float gain) const {
    VoiceParams params;
    params.clip = std::move(clip);
    params.gain = gain;
    if (mixer_) {
        const AudioMixer& mixer = mixer_.get();
        params.group = outputGroup_.empty() ? 0 : mixer.findGroup(outputGroup_);
        if (params.group < 0)
            throw std::invalid_argument("audio source on '" + object().path() +
                                        "': output group '" + outputGroup_ +
                                        "' is not a group of mixer '" + mixer_.path() + "'");
        params.mixer = mixer_.shared();
    } else if (!outputGroup_.empty() && !warnedUnmixed_) {
        // The mixer's file could not load (that was logged by name): heard unmixed.
        warnedUnmixed_ = true;
        Log::warning("audio source on '" + object().path() + "': output group '" + outputGroup_ +
                     "' but no mixer; playing unmixed");
    }
    return params;
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled())
        return true;
    Log::warning(std::string("audio: cannot ") + what + " on the disabled audio source of '" +
                 object().path() + "'");
    return false;
}

void AudioSource::pruneOneShots() const {
    AudioEngine* engine = boundEngine();
    oneShots_.erase(
        std::remove_if(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return !engine || !engine->isPlaying(s.voice); }),
        oneShots_.end());
}

// Can run repeatedly, as on disable, destroy and destruction: after the first run no ids are left
// to stop. With the engine gone, the ids are simply forgotten.
void AudioSource::stopVoices() noexcept {
    if (AudioEngine* engine = boundEngine()) {
        if (main_)
            engine->stop(main_);
        for (const auto& shot : oneShots_)
            engine->stop(shot.voice);
    }
    main_ = 0;
    oneShots_.clear();
}

} // namespace engine
