/*
 * Opens libwebp on the first call and gives every caller the same table; a failed opening is
 * remembered, not retried.
 */
#include "render/pictures/WebPFunctions.h"

const TWebPFunctions* WebP() {
    static TWebPFunctions table;
    static const bool opened = OpenLibraryFunctions({"libwebp.so.7"}, "read and write WebP pictures",
                                                    {TES_WEBP_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
