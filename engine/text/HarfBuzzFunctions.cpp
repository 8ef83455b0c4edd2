/*
 * The first call opens the library and fills the table; a failed open is not retried.
 */
#include "text/HarfBuzzFunctions.h"

const THarfBuzzFunctions* HarfBuzz() {
    static THarfBuzzFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"libharfbuzz.so.0"}, "shape Arabic text", {TES_HARFBUZZ_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
