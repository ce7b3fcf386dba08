#pragma once
// An orthographic camera: shows the world around its object's position in a rectangle of the
// screen. World units have y up; orthographicSize is half the height the camera sees.
//
// Cameras draw in order of depth (lower first), each clearing its viewport to its background
// colour when asked, then drawing the sprites it sees (world_renderer.hpp).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Camera : public Component {
public:
    // -- Authored fields
    /// Half the height of the view in world units (greater than 0).
    float orthographicSize = 5;
    /// The part of the screen drawn into: x, y, width, height in 0..1 of the screen, origin
    /// bottom-left. The whole screen by default.
    Rect viewport{0, 0, 1, 1};
    /// Fills the viewport with backgroundColor before drawing.
    bool clearBackground = true;
    Color backgroundColor{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1};
    /// Draw order among cameras: lower draws first.
    int depth = 0;
    /// Main() picks among cameras that carry this flag.
    bool isMain = true;

    // -- Finding cameras
    /// The first camera enabled (in a live scene, in the order enabled) with isMain, or
    /// nullptr.
    static Camera* main();
    /// Every enabled camera in a live scene, in drawing order (depth, then enable order).
    static std::vector<Camera*> allCameras();
    /// The same into out (its memory kept from call to call).
    static void allCameras(std::vector<Camera*>& out);

    // -- Projection (using the screen's current size)
    /// The viewport in window pixels (origin top-left).
    Rect pixelRect() const;
    /// Pixels per world unit.
    float pixelsPerUnit() const;
    /// Width of the view over its height.
    float aspect() const;
    /// Screen pixels (origin bottom-left); z is the point's z minus the camera's.
    Vec3 worldToScreenPoint(Vec3 world) const;
    /// The inverse; z of the result is the camera's z plus p.z.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    /// Window pixels (origin top-left), as the draw list and pointer events use.
    Vec2 worldToWindowPoint(Vec3 world) const;
    /// The world point (at the camera's z) under a window pixel.
    Vec3 windowToWorldPoint(Vec2 window) const;

    ~Camera() override;
    /// orthographicSize, viewport {x, y, width, height}, clearBackground, backgroundColor,
    /// depth, isMain.
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
