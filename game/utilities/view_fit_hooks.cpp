/*
 * Holds one set of hooks for the whole program, which starts as the render layer's and can be
 * replaced as a whole.
 */
#include "game/utilities/view_fit_hooks.hpp"

#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {
ViewFitHooks& InstalledHooks() {
    // Built at the first call, so it is ready even when used during the start-up of other static
    // objects.
    static ViewFitHooks hooks = ViewFitHooks::RenderLayer();
    return hooks;
}
} // namespace

ViewFitHooks ViewFitHooks::RenderLayer() {
    ViewFitHooks hooks;
    // Camera and screen are read at each call, so a resize or a new main camera shows in the next
    // answer.
    hooks.mainCamera = []() -> std::optional<MainCameraView> {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera)
            return std::nullopt;
        return MainCameraView{camera->orthographicSize, static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    };
    hooks.spriteExtents = [](const engine::Object& o) -> std::optional<engine::Vec2> {
        const auto* sprite = o.getComponent<engine::SpriteRenderer>();
        if (!sprite)
            return std::nullopt;
        return sprite->size * 0.5f;
    };
    hooks.meshExtents = [](const engine::Object&) -> std::optional<engine::Vec2> {
        return std::nullopt;
    };
    return hooks;
}

void ViewFitHooks::Install(ViewFitHooks hooks) {
    // Assigns into the same object, so a reference obtained earlier from Installed() sees the new
    // hooks.
    InstalledHooks() = std::move(hooks);
}
const ViewFitHooks& ViewFitHooks::Installed() {
    return InstalledHooks();
}
