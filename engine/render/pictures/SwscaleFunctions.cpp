/*
 * Opens libswscale on the first Swscale() call, under the major version of the headers compiled
 * against, so that library and declarations match.
 */
#include "render/pictures/SwscaleFunctions.h"

#include "platform/LibraryFunctions.h"

extern "C" {
#include <libavutil/macros.h>
}

const TSwscaleFunctions* Swscale() {
    static TSwscaleFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)}, "scale pictures",
                             {TES_SWSCALE_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
