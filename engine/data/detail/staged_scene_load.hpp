#pragma once
// Engine-internal: a scene file loaded a slice at a time (the scene manager's background load).
#include <memory>
#include <string>

#include "engine/core/scene.hpp"

namespace engine::detail {

class StagedSceneLoad {
public:
    explicit StagedSceneLoad(std::string path);
    ~StagedSceneLoad();
    /// Does one slice of work; true once the scene is complete. Throws DataError for a file
    /// that is missing or not a scene (problems inside it are logged, as loadScene does).
    bool step();
    /// How much is done, 0..1.
    float fraction() const;
    /// The finished scene (once step() returned true).
    std::unique_ptr<Scene> take();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace engine::detail
