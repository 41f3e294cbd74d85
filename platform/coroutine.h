// The coroutine names the engine's timed sequences are built on, from whichever header the
// standard library has: `<coroutine>` in namespace std (the desktop's compilers), or the older
// `<experimental/coroutine>` in std::experimental (the WebAssembly compiler's library, which
// compiles C++20 coroutines but keeps their library part there). Code names them as
// `engine::coro::...` and reads the same on both.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#error "this standard library has no coroutine header"
#endif
