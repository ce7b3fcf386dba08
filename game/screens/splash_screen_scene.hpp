#pragma once
// The boot scene's loader. On its first frame it loads the game scene (build index 1) in the
// background while a progress bar fills, holds the loaded scene back until a further delay has
// run and the bar has reached full, and then lets the engine switch to it.
//
//   loading   progress below 0.9: the bar shows the loader's progress, each frame
//   delaying  from the frame progress reaches 0.9: the bar rises linearly in scaled game time
//             from that progress to 1 over fakeDelayDuration (clamped to 1)
//   done      in the step after the bar reached full, activation is allowed and the routine
//             ends; the engine replaces the boot scene at the end of the next frame's load
//
// A load that fails (the game scene's file missing or not a scene) puts one readable line
// on loadFailedText instead of waiting for ever; the engine's log line names the file and the
// place in it. A build index with no scene shows the same line and then raises, ending the
// routine. A missing progressBar raises on the first frame, before anything loads.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/routine_handle.hpp"
#include "engine/data/scene_manager.hpp"
#include "engine/widgets/slider.hpp"
#include "engine/widgets/text.hpp"

namespace Games::UI {

class SplashScreenScene : public engine::Component {
public:
    // -- Authored
    /// Runs from 0 to 1.
    engine::Ref<engine::Slider> progressBar;
    /// Seconds of scaled game time over which the bar fills once the scene is loaded.
    float fakeDelayDuration = 3.0f;
    /// Where a failed load is told (its object is switched on); none: the log alone tells.
    engine::Ref<engine::Text> loadFailedText;

    /// The build index of the game scene.
    static constexpr int kGameSceneIndex = 1;

    /// First frame: the bar to 0, then the loading routine for the game scene.
    void start() override;
    void visitFields(engine::FieldVisitor& v) override;

    /// The line shown when the scene at path cannot be loaded.
    static std::string LoadFailedLine(const std::string& path);

private:
    /// sceneName is the build index of the scene to load.
    engine::Routine LoadSceneWithDelayAsync(int sceneName);
    void ShowLoadFailure(int buildIndex);

    // The routine's state between frames.
    std::shared_ptr<engine::SceneLoadOperation> asyncLoad;
    float startTime = 0;
    float elapsedTime = 0;
};

} // namespace Games::UI
