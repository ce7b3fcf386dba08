#pragma once
// Registers the render library's component types by name, so that scene and template files
// can use them. Call once at start, before loading content.
//
//   components  Camera, SpriteRenderer
namespace engine {

void registerRenderTypes();

} // namespace engine
