// soundgen: synthesises the game's sound effects and background music and writes them as
// 16-bit mono PCM WAV files. Everything is computed from fixed formulas and a fixed-seed noise
// generator, so running it again gives byte-identical files.
//
//   soundgen [OUTPUT_DIR]     (default: the content/sounds folder of the source tree)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#ifndef PENNANTIA_CONTENT_DIR
#define PENNANTIA_CONTENT_DIR "content"
#endif

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

Buffer silence(double seconds) {
    return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

/// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double pitch(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

/// A small deterministic noise source (xorshift32), values in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483648.0 - 1.0);
    }

private:
    std::uint32_t state_;
};

/// Adds a sample at index i, wrapping around the end when the buffer is a loop.
void put(Buffer& b, long i, float value, bool wrap) {
    const long n = static_cast<long>(b.size());
    if (wrap)
        i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
        return;
    b[static_cast<std::size_t>(i)] += value;
}

/// Band-limited sum of harmonics: amplitude of harmonic k is weight(k); stops below Nyquist.
double harmonics(double phase, double freq, const std::function<double(int)>& weight,
                 int maxHarmonic = 40) {
    double s = 0;
    for (int k = 1; k <= maxHarmonic && k * freq < kRate * 0.45; ++k)
        s += weight(k) * std::sin(k * phase);
    return s;
}

/// Attack then exponential decay, reaching silence smoothly over the last `release` seconds.
double pluckEnvelope(double t, double length, double attack, double decay, double release) {
    if (t < 0 || t >= length)
        return 0;
    double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
    if (t > length - release)
        e *= (length - t) / release;
    return e;
}

/// Linear attack, sustain, linear release.
double padEnvelope(double t, double length, double attack, double release) {
    if (t < 0 || t >= length)
        return 0;
    double e = 1;
    if (t < attack)
        e = t / attack;
    if (t > length - release)
        e = std::min(e, (length - t) / release);
    return e;
}

void normalise(Buffer& b, float peak) {
    float p = 0;
    for (float s : b)
        p = std::max(p, std::fabs(s));
    if (p > 0)
        for (float& s : b)
            s *= peak / p;
}

/// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEnds(Buffer& b, double seconds = 0.003) {
    const std::size_t n = std::min(b.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
}

// -- Instruments: each adds one note into a buffer at a start time.

/// A chime: sine partials at 1, 2 and 3 times the pitch, the higher ones dying sooner.
void chime(Buffer& b, double start, double freq, double length, float amp) {
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(length * kRate);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ph = 2 * kPi * freq * t;
        const double s = std::sin(ph) * pluckEnvelope(t, length, 0.004, 0.30, 0.05) +
                         0.35 * std::sin(2 * ph) * pluckEnvelope(t, length, 0.003, 0.12, 0.05) +
                         0.12 * std::sin(3 * ph) * pluckEnvelope(t, length, 0.002, 0.06, 0.05);
        put(b, first + i, static_cast<float>(amp * s), false);
    }
}

/// A brass-like tone: harmonics falling as 1/k, a slight delayed vibrato, soft attack.
void brass(Buffer& b, double start, double freq, double length, float amp) {
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(length * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vibrato = 1 + 0.004 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.5 * t);
        phase += 2 * kPi * freq * vibrato / kRate;
        // Brighter while loud: the upper harmonics follow the envelope.
        const double env = padEnvelope(t, length, 0.025, 0.12) * (0.75 + 0.25 * std::exp(-t / 0.2));
        const double s = harmonics(
            phase, freq, [&](int k) { return std::pow(env, 0.5 * k) / k; }, 12);
        put(b, first + i, static_cast<float>(amp * env * s), false);
    }
}

/// A soft, sad tone (triangle-like, odd harmonics) whose pitch can wobble.
void mellow(Buffer& b, double start, double freq, double length, float amp, double wobble) {
    const long first = static_cast<long>(start * kRate);
    const long count = static_cast<long>(length * kRate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double f = freq * (1 + wobble * std::sin(2 * kPi * 4.5 * t) * std::min(1.0, t / 0.2));
        phase += 2 * kPi * f / kRate;
        const double s = harmonics(
            phase, f, [](int k) { return k % 2 ? 1.0 / (k * k) * ((k / 2) % 2 ? -1 : 1) : 0.0; });
        put(b, first + i, static_cast<float>(amp * padEnvelope(t, length, 0.03, 0.15) * s), false);
    }
}

// -- The sounds

Buffer makeClick() {
    Buffer b = silence(0.07);
    Noise noise(7);
    float hp = 0, last = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(2 * kPi * 1900 * t) * std::exp(-t / 0.010);
        const float n = noise.next();
        hp = 0.7f * (hp + n - last); // crude high-pass for a crisp tick
        last = n;
        const double tick = hp * std::exp(-t / 0.0025);
        b[i] = static_cast<float>(0.8 * tone + 0.5 * tick);
    }
    fadeEnds(b, 0.001);
    normalise(b, 0.7f);
    return b;
}

Buffer makeCorrect() {
    Buffer b = silence(0.8);
    chime(b, 0.00, pitch(84), 0.75, 0.6f); // C6
    chime(b, 0.07, pitch(88), 0.70, 0.6f); // E6
    chime(b, 0.14, pitch(91), 0.66, 0.7f); // G6
    fadeEnds(b);
    normalise(b, 0.8f);
    return b;
}

Buffer makeWrong() {
    Buffer b = silence(0.5);
    auto buzz = [&](double start, double length, double freq) {
        const long first = static_cast<long>(start * kRate);
        const long count = static_cast<long>(length * kRate);
        double p1 = 0, p2 = 0;
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double f = freq * (1 - 0.06 * t / length); // sags a little
            p1 += 2 * kPi * f / kRate;
            p2 += 2 * kPi * f * 1.045 / kRate; // a detuned twin for a rough beat
            auto saw = [](int k) { return 1.0 / k; };
            const double s = harmonics(p1, f, saw, 30) + harmonics(p2, f * 1.045, saw, 30);
            put(b, first + i, static_cast<float>(padEnvelope(t, length, 0.01, 0.04) * s), false);
        }
    };
    buzz(0.00, 0.19, 150);
    buzz(0.25, 0.24, 128);
    fadeEnds(b);
    normalise(b, 0.6f);
    return b;
}

Buffer makeWhoosh() {
    Buffer b = silence(0.45);
    Noise noise(11);
    // State-variable band-pass whose centre sweeps up and back down.
    double low = 0, band = 0;
    const double length = static_cast<double>(b.size()) / kRate;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = t / length;
        const double centre = 350 + 2600 * std::sin(kPi * std::pow(x, 0.8));
        const double f = 2 * std::sin(kPi * centre / kRate);
        const double q = 0.6;
        const double high = noise.next() - low - q * band;
        band += f * high;
        low += f * band;
        const double env = std::pow(std::sin(kPi * std::pow(x, 0.7)), 2);
        b[i] = static_cast<float>(band * env);
    }
    fadeEnds(b);
    normalise(b, 0.55f);
    return b;
}

Buffer makeWin() {
    Buffer b = silence(2.0);
    const double beat = 0.13;
    brass(b, 0 * beat, pitch(67), 0.16, 0.5f); // G4
    brass(b, 1 * beat, pitch(72), 0.16, 0.5f); // C5
    brass(b, 2 * beat, pitch(76), 0.16, 0.5f); // E5
    brass(b, 3 * beat, pitch(79), 0.30, 0.5f); // G5
    brass(b, 5 * beat, pitch(76), 0.14, 0.45f);
    // The closing chord.
    const double chord = 6 * beat;
    for (int note : {60, 64, 67, 72})
        brass(b, chord, pitch(note), 1.2, 0.3f);
    chime(b, chord, pitch(84), 1.1, 0.25f);
    fadeEnds(b);
    normalise(b, 0.8f);
    return b;
}

Buffer makeLose() {
    Buffer b = silence(1.8);
    mellow(b, 0.00, pitch(67), 0.34, 0.5f, 0.0);    // G4
    mellow(b, 0.34, pitch(66), 0.34, 0.5f, 0.0);    // F#4
    mellow(b, 0.68, pitch(65), 0.34, 0.5f, 0.0);    // F4
    mellow(b, 1.02, pitch(64), 0.75, 0.55f, 0.012); // E4, wobbling
    fadeEnds(b);
    normalise(b, 0.7f);
    return b;
}

Buffer makeBat() {
    Buffer b = silence(0.3);
    Noise noise(23);
    float hp = 0, last = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float n = noise.next();
        hp = 0.85f * (hp + n - last);
        last = n;
        const double crack = hp * std::exp(-t / 0.004);
        const double wood = 0.9 * std::sin(2 * kPi * 1150 * t) * std::exp(-t / 0.035) +
                            0.6 * std::sin(2 * kPi * 2430 * t) * std::exp(-t / 0.018) +
                            0.7 * std::sin(2 * kPi * 610 * t) * std::exp(-t / 0.060);
        b[i] = static_cast<float>(crack + wood);
    }
    fadeEnds(b, 0.0005);
    normalise(b, 0.9f);
    return b;
}

/// 16 seconds at 120 beats a minute: eight bars of I vi IV V I vi ii V in C major with a pad,
/// a bass, an arpeggio and light percussion. Every note is written modulo the length, so what
/// rings past the end continues at the start and the loop has no seam.
Buffer makeMusic() {
    const double beat = 0.5;
    const double bar = 4 * beat;
    const int bars = 8;
    Buffer b(static_cast<std::size_t>(bars * bar * kRate), 0.0f);
    // Chords as MIDI notes: root for the bass, then three chord tones.
    const int chords[bars][4] = {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65},
                                 {43, 55, 59, 62}, {48, 60, 64, 67}, {45, 57, 60, 64},
                                 {38, 57, 62, 65}, {43, 55, 59, 62}};
    Noise noise(31);

    auto note = [&](double start, double length, const std::function<double(double)>& wave) {
        const long first = static_cast<long>(std::lround(start * kRate));
        const long count = static_cast<long>(length * kRate);
        for (long i = 0; i < count; ++i)
            put(b, first + i, static_cast<float>(wave(static_cast<double>(i) / kRate)), true);
    };

    for (int m = 0; m < bars; ++m) {
        const double t0 = m * bar;
        const int* c = chords[m];
        // Pad: soft triangle-ish chord, overlapping into the next bar.
        for (int k = 1; k < 4; ++k) {
            const double f = pitch(c[k]);
            note(t0, bar + 0.4, [=](double t) {
                const double ph = 2 * kPi * f * t;
                const double tri = std::sin(ph) - std::sin(3 * ph) / 9 + std::sin(5 * ph) / 25;
                const double tremolo = 1 + 0.08 * std::sin(2 * kPi * 0.5 * t + k);
                return 0.055 * tri * tremolo * padEnvelope(t, bar + 0.4, 0.35, 0.6);
            });
        }
        // Bass: root on beats 1 and 3, a fifth-above pickup on beat 4's off-beat.
        const double root = pitch(c[0]); // roots in octaves 2 and 3
        for (double at : {0.0, 2 * beat}) {
            note(t0 + at, 1.6 * beat, [=](double t) {
                const double ph = 2 * kPi * root * t;
                return 0.22 * (std::sin(ph) + 0.3 * std::sin(2 * ph)) *
                       pluckEnvelope(t, 1.6 * beat, 0.008, 0.35, 0.08);
            });
        }
        const double fifth = root * 1.5;
        note(t0 + 3.5 * beat, 0.45 * beat, [=](double t) {
            const double ph = 2 * kPi * fifth * t;
            return 0.15 * std::sin(ph) * pluckEnvelope(t, 0.45 * beat, 0.008, 0.12, 0.05);
        });
        // Arpeggio: eighth notes over the chord, an octave up.
        const int pattern[8] = {1, 2, 3, 2, 1, 2, 3, 2};
        for (int s = 0; s < 8; ++s) {
            // The top note rises an octave in the second half of the bar.
            const int lift = s >= 4 && pattern[s] == 3 ? 12 : 0;
            const double f = pitch(c[pattern[s]] + 12 + lift);
            note(t0 + s * beat / 2, 0.6, [=](double t) {
                const double ph = 2 * kPi * f * t;
                return 0.12 * (std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph)) *
                       pluckEnvelope(t, 0.6, 0.004, 0.16, 0.1);
            });
        }
        // Percussion: a soft kick on beats 1 and 3, a shaker on every off-beat.
        for (double at : {0.0, 2 * beat}) {
            note(t0 + at, 0.16, [=](double t) {
                const double f = 50 + 70 * std::exp(-t / 0.03);
                return 0.28 * std::sin(2 * kPi * f * t) * pluckEnvelope(t, 0.16, 0.002, 0.05, 0.04);
            });
        }
        for (int s = 0; s < 4; ++s) {
            // Pre-computed noise so the lambda stays pure.
            Buffer shake(static_cast<std::size_t>(0.05 * kRate));
            float hp = 0, last = 0;
            for (float& x : shake) {
                const float n = noise.next();
                hp = 0.6f * (hp + n - last);
                last = n;
                x = hp;
            }
            note(t0 + (s + 0.5) * beat, 0.05, [&shake](double t) {
                const auto i = std::min(shake.size() - 1, static_cast<std::size_t>(t * kRate));
                return 0.05 * shake[i] * pluckEnvelope(t, 0.05, 0.002, 0.012, 0.01);
            });
        }
    }
    normalise(b, 0.5f);
    return b;
}

// -- WAV output

void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool writeWav(const std::string& path, const Buffer& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    writeLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    writeLe(out, 16, 4);        // chunk size
    writeLe(out, 1, 2);         // PCM
    writeLe(out, 1, 2);         // mono
    writeLe(out, kRate, 4);     // frames per second
    writeLe(out, kRate * 2, 4); // bytes per second
    writeLe(out, 2, 2);         // bytes per frame
    writeLe(out, 16, 2);        // bits per sample
    out.write("data", 4);
    writeLe(out, dataBytes, 4);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        writeLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : PENNANTIA_CONTENT_DIR "/sounds";
    struct Sound {
        const char* file;
        Buffer (*make)();
    };
    const Sound sounds[] = {
        {"click.wav", makeClick},   {"correct.wav", makeCorrect}, {"wrong.wav", makeWrong},
        {"whoosh.wav", makeWhoosh}, {"win.wav", makeWin},         {"lose.wav", makeLose},
        {"bat.wav", makeBat},       {"music.wav", makeMusic},
    };
    int failures = 0;
    for (const auto& s : sounds) {
        const std::string path = dir + "/" + s.file;
        const Buffer b = s.make();
        if (!writeWav(path, b)) {
            std::cerr << "soundgen: cannot write " << path << "\n";
            ++failures;
            continue;
        }
        std::printf("%-12s %6.2f s\n", s.file, static_cast<double>(b.size()) / kRate);
    }
    return failures ? 1 : 0;
}
