#pragma once
// Scenes by build index or name, loaded in the background with progress.
//
// Loading runs on the main thread in small slices (one per frame, before the frame's hooks),
// so it needs no threads and works the same in the web build. Progress follows the common
// engine convention: it rises from 0 to 0.9 while the file is read, parsed and its objects and
// fields are built, and stays at 0.9 while activation is held back; once activation is allowed
// the runtime switches to the new scene at the end of that frame and progress becomes 1.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace engine {

class SceneLoadOperation {
public:
    /// 0..0.9 while loading, 0.9 when loaded but held, 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// Whether the scene may become active as soon as it is loaded (default true).
    bool allowSceneActivation = true;
    /// The scene's name (the file name without folder and extension).
    const std::string& sceneName() const { return name_; }
    /// Set when loading failed; the operation is then done and nothing changes.
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    struct Work;
    std::string name_;
    std::string path_;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
    std::shared_ptr<Work> work_;
};

class SceneManager {
public:
    /// The scenes of the build, in order: index 0 is the one the program opens first. Forgets
    /// an earlier failed load.
    static void setBuildList(std::vector<std::string> paths);
    static const std::vector<std::string>& buildList();
    /// The build index of a scene name ("Game" for "scenes/Game.json"), or -1.
    static int buildIndexOf(const std::string& name);

    /// Loads the scene synchronously and makes it active (at the end of the frame when called
    /// inside one). Throws DataError when the index or file is bad.
    static void loadScene(int buildIndex);
    /// Starts a background load. Returns nullptr for an index outside the build list.
    static std::shared_ptr<SceneLoadOperation> loadSceneAsync(int buildIndex);
    static std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
    /// The log line of the last background load that failed ("loading scene scenes/game.json
    /// failed: ..."), until a later one activates its scene; empty when none failed.
    static const std::string& failedLoad();

    /// Advances the loads in progress by one slice; the runtime's input phase calls it through
    /// the system installed by install().
    static void update();
    /// Registers the loader with the runtime (once per runtime).
    static void install(Runtime& runtime);
    static void uninstall(Runtime& runtime);
};

} // namespace engine
