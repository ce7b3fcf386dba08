#pragma once
// What the web build's test programs (WebAssembly under node, one process, emscripten's file
// system over node's) cannot do: run a second process, hold a file lock, limit a file's size.
// A test that needs one of them says so and is skipped there; natively the macro does nothing.
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define PENNANTIA_SKIP_UNDER_WEBASSEMBLY(what)                                                     \
    GTEST_SKIP() << "WebAssembly under node has no " << (what)
#else
#define PENNANTIA_SKIP_UNDER_WEBASSEMBLY(what) static_cast<void>(0)
#endif
