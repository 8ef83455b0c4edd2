#pragma once

// rapidjson's stack does arithmetic on its null pointer before its first
// allocation; it is never dereferenced, but the sanitizer's pointer-overflow
// check would stop every parse. One header, so that the pragma wraps the
// first inclusion in every translation unit (unity builds included).
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
