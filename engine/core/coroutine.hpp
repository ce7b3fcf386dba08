#pragma once
// The one place that includes the coroutine header: libstdc++ and current libc++ ship
// <coroutine>, while the web build's libc++ 13 still keeps it under <experimental/>.
#if __has_include(<coroutine>) && !defined(PENNANTIA_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace engine::coro
#endif

// Symmetric transfer (await_suspend handing over a coroutine_handle) compiles to a tail call,
// which WebAssembly has only with the tail-call extension that older phone browsers lack.
// Without it, routine.hpp resumes the awaited routine with a plain call instead.
#if defined(__wasm__) && !defined(__wasm_tail_call__)
#define PENNANTIA_SYMMETRIC_TRANSFER 0
#else
#define PENNANTIA_SYMMETRIC_TRANSFER 1
#endif
