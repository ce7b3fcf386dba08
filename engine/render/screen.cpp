/*
 * Answers size and safe-area queries from the running render system's back-end, and otherwise from
 * three file-wide values. The lookup is made on each call, so the answers switch as soon as a
 * render system starts or ends. The setters change only the file-wide values and leave a running
 * back-end untouched.
 */
#include "engine/render/screen.hpp"

#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"

namespace engine {
namespace {
int g_width = 1080;
int g_height = 1920;
Rect g_safeArea{0, 0, 1080, 1920};
} // namespace

int Screen::width() {
    if (RenderSystem* system = RenderSystem::find())
        return system->backend().size().width;
    return g_width;
}

int Screen::height() {
    if (RenderSystem* system = RenderSystem::find())
        return system->backend().size().height;
    return g_height;
}

Rect Screen::safeArea() {
    if (RenderSystem* system = RenderSystem::find())
        return system->backend().safeArea();
    return g_safeArea;
}

void Screen::captureScreenshot(const std::string& path) {
    if (RenderSystem* system = RenderSystem::find()) {
        system->captureScreenshot(path);
        return;
    }
    Log::warning("screenshot: nothing is drawn (no render system runs); not saved: " + path);
}

void Screen::setSize(int width, int height) {
    g_width = width > 0 ? width : 1;
    g_height = height > 0 ? height : 1;
    // This replaces an area set earlier, so setSafeArea must come after setSize.
    g_safeArea = {0, 0, static_cast<float>(g_width), static_cast<float>(g_height)};
}

void Screen::setSafeArea(const Rect& area) {
    g_safeArea = area;
}

} // namespace engine
