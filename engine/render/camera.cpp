/*
 * Keeps a file-wide registry of enabled cameras and converts points between world units and
 * pixels. Enabling adds a camera to the registry; disabling or destroying it takes it out, and the
 * lookups read the registry afresh at each call. The conversions all build on the viewport's pixel
 * rectangle and the scale derived from its height, so they follow the screen's current size.
 * Screen points, with y up, are reached through window points, with y down.
 */
#include "engine/render/camera.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/data/field_visitor.hpp"
#include "engine/render/screen.hpp"

namespace engine {
namespace {
struct Registered {
    Camera* camera;
    std::uint64_t sequence;
};
// Holds plain pointers and owns no camera, so a camera has to leave before its memory goes.
std::vector<Registered> g_cameras;
std::uint64_t g_sequence = 0;

constexpr float kMinimumSize = 1e-4f;
} // namespace

// A second call while registered changes nothing, so the camera keeps its place. Disabling and
// enabling again moves it to the end, which can change what main() returns.
void Camera::onEnable() {
    for (const Registered& r : g_cameras)
        if (r.camera == this)
            return;
    g_cameras.push_back({this, g_sequence++});
}

// Leaves the registry even if the camera was still enabled, since a pointer left behind would be
// followed by the next lookup. Harmless after an earlier onDisable, which then finds nothing to
// erase.
Camera::~Camera() {
    onDisable();
}

void Camera::visitFields(FieldVisitor& v) {
    field(v, "orthographicSize", orthographicSize);
    if (v.beginRecord("viewport")) {
        field(v, "x", viewport.x);
        field(v, "y", viewport.y);
        field(v, "width", viewport.width);
        field(v, "height", viewport.height);
        v.endRecord();
    }
    field(v, "clearBackground", clearBackground);
    field(v, "backgroundColor", backgroundColor);
    field(v, "depth", depth);
    field(v, "isMain", isMain);
}

void Camera::onDisable() {
    g_cameras.erase(std::remove_if(g_cameras.begin(), g_cameras.end(),
                                   [&](const Registered& r) { return r.camera == this; }),
                    g_cameras.end());
}

Camera* Camera::main() {
    for (const Registered& r : g_cameras)
        if (r.camera->isMain)
            return r.camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

// Depths 2, 0, 2, 1 for cameras A, B, C, D give B, D, A, C: the strict comparison never swaps A
// and C.
void Camera::allCameras(std::vector<Camera*>& out) {
    // Registration order, then a stable sort by depth: equal depths keep it.
    out.clear();
    for (const Registered& r : g_cameras)
        out.push_back(r.camera);
    // An insertion sort: stable, and for the few cameras there are it needs no buffer, where
    // std::stable_sort takes one from the heap at every call.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j)
            std::swap(out[j], out[j - 1]);
}

// Clamps the edges rather than the size, so a viewport partly off the screen is cut, not shifted.
// On a 1080 x 1920 screen, the viewport {0, 0.5, 1, 0.5} gives top 0 and bottom 960, the upper
// half.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = clamp01(viewport.x), x1 = clamp01(viewport.x + viewport.width);
    const float y0 = clamp01(viewport.y), y1 = clamp01(viewport.y + viewport.height);
    // Normalised y runs up from the bottom; window pixels run down from the top.
    return Rect::fromEdges(x0 * w, (1 - y1) * h, x1 * w, (1 - y0) * h);
}

float Camera::pixelsPerUnit() const {
    return pixelRect().height / (2 * std::max(orthographicSize, kMinimumSize));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1;
}

// Turns the offset from the camera by the opposite of the camera's angle, scales it, then
// subtracts y because window y points down. Unrotated, with size 5 on a full 1080 x 1920 screen,
// the scale is 1920 / 10 = 192, so a point 1 right and 2 up lands at (732, 576).
Vec2 Camera::worldToWindowPoint(Vec3 world) const {
    const Vec3 eye = transform().position();
    const float angle = -transform().worldRotationZ() * kDeg2Rad;
    const float dx = world.x - eye.x, dy = world.y - eye.y;
    const float rx = dx * std::cos(angle) - dy * std::sin(angle);
    const float ry = dx * std::sin(angle) + dy * std::cos(angle);
    const Rect r = pixelRect();
    const float ppu = pixelsPerUnit();
    const Vec2 c = r.center();
    return {c.x + rx * ppu, c.y - ry * ppu};
}

// Undoes worldToWindowPoint in reverse order: unscale about the centre, flip y, then turn by the
// camera's own angle. A change to one needs the matching change in the other.
Vec3 Camera::windowToWorldPoint(Vec2 window) const {
    const Rect r = pixelRect();
    const float ppu = pixelsPerUnit();
    const Vec2 c = r.center();
    const float rx = (window.x - c.x) / ppu, ry = (c.y - window.y) / ppu;
    const float angle = transform().worldRotationZ() * kDeg2Rad;
    const Vec3 eye = transform().position();
    return {eye.x + rx * std::cos(angle) - ry * std::sin(angle),
            eye.y + rx * std::sin(angle) + ry * std::cos(angle), eye.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 w = worldToWindowPoint(world);
    return {w.x, static_cast<float>(Screen::height()) - w.y, world.z - transform().position().z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    Vec3 world = windowToWorldPoint({screen.x, static_cast<float>(Screen::height()) - screen.y});
    // The z is already the camera's here, so adding the depth undoes the subtraction in
    // worldToScreenPoint.
    world.z += screen.z;
    return world;
}

} // namespace engine
