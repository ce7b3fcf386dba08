#include "game/register_game_types.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/register_anim_types.hpp"
#include "engine/audio/audio_types.hpp"
#include "engine/render/register_render_types.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/widgets/register_widget_types.hpp"
#include "game/persistence/register_persistence_types.hpp"
#include "game/quiz/register_quiz_types.hpp"
#include "game/quiz/register_sound_types.hpp"
#include "game/screens/register_quiz_screen_types.hpp"
#include "game/ui/register_ui_types.hpp"
#include "game/utilities/register_utility_types.hpp"

namespace Games {

void RegisterGameTypes() {
    // The engine first: game types refer to engine components (sprites, sources, widgets).
    engine::registerRenderTypes();
    engine::registerTextMeshType();
    engine::registerAudioTypes();
    engine::registerAnimTypes();
    engine::registerAnimatorTypes();
    engine::registerWidgetTypes();
    Games::Pennantia::RegisterQuizTypes();
    Games::Pennantia::RegisterSoundTypes();
    Games::Data::RegisterPersistenceTypes();
    Games::UI::RegisterUITypes();
    Games::UI::RegisterQuizScreenTypes();
    RegisterUtilityTypes();
}

} // namespace Games
