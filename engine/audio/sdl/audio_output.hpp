#pragma once
// The program's sound: one audio engine (current while the output lives) and where its output
// goes. The window front-end asks for the SDL device; when no device opens it warns in one line
// "audio: no output device (<reason>); running silent", and runs the null device instead,
// which mixes in step with the frame clock so sounds still start, loop and end on time.
// Tests and --headless ask for the null device directly.
//
// Opening a device can take a tenth of a second (ALSA), so a program may have it opened in
// the background, off the path of its first frame: until it is open nothing is mixed, so the
// music and sounds asked for meanwhile start when it is ready, from their beginning. The
// output looks for the outcome at the start of each frame (an Input-phase system); the null
// device, when it comes to that, starts mixing from that frame on. Where there are no threads
// (the web build) the device opens at once.
#include <atomic>
#include <memory>
#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/core/runtime.hpp"

struct SDL_Thread;

namespace engine {

class NullAudioDevice;
class SdlAudioDevice;

class AudioOutput : private FrameSystem {
public:
    enum class Device { Sdl, Null };
    enum class Opening { AtOnce, InBackground };

    /// Makes the engine and opens the device asked for (falling back from SDL to null). The
    /// runtime must outlive the output.
    explicit AudioOutput(Runtime& runtime, Device wanted = Device::Sdl,
                         int sampleRate = kDefaultMixRate, Opening opening = Opening::AtOnce);
    /// Waits for a device still opening, then closes it (unless left for the exit).
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioEngine& engine() { return engine_; }
    /// True when sound goes to the null device.
    bool silent() const { return nullDevice_ != nullptr; }
    /// True while the SDL device is being opened in the background.
    bool opening() const { return opener_ != nullptr; }
    /// The null device, or nullptr when an SDL device plays (or is still opening).
    NullAudioDevice* nullDevice() const { return nullDevice_.get(); }

    /// The end of the program: the SDL device stops calling the engine at once and is left
    /// for the process's end to close, so quitting does not wait out SDL's drain of its last
    /// buffers (two buffers' time, and a wait for the one playing). Nothing is heard after
    /// this. shutdownPlatform() then leaves SDL's audio to the process's end too.
    void leaveForExit();

private:
    void runPhase(FramePhase phase) override;
    void finishOpening();
    void useNullDevice(const std::string& reason);
    static int openInBackground(void* output);

    Runtime& runtime_;
    AudioEngine engine_;
    std::unique_ptr<SdlAudioDevice> sdlDevice_;
    std::unique_ptr<NullAudioDevice> nullDevice_;
    // The background opening: the thread (an SDL one, so that what SDL keeps per thread goes
    // with it), its result and its reason, read once it is done.
    SDL_Thread* opener_ = nullptr;
    std::atomic<bool> opened_{false};
    std::unique_ptr<SdlAudioDevice> openedDevice_;
    std::string openError_;
};

} // namespace engine
