/*
 * Enters Camera and SpriteRenderer in the type registry under the exact strings that content uses
 * to name them.
 */
#include "engine/render/register_render_types.hpp"

#include "engine/data/type_registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void registerRenderTypes() {
    TypeRegistry::registerComponent<Camera>("Camera");
    TypeRegistry::registerComponent<SpriteRenderer>("SpriteRenderer");
}

} // namespace engine
