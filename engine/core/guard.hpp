#pragma once
// The failure boundary: where the engine calls game code it catches what the call throws,
// logs it as an error line naming the object and what was being done, and goes on.
#include <exception>
#include <string_view>

namespace engine {

class Component;
class Object;

namespace detail {
/// How many calls into game code (hooks, listeners, routine steps) are on the stack. The
/// runtime holds back work that would free what such a call is running in (a scene change).
inline int g_gameCallDepth = 0;
struct GameCallScope {
    GameCallScope() noexcept { ++g_gameCallDepth; }
    ~GameCallScope() { --g_gameCallDepth; }
    GameCallScope(const GameCallScope&) = delete;
    GameCallScope& operator=(const GameCallScope&) = delete;
};
} // namespace detail

/// True while the engine is inside a call to game code.
inline bool insideGameCall() noexcept {
    return detail::g_gameCallDepth > 0;
}

/// Logs the exception in flight as "<what> on '<object path>' failed: <message>".
void logFailure(const Object* object, std::string_view what, std::exception_ptr error) noexcept;

/// Logs as "<component type>.<hook> on '<object path>' failed: <message>".
void logHookFailure(const Component& component, const char* hook,
                    std::exception_ptr error) noexcept;

/// Runs a hook of a component inside the boundary; the message is only built on failure, so
/// the per-frame cost is a try block.
template <class F>
bool guardedHook(const Component& component, const char* hook, F&& call) noexcept {
    const detail::GameCallScope scope;
    try {
        call();
        return true;
    } catch (...) {
        logHookFailure(component, hook, std::current_exception());
        return false;
    }
}

template <class F> bool guarded(const Object* object, std::string_view what, F&& call) noexcept {
    const detail::GameCallScope scope;
    try {
        call();
        return true;
    } catch (...) {
        logFailure(object, what, std::current_exception());
        return false;
    }
}

} // namespace engine
