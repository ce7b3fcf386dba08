#include "engine/core/persistent_storage.hpp"

#include <exception>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace {
std::function<void()> g_hook;
} // namespace

void PersistentStorage::setFlushHook(std::function<void()> hook) {
    g_hook = std::move(hook);
}

void PersistentStorage::written() {
    if (!g_hook)
        return;
    // The file itself is written; a failing flush is logged, never thrown into the writer.
    try {
        g_hook();
    } catch (const std::exception& e) {
        Log::error(std::string("persistent storage: flush failed: ") + e.what());
    }
}

} // namespace engine
