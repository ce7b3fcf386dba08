/*
 * Makes the engine's and the game's types available to content by calling each module's
 * registration function in turn. It keeps no state of its own, so the order of the calls is all it
 * decides.
 */
#include "game/register_game_types.hpp"

#include "engine/host/register_engine_types.hpp"
#include "game/persistence/register_persistence_types.hpp"
#include "game/quiz/register_quiz_types.hpp"
#include "game/quiz/register_sound_types.hpp"
#include "game/screens/register_menu_screen_types.hpp"
#include "game/screens/register_quiz_screen_types.hpp"
#include "game/ui/register_ui_types.hpp"
#include "game/utilities/register_utility_types.hpp"

namespace Games {

void RegisterGameTypes() {
    // The engine first: game types refer to engine components (sprites, sources, widgets).
    engine::registerEngineTypes();
    Games::Pennantia::RegisterQuizTypes();
    // Has to stay behind the engine's registration, because the sound component's template uses
    // the engine's audio source and its clip and mixer loaders.
    Games::Pennantia::RegisterSoundTypes();
    Games::Data::RegisterPersistenceTypes();
    Games::UI::RegisterUITypes();
    Games::UI::RegisterMenuScreenTypes();
    Games::UI::RegisterQuizScreenTypes();
    RegisterUtilityTypes();
}

} // namespace Games
