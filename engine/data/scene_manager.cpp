/*
 * Opens the scenes of a build list, either at once or through a queue that advances one slice per
 * frame. loadSceneAsync puts an operation in the queue, update() steps it, and the finished scene
 * goes to the current runtime. The build list, the queue and the last failure sit in one file-wide
 * state, shared by every runtime in the process. Queued loads need update() to be called, which
 * install() arranges.
 */
#include "engine/data/scene_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/data/detail/staged_scene_load.hpp"
#include "engine/data/scene_file.hpp"

namespace engine {

struct SceneLoadOperation::Work {
    detail::StagedSceneLoad load;
    std::unique_ptr<Scene> scene; // loaded, waiting for activation
    explicit Work(std::string path) : load(std::move(path)) {}
};

namespace {
struct State {
    std::vector<std::string> buildList;
    std::vector<std::shared_ptr<SceneLoadOperation>> loading;
    std::string failedLoad;
} g;

// "scenes/Game.json" loses its folder, then its extension, and gives "Game". Only the last dot
// counts, so "a/b.c.json" gives "b.c".
std::string nameOf(const std::string& path) {
    std::string name = path;
    if (auto slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos)
        name = name.substr(0, dot);
    return name;
}

class LoaderSystem : public FrameSystem {
public:
    void runPhase(FramePhase) override { SceneManager::update(); }
} g_system;
} // namespace

void SceneManager::setBuildList(std::vector<std::string> paths) {
    g.buildList = std::move(paths);
    g.failedLoad.clear();
}
const std::vector<std::string>& SceneManager::buildList() {
    return g.buildList;
}

// Accepts the short name or the full listed path. When two entries share a short name, the earlier
// one wins.
int SceneManager::buildIndexOf(const std::string& name) {
    for (std::size_t i = 0; i < g.buildList.size(); ++i)
        if (nameOf(g.buildList[i]) == name || g.buildList[i] == name)
            return static_cast<int>(i);
    return -1;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= g.buildList.size())
        throw DataError("no scene at build index " + std::to_string(buildIndex));
    Runtime::current().setScene(
        engine::loadScene(g.buildList[static_cast<std::size_t>(buildIndex)]));
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= g.buildList.size())
        return nullptr;
    auto op = std::make_shared<SceneLoadOperation>();
    op->path_ = g.buildList[static_cast<std::size_t>(buildIndex)];
    op->name_ = nameOf(op->path_);
    op->work_ = std::make_shared<SceneLoadOperation::Work>(op->path_);
    g.loading.push_back(op);
    return op;
}

const std::string& SceneManager::failedLoad() {
    return g.failedLoad;
}

// An unknown name becomes index -1, which the overload above turns into nullptr.
std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
    return loadSceneAsync(buildIndexOf(name));
}

void SceneManager::update() {
    // One slice per operation per frame; finished ones leave the list.
    auto loading = g.loading;
    // Walks a copy, so an operation queued during the loop cannot invalidate the iteration; it
    // gets its first slice on the next call.
    for (auto& op : loading) {
        auto& work = *op->work_;
        if (!work.scene) {
            try {
                if (work.load.step())
                    work.scene = work.load.take();
                // Scaled to leave the last tenth for activation: a fraction of 0.5 shows as 0.45.
                op->progress_ = std::min(0.9f, 0.9f * work.load.fraction());
            } catch (const std::exception& e) {
                op->error_ = e.what();
                op->done_ = true;
                g.failedLoad = "loading scene " + op->path_ + " failed: " + e.what();
                Log::error(g.failedLoad);
                continue;
            }
        }
        if (work.scene) {
            op->progress_ = 0.9f;
            // While activation is held, the scene waits in the work and the load is not stepped
            // again; each later update looks at the flag anew.
            if (op->allowSceneActivation) {
                g.failedLoad.clear();
                Runtime::current().setScene(std::move(work.scene));
                op->progress_ = 1;
                op->done_ = true;
            }
        }
    }
    // Filters the live list rather than the copy, which keeps operations added during the loop.
    g.loading.erase(std::remove_if(g.loading.begin(), g.loading.end(),
                                   [](const auto& op) { return op->done_; }),
                    g.loading.end());
}

void SceneManager::install(Runtime& runtime) {
    // Removing first keeps a repeated install from registering the system twice.
    runtime.removeSystem(&g_system);
    // Before the platform and the event system, so routines see this frame's progress.
    runtime.addSystem(FramePhase::Input, &g_system, -100);
}

void SceneManager::uninstall(Runtime& runtime) {
    runtime.removeSystem(&g_system);
    g.loading.clear();
}

} // namespace engine
