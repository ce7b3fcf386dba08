#pragma once
// Registers the utilities' components by name, so that scene and template files can carry
// them: SafeArea, CaptureScreenShot1, SetCanvasInIPad. Call once at start, before loading
// content. (The engine types they work with register themselves elsewhere:
// engine::registerAnimatorTypes() for Animator, engine::registerTextMeshType() for TextMesh.)
void RegisterUtilityTypes();
