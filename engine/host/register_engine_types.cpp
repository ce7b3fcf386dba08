/*
 * Calls the registration functions of the engine's libraries one after another, since their types
 * are registered explicitly; a new library's types need their own call here before scene files can
 * name them.
 */
#include "engine/host/register_engine_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/register_anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/audio/sdl/wav_clip_loader.hpp"
#include "engine/render/register_render_types.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/widgets/register_widget_types.hpp"

namespace engine {

void registerEngineTypes() {
    registerRenderTypes();
    registerTextMeshType();
    registerAudioTypes();
    registerWavClipLoader();
    registerAnimTypes();
    registerAnimatorTypes();
    registerWidgetTypes();
}

} // namespace engine
