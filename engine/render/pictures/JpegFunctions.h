#pragma once

// libjpeg, opened the first time a JPEG picture is read
// (platform/LibraryFunctions.h).

#include "platform/LibraryFunctions.h"

#include <cstdio>
#include <jpeglib.h>

// clang-format off
#define TES_JPEG_FUNCTIONS(X)  \
    X(jpeg_std_error)          \
    X(jpeg_CreateDecompress)   \
    X(jpeg_read_header)        \
    X(jpeg_start_decompress)   \
    X(jpeg_read_scanlines)     \
    X(jpeg_finish_decompress)  \
    X(jpeg_destroy_decompress) \
    X(jpeg_resync_to_restart)
// clang-format on

struct TJpegFunctions {
    TES_JPEG_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TJpegFunctions* Jpeg();
