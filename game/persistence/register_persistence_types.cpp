#include "game/persistence/register_persistence_types.hpp"

#include "engine/data/type_registry.hpp"
#include "game/persistence/saved_data_handler.hpp"

namespace Games::Data {

void RegisterPersistenceTypes() {
    engine::TypeRegistry::registerComponent<SavedDataHandler>("SavedDataHandler");
    // Not called by the game itself; registered so that an authored button (a debug panel)
    // can reach them.
    engine::TypeRegistry::registerOperation<SavedDataHandler>(
        "SavedDataHandler", "ResetToDefault",
        [](SavedDataHandler& h, const engine::Arguments&) { h.ResetToDefault(); });
    engine::TypeRegistry::registerOperation<SavedDataHandler>(
        "SavedDataHandler", "SetFirstLaunch",
        [](SavedDataHandler& h, const engine::Arguments&) { h.SetFirstLaunch(); });
}

} // namespace Games::Data
