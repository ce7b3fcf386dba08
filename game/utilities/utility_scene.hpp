#pragma once
// The scene family of Utility: an awaitable scene loader. Reached through Utility
// (utility.hpp), e.g. Utility::LoadSceneAsync(1, [](float p) { ... }).
#include <functional>
#include <string>

#include "game/utilities/scene_load_task.hpp"

class UtilityScene {
public:
    UtilityScene() = delete;

    /// Told the loading progress (0..1); may be empty.
    using OnLoadSceneProgress = std::function<void(float)>;

    /// Starts loading the scene with that build index (activation allowed, so the engine
    /// switches to it once loaded) and returns a task that completes when loading is done.
    /// While it is not done, the callback is told the progress: once inside this call and
    /// then once per frame; not again once done, so it need not see 1. Nothing throws to the
    /// caller: a build index with no scene, a load that fails (the file missing or not a
    /// scene) or a callback that throws faults the task instead.
    static SceneLoadTask LoadSceneAsync(int sceneIndex, OnLoadSceneProgress onProgress);
    /// The same by scene name (the file name without folder and extension, as in the build).
    static SceneLoadTask LoadSceneAsync(const std::string& sceneName,
                                        OnLoadSceneProgress onProgress);
};
