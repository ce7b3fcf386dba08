#pragma once
// The program's sound: one audio engine (current while the output lives) and where its output
// goes. The window front-end asks for the SDL device; when no device opens it warns in one line
// "audio: no output device (<reason>); running silent", and runs the null device instead,
// which mixes in step with the frame clock so sounds still start, loop and end on time.
// Tests and --headless ask for the null device directly.
#include <memory>

#include "engine/audio/audio_engine.hpp"

namespace engine {

class Runtime;
class NullAudioDevice;
class SdlAudioDevice;

class AudioOutput {
public:
    enum class Device { Sdl, Null };

    /// Makes the engine and opens the device asked for (falling back from SDL to null). The
    /// runtime must outlive the output.
    explicit AudioOutput(Runtime& runtime, Device wanted = Device::Sdl,
                         int sampleRate = kDefaultMixRate);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioEngine& engine() { return engine_; }
    /// True when sound goes to the null device.
    bool silent() const { return nullDevice_ != nullptr; }
    /// The null device, or nullptr when an SDL device plays.
    NullAudioDevice* nullDevice() const { return nullDevice_.get(); }

private:
    AudioEngine engine_;
    std::unique_ptr<SdlAudioDevice> sdlDevice_;
    std::unique_ptr<NullAudioDevice> nullDevice_;
};

} // namespace engine
