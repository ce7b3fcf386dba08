#pragma once
// What Helper's view-fitting operations (Width, Height) need to know about the screen, the
// main camera and an object's renderers. The render layer installs these hooks when it starts;
// until it does, the fitting operations behave as if there were no main camera.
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
    /// Half the size of the bounds of the object's sprite renderer (world units); none when the
    /// object has no sprite renderer.
    std::function<std::optional<engine::Vec2>(const engine::Object&)> spriteExtents;
    /// The same for a mesh renderer.
    std::function<std::optional<engine::Vec2>(const engine::Object&)> meshExtents;

    /// Replaces the installed hooks (an empty ViewFitHooks uninstalls them).
    static void Install(ViewFitHooks hooks);
    static const ViewFitHooks& Installed();
};
