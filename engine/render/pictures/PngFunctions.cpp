/*
 * Opens libpng on the first Png() call; later calls return the same table or null.
 */
#include "render/pictures/PngFunctions.h"

const TPngFunctions* Png() {
    static TPngFunctions table;
    static const bool opened = OpenLibraryFunctions({"libpng16.so.16"}, "read and write PNG pictures",
                                                    {TES_PNG_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
