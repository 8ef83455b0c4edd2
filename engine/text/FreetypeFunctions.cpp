/*
 * The first call opens the library; later calls reuse its outcome, even a failure.
 */
#include "text/FreetypeFunctions.h"

const TFreetypeFunctions* Freetype() {
    static TFreetypeFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"libfreetype.so.6"}, "draw text", {TES_FREETYPE_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
