#pragma once

// rapidjson's stack does arithmetic on its null pointer before its first
// allocation; it is never dereferenced, but the sanitizer's pointer-overflow
// check would stop every parse. Every rapidjson header of the sound library
// comes through here.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif
