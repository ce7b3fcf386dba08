#include "engine/web/browser.hpp"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/persistent_storage.hpp"

namespace engine::web {
namespace {
std::string g_status = "starting";

struct Loop {
    std::function<void()> frame;
    bool stop = false;
};
// Lives for the page's lifetime: main() has returned by the time the frames run.
std::unique_ptr<Loop> g_loop;

void runOneFrame(void*) {
    if (!g_loop)
        return;
    g_loop->frame();
    if (g_loop->stop) {
        emscripten_cancel_main_loop();
        g_loop.reset();
    }
}
} // namespace

bool storageLoaded() {
    return EM_ASM_INT(
               { return Module.pennantiaStorage && Module.pennantiaStorage.loaded ? 1 : 0; }) != 0;
}

void useBrowserStorage() {
    PersistentStorage::setFlushHook([] { EM_ASM({ Module.pennantiaFlush(); }); });
}

std::string pageSetting(const std::string& name) {
    // The page's text copied into memory the program frees (a wasm32 pointer fits an int).
    char* value = reinterpret_cast<char*>(static_cast<std::intptr_t>(EM_ASM_INT(
        {
            var settings = Module.pennantiaSettings || {};
            var value = settings[UTF8ToString($0)];
            if (typeof value != "string")
                return 0;
            var size = lengthBytesUTF8(value) + 1;
            var out = _malloc(size);
            stringToUTF8(value, out, size);
            return out;
        },
        name.c_str())));
    if (!value)
        return {};
    std::string text(value);
    std::free(value);
    return text;
}

void runMainLoop(std::function<void()> frame) {
    g_loop = std::make_unique<Loop>();
    g_loop->frame = std::move(frame);
    // 0: the browser's animation frames set the pace; false: main() returns.
    emscripten_set_main_loop_arg(runOneFrame, nullptr, 0, false);
}

void stopMainLoop() {
    if (g_loop)
        g_loop->stop = true;
}

void setStatus(std::string line) {
    g_status = std::move(line);
}

void reportFirstFrame() {
    EM_ASM({
        if (Module.pennantiaFirstFrame)
            Module.pennantiaFirstFrame();
    });
}

void reportStopped(const std::string& why) {
    Log::info("web: stopped: " + why);
    EM_ASM(
        {
            if (Module.pennantiaStopped)
                Module.pennantiaStopped(UTF8ToString($0));
        },
        why.c_str());
}

void reportProblem(const std::string& line) {
    EM_ASM(
        {
            if (Module.pennantiaProblem)
                Module.pennantiaProblem(UTF8ToString($0));
        },
        line.c_str());
}

} // namespace engine::web

// The page reads the status line through this (Module.pennantiaStatus in browser_storage.js).
extern "C" PENNANTIA_WEB_EXPORT const char* pennantia_status() {
    return engine::web::g_status.c_str();
}
