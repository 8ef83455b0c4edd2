#pragma once

// libwebp, opened the first time a WebP picture is read or written
// (platform/LibraryFunctions.h). The header's inline helpers call the
// library's versioned entry points, which the table holds instead.

#include "platform/LibraryFunctions.h"

#include <webp/decode.h>
#include <webp/encode.h>

// clang-format off
#define TES_WEBP_FUNCTIONS(X)  \
    X(WebPGetFeaturesInternal) \
    X(WebPDecodeRGBAInto)      \
    X(WebPDecodeBGRAInto)      \
    X(WebPPictureInitInternal) \
    X(WebPConfigInitInternal)  \
    X(WebPEncode)              \
    X(WebPPictureFree)
// clang-format on

struct TWebPFunctions {
    TES_WEBP_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TWebPFunctions* WebP();
