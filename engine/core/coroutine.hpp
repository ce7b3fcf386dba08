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
