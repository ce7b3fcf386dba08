/*
 * Drives the boot scene as one routine that start launches and the engine resumes once a frame. It
 * polls the load held in asyncLoad, then times the added delay from startTime, and both stretches
 * write to the same bar. The last step releases the held scene, while a failed load leaves early
 * through ShowLoadFailure and is not activated.
 */
#include "game/screens/splash_screen_scene.hpp"

#include <algorithm>

#include "engine/core/errors.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/data/field_visitor.hpp"

namespace Games::UI {
namespace {
constexpr float kLoadedProgress = 0.9f;
} // namespace

void SplashScreenScene::start() {
    progressBar->setValue(0);
    startRoutine(LoadSceneWithDelayAsync(kGameSceneIndex));
}

engine::Routine SplashScreenScene::LoadSceneWithDelayAsync(int sceneName) {
    asyncLoad = engine::SceneManager::loadSceneAsync(sceneName);
    if (!asyncLoad) {
        ShowLoadFailure(sceneName);
        throw engine::MissingReferenceError("no scene is in the build at index " +
                                            std::to_string(sceneName));
    }
    // Set before the first wait: otherwise the engine could switch scenes as soon as loading
    // finished, cutting off the delay below.
    asyncLoad->allowSceneActivation = false;

    while (asyncLoad->progress() < kLoadedProgress) {
        // A failed load is done for good and never reaches 0.9: say so instead of waiting.
        if (asyncLoad->isDone()) {
            ShowLoadFailure(sceneName);
            co_return;
        }
        progressBar->setValue(asyncLoad->progress());
        co_await engine::NextFrame{};
    }

    startTime = engine::Time::time();
    elapsedTime = 0;
    for (;;) {
        // Tested before elapsedTime is updated, so the full bar gets a frame before activation. A
        // fakeDelayDuration of 0 passes at once, before the division below.
        if (elapsedTime >= fakeDelayDuration) {
            asyncLoad->allowSceneActivation = true;
            co_return;
        }
        elapsedTime = engine::Time::time() - startTime;
        const float progress = asyncLoad->progress();
        // The delay fills only what the loader left over: at progress 0.9 and 1.5 of 3 seconds,
        // 0.9 + 0.5 * 0.1 = 0.95. The last step can overshoot, hence the clamp.
        const float value = progress + (elapsedTime / fakeDelayDuration) * (1 - progress);
        progressBar->setValue(std::clamp(value, 0.0f, 1.0f));
        co_await engine::NextFrame{};
    }
}

std::string SplashScreenScene::LoadFailedLine(const std::string& path) {
    return "The game could not be loaded: " + path + " is missing or damaged.";
}

void SplashScreenScene::ShowLoadFailure(int buildIndex) {
    if (!loadFailedText)
        return;
    const auto& scenes = engine::SceneManager::buildList();
    // An index outside the build list has no path, so the line names it by number.
    const std::string path = buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < scenes.size()
                                 ? scenes[static_cast<std::size_t>(buildIndex)]
                                 : "the scene at build index " + std::to_string(buildIndex);
    loadFailedText->text = LoadFailedLine(path);
    loadFailedText->object().setActive(true);
}

void SplashScreenScene::visitFields(engine::FieldVisitor& v) {
    engine::field(v, "progressBar", progressBar);
    engine::field(v, "fakeDelayDuration", fakeDelayDuration);
    engine::field(v, "loadFailedText", loadFailedText);
}

} // namespace Games::UI
