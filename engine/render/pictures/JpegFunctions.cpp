/*
 * Opens libjpeg on the first Jpeg() call; later calls return the same table or null.
 */
#include "render/pictures/JpegFunctions.h"

const TJpegFunctions* Jpeg() {
    static TJpegFunctions table;
    static const bool opened = OpenLibraryFunctions({"libjpeg.so.62"}, "read JPEG pictures",
                                                    {TES_JPEG_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
