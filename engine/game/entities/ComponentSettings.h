#pragma once

// The settings of a scene object's component: a JSON object stored in the
// single-quoted form, read with RapidJSON.

// rapidjson's stack does arithmetic on its null pointer before its first
// allocation; it is never dereferenced, but the sanitizer's pointer-overflow
// check would stop every parse.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/document.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

class TTesObjRef;

// False when the component's ComponentData is no JSON object.
bool ParseComponentSettings(const TTesObjRef& component, rapidjson::Document& settings);
