#pragma once
// Registers, by name, every component type and operation that scene and template files can
// use: the engine's and the game's. Call once at start, before loading any content.
namespace Games {

void RegisterGameTypes();

} // namespace Games
