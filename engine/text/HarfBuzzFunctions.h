#pragma once

// HarfBuzz, opened the first time Arabic text is shaped
// (platform/LibraryFunctions.h): it and GLib, which it pulls in, are no part
// of a start whose texts need no shaping.

#include "platform/LibraryFunctions.h"

#include <hb-ft.h>
#include <hb.h>

// clang-format off
#define TES_HARFBUZZ_FUNCTIONS(X)  \
    X(hb_ft_font_create)           \
    X(hb_font_destroy)             \
    X(hb_buffer_create)            \
    X(hb_buffer_destroy)           \
    X(hb_buffer_set_direction)     \
    X(hb_buffer_set_script)        \
    X(hb_buffer_set_language)      \
    X(hb_language_from_string)     \
    X(hb_buffer_add_utf32)         \
    X(hb_shape)                    \
    X(hb_buffer_get_glyph_infos)   \
    X(hb_buffer_get_glyph_positions)
// clang-format on

struct THarfBuzzFunctions {
    TES_HARFBUZZ_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const THarfBuzzFunctions* HarfBuzz();
