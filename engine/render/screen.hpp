#pragma once
// The screen as game code sees it: its size in pixels, its safe area and screen capture.
// While a render system runs, the values are its back-end's; without one (unit tests of game
// code) they are the ones set here, 1080 x 1920 until set.
//
// Screen coordinates have their origin at the bottom-left, y up (the safe area, and
// Camera::worldToScreenPoint); the draw list and pointer events use window pixels with the
// origin at the top-left. The two differ only in the direction of y.
#include <string>

#include "engine/render/rect.hpp"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    /// The part of the screen not covered by notches or rounded corners (x, y, width, height
    /// in pixels, origin bottom-left). The whole screen on desktops: SDL 2.26 has no safe-area
    /// query, so only a back-end that knows better reports less.
    static Rect safeArea();

    /// Saves the screen to path when this frame has been drawn (during a frame), or the last
    /// frame drawn (outside one). The file is PNG, or JPEG when the name ends in .jpg or
    /// .jpeg. A folder that does not exist is not made: the capture fails with a warning in
    /// the log, as it does when no render system runs.
    static void captureScreenshot(const std::string& path);

    // -- Used where no render system runs
    /// Sets the size; the safe area becomes the whole screen.
    static void setSize(int width, int height);
    static void setSafeArea(const Rect& area);
};

} // namespace engine
