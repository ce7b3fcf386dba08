// The cost of one device buffer: mixing 1024 stereo frames from 8 voices (6 effects and 2
// looping music beds, all routed through a three-group mixer), as SDL's audio thread does
// about 47 times a second at 48 kHz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace {

std::shared_ptr<engine::AudioClip> tone(double freq, double seconds) {
    const int rate = engine::kDefaultMixRate;
    std::vector<float> mono(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = static_cast<float>(0.2 * std::sin(6.283185307 * freq * i / rate));
    return std::make_shared<engine::AudioClip>(engine::AudioClip::fromMono(mono, rate, "tone"));
}

std::shared_ptr<engine::AudioMixer> mixer() {
    engine::AudioMixerLayout layout;
    layout.groups = {{"Master", "", 0}, {"Music", "Master", -3}, {"SFX", "Master", 0}};
    layout.exposedParameters = {{"BGVolume", "Music"}, {"SFXVolume", "SFX"}};
    return std::make_shared<engine::AudioMixer>(layout, "bench");
}

void BM_Mix1024FramesOf8Voices(benchmark::State& state) {
    engine::AudioEngine audio;
    auto m = mixer();
    for (int i = 0; i < 8; ++i) {
        engine::VoiceParams p;
        p.clip = tone(220 * (i + 1), 1.0 + 0.1 * i);
        p.gain = 0.5f;
        p.loop = true; // so the voice count stays 8 however long the benchmark runs
        p.mixer = m;
        p.group = m->findGroup(i < 2 ? "Music" : "SFX");
        audio.play(p);
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        audio.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Mix1024FramesOf8Voices);

} // namespace
