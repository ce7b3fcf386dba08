#pragma once
// Registers every engine component type, operation and asset loader (render, text mesh,
// audio with the WAV clip loader, timelines, animators, widgets). Call once at start, before
// any scene or template is loaded; calling it again re-registers the same names.
namespace engine {

void registerEngineTypes();

} // namespace engine
