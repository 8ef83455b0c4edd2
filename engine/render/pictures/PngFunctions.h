#pragma once

// libpng, opened the first time a PNG picture is read or written
// (platform/LibraryFunctions.h).

#include "platform/LibraryFunctions.h"

#include <png.h>

#include <csetjmp>

// clang-format off
#define TES_PNG_FUNCTIONS(X)          \
    X(png_create_info_struct)         \
    X(png_create_read_struct)         \
    X(png_create_write_struct)        \
    X(png_destroy_read_struct)        \
    X(png_destroy_write_struct)       \
    X(png_error)                      \
    X(png_get_IHDR)                   \
    X(png_get_io_ptr)                 \
    X(png_get_rowbytes)               \
    X(png_get_valid)                  \
    X(png_longjmp)                    \
    X(png_read_end)                   \
    X(png_read_image)                 \
    X(png_read_info)                  \
    X(png_read_update_info)           \
    X(png_set_IHDR)                   \
    X(png_set_PLTE)                   \
    X(png_set_add_alpha)              \
    X(png_set_bgr)                    \
    X(png_set_expand_gray_1_2_4_to_8) \
    X(png_set_gray_to_rgb)            \
    X(png_set_interlace_handling)     \
    X(png_set_longjmp_fn)             \
    X(png_set_packing)                \
    X(png_set_palette_to_rgb)         \
    X(png_set_read_fn)                \
    X(png_set_scale_16)               \
    X(png_set_tRNS_to_alpha)          \
    X(png_set_text)                   \
    X(png_set_write_fn)               \
    X(png_write_end)                  \
    X(png_write_image)                \
    X(png_write_info)
// clang-format on

struct TPngFunctions {
    TES_PNG_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TPngFunctions* Png();

// png_jmpbuf through the table: where libpng's errors jump back to.
inline jmp_buf& PngJumpBuffer(png_structp png) {
    return *Png()->png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf));
}
