#pragma once
// What Helper's view-fitting operations (Width, Height) need to know about the screen, the
// main camera and an object's renderers, as replaceable hooks. Until others are installed they
// read the engine's render layer: engine::Camera::main(), engine::Screen and the unscaled size
// of the object's engine::SpriteRenderer. The engine has no mesh renderer, so by default an
// object has none.
#include <functional>
#include <optional>

#include "engine/core/math.hpp"

namespace engine {
class Object;
}

/// The main camera's view as the fitting helpers see it.
struct MainCameraView {
    /// Half the view's height in world units.
    float orthographicSize = 5;
    /// The screen in pixels.
    float screenWidth = 0;
    float screenHeight = 0;
};

struct ViewFitHooks {
    /// The main camera's view; none when there is no main camera.
    std::function<std::optional<MainCameraView>()> mainCamera;
    /// Half the size of the object's sprite at a scale of 1 (world units); none when the object
    /// has no sprite renderer.
    std::function<std::optional<engine::Vec2>(const engine::Object&)> spriteExtents;
    /// Half the size of the world bounds of the object's mesh renderer; none without one.
    std::function<std::optional<engine::Vec2>(const engine::Object&)> meshExtents;

    /// The hooks that read the engine's render layer (installed at the start).
    static ViewFitHooks RenderLayer();
    /// Replaces the installed hooks; an empty hook means "none" (no main camera, no renderer).
    static void Install(ViewFitHooks hooks);
    static const ViewFitHooks& Installed();
};
