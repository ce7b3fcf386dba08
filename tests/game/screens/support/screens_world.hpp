#pragma once
// The game scene's managers and the menu-side screens, on the manual clock, tapped through the
// event system. The quiz screen and the result screens are plain views here: these tests look
// at what the menu side asks of them, not at what they do.
#include <string>

#include "engine/core/object.hpp"
#include "engine/widgets/event_system.hpp"
#include "engine/widgets/rect_transform.hpp"
#include "game/quiz/audio_manager.hpp"
#include "game/ui/view_controller.hpp"
#include "support/host/test_host.hpp"

namespace screens_test {

/// Points the content folder at the shipped content and registers every type while it lives;
/// empties the settings store when it goes.
struct ShippedContent {
    std::string previous;
    ShippedContent();
    ~ShippedContent();
};

/// Frames for `seconds` at 0.02 s a frame.
inline int frames(float seconds) {
    return static_cast<int>(seconds / 0.02f + 0.5f);
}

struct ScreensWorld {
    ShippedContent content;
    testing_support::TestHost world;

    /// Loads the scene and runs its first frame (the view controller shows initScreen).
    explicit ScreensWorld(const std::string& initScreen = "MainMenuScreen");
    ~ScreensWorld();

    engine::Scene& scene() { return world.scene(); }
    void step(int frames = 1) { world.step(frames); }

    engine::Object& find(const std::string& path) const;
    template <class T> T& get(const std::string& path) const {
        T* t = find(path).getComponent<T>();
        if (!t)
            throw std::runtime_error("no such component on " + path);
        return *t;
    }
    /// Taps the widget at path through the event system.
    engine::TapResult tap(const std::string& path);

    Games::UI::ViewController& controller() const;
    /// The registered name of the current screen ("None" when there is none).
    std::string current() const;
    /// Click sounds playing now (each lasts a moment; compare counts within one frame).
    std::size_t clicksPlaying() const;
    /// The mixer's level of an exposed parameter, in dB.
    float decibels(const char* parameter) const;
};

} // namespace screens_test
