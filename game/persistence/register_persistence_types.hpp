#pragma once
// Registers the persistence component types by name, so that scene and template files can
// use them. Call once at start, before loading content.
//
//   components  SavedDataHandler
//   operations  SavedDataHandler.ResetToDefault, SavedDataHandler.SetFirstLaunch
namespace Games::Data {

void RegisterPersistenceTypes();

} // namespace Games::Data
