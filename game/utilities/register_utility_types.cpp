/*
 * Ties three component classes to name strings in the engine's type registry; content refers to
 * those strings, so changing one breaks content that uses it.
 */
#include "game/utilities/register_utility_types.hpp"

#include "engine/data/type_registry.hpp"
#include "game/utilities/capture_screen_shot.hpp"
#include "game/utilities/safe_area.hpp"
#include "game/utilities/set_canvas_in_ipad.hpp"

void RegisterUtilityTypes() {
    engine::TypeRegistry::registerComponent<SafeArea>("SafeArea");
    engine::TypeRegistry::registerComponent<CaptureScreenShot1>("CaptureScreenShot1");
    engine::TypeRegistry::registerComponent<SetCanvasInIPad>("SetCanvasInIPad");
}
