#pragma once
// An SDL audio output device fed by an AudioEngine: float32 stereo at the engine's rate with
// a buffer of about 1024 frames. SDL converts to whatever the hardware wants, so the engine's
// format never changes. SDL calls the engine's mix from its own audio thread (the engine
// locks its voice list); on the web SDL calls it from the page's audio callback instead.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioEngine;

class SdlAudioDevice {
public:
    static constexpr int kBufferFrames = 1024;

    /// Opens the default output device and starts it. Returns nullptr, with SDL's reason in
    /// error, when the audio subsystem or no device opens. The engine must outlive the device.
    static std::unique_ptr<SdlAudioDevice> open(AudioEngine& engine, std::string& error);
    /// Stops and closes the device (unless left for the exit); the engine's mix is not called
    /// after this returns.
    ~SdlAudioDevice();
    /// Stops calling the engine at once (SDL plays silence) and leaves the device open for
    /// the process's end to take down, instead of waiting for SDL to drain it.
    void leaveForExit();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// The SDL driver in use ("pulseaudio", "alsa", "dummy").
    const std::string& driver() const { return driver_; }
    /// The buffer size SDL gave, in frames.
    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioDevice(std::uint32_t id, std::string driver, int bufferFrames);

    std::uint32_t id_;
    std::string driver_;
    int bufferFrames_;
    bool leftForExit_ = false;
};

} // namespace engine
