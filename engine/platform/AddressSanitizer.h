#pragma once

// Marks memory that one of the program's own allocators keeps but nobody may
// touch, so that the address sanitizer still reports a use after release;
// without the sanitizer the marks cost nothing.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define TES_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define TES_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#endif
#endif
#ifndef TES_POISON
#define TES_POISON(memory, size) ((void)(memory), (void)(size))
#define TES_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif
