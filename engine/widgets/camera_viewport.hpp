#pragma once
// Keeps the viewport of the camera beside it on an element's rectangle (`frame`), so a world
// view framed by the user
// interface (a scene shown between a top bar and a panel) stays in its frame whatever the
// window's shape: the canvas fits the window with bars at two sides, and a viewport written
// in fractions of the window would drift from it. Updated every frame while active.
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/camera.hpp"
#include "engine/widgets/rect_transform.hpp"

namespace engine {

class CameraViewport : public Component {
public:
    // -- Authored fields
    Ref<RectTransform> frame;

    void update() override;
    /// Writes the frame's rectangle into the camera's viewport now.
    void apply();

    void visitFields(FieldVisitor& v) override;
};

} // namespace engine
