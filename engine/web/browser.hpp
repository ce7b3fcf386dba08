#pragma once
// The browser back-end of the web build: the page owns the frame loop (one frame per animation
// frame), the persistent data folder lives in the browser's storage (IndexedDB, mounted and read
// by browser_storage.js before main() runs), and the page reads a status line and a few timings
// from the program. The only part of the engine that includes emscripten.
#include <functional>
#include <string>

// Marks a function the page calls (Module._name): kept by the linker and exported.
#define PENNANTIA_WEB_EXPORT __attribute__((used, visibility("default")))

namespace engine::web {

/// The mount point of the browser's storage: the persistent data folder.
inline constexpr const char* kPersistentFolder = "/persistent";
/// Where the packed content is (--preload-file content@/content).
inline constexpr const char* kContentFolder = "/content";

/// Whether the saved data was read back from the browser's storage at start (false: nothing
/// could be read, so the program starts with an empty folder).
bool storageLoaded();
/// Makes every write to the persistent folder (PersistentStorage::written) copy the folder to
/// the browser's storage. Copies started while one runs are joined into one more after it.
void useBrowserStorage();

/// Calls frame() once per animation frame of the page until stop() is called from it. Returns
/// at once: main() ends, the program lives on in the page.
void runMainLoop(std::function<void()> frame);
/// Ends the loop after the current frame.
void stopMainLoop();

/// A setting the page passes to the program (index.html: the page address's query, as
/// ?autoplay=...); empty when the page gives none.
std::string pageSetting(const std::string& name);

/// The line the page and its tests read with Module.pennantiaStatus().
void setStatus(std::string line);
/// Tells the page that the first frame is on the canvas (it hides its download bar and
/// notes the time).
void reportFirstFrame();
/// Tells the page that the program stopped (quit or a fault), with a line to show.
void reportStopped(const std::string& why);
/// Shows a line over the canvas while the program goes on (a scene that cannot be opened).
void reportProblem(const std::string& line);

} // namespace engine::web
