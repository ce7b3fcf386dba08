#pragma once
// Registers the animation library's component types, operations and asset loaders by name,
// so that scene and template files can use them. Call once at start, before loading content.
//
//   components  PlayableDirector, BezierCurve, BezierAnchor
//   operations  PlayableDirector.Play, PlayableDirector.Stop
//   assets      TimelineAsset (JSON timeline files, problems logged at load)
namespace engine {

void registerAnimTypes();

} // namespace engine
