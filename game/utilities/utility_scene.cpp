/*
 * Turns an engine scene load into a task that carries the load's failures instead of throwing
 * them. Both overloads go through Load, which starts the operation and passes it to Await; the
 * step made there is polled until the operation is done.
 */
#include "game/utilities/utility_scene.hpp"

#include <memory>
#include <stdexcept>

#include "engine/core/errors.hpp"
#include "engine/data/scene_manager.hpp"

namespace {

using Operation = std::shared_ptr<engine::SceneLoadOperation>;

/// Loading one scene: done ends the task (faulted when the load failed); otherwise the
/// callback hears the progress and the next frame looks again.
SceneLoadTask Await(Operation operation, const std::string& what,
                    UtilityScene::OnLoadSceneProgress onProgress) {
    if (!operation)
        return SceneLoadTask::Faulted(std::make_exception_ptr(
            engine::DataError("cannot load " + what + ": it is not in the build")));
    // The step keeps its own share of the operation and the callback, since it runs on after this
    // function has returned.
    return SceneLoadTask::Run([operation, onProgress = std::move(onProgress)] {
        // Tested before the progress is reported, so a load that is already done at the first run
        // completes without calling the callback.
        if (operation->isDone()) {
            if (!operation->error().empty())
                throw engine::DataError(operation->error());
            return true;
        }
        if (onProgress)
            onProgress(operation->progress());
        return false;
    });
}

// One body for both key types: Key selects the loadSceneAsync overload, and what is used just for
// the message.
template <class Key>
SceneLoadTask Load(const Key& key, const std::string& what,
                   UtilityScene::OnLoadSceneProgress onProgress) {
    Operation operation;
    try {
        operation = engine::SceneManager::loadSceneAsync(key);
    } catch (...) {
        return SceneLoadTask::Faulted(std::current_exception());
    }
    return Await(std::move(operation), what, std::move(onProgress));
}

} // namespace

SceneLoadTask UtilityScene::LoadSceneAsync(int sceneIndex, OnLoadSceneProgress onProgress) {
    return Load(sceneIndex, "the scene at build index " + std::to_string(sceneIndex),
                std::move(onProgress));
}

SceneLoadTask UtilityScene::LoadSceneAsync(const std::string& sceneName,
                                           OnLoadSceneProgress onProgress) {
    return Load(sceneName, "the scene " + sceneName, std::move(onProgress));
}
