/*
 * Opens assimp on the first call and gives every later call the same result.
 */
#include "animation/model/AssimpFunctions.h"

const TAssimpFunctions* AssimpLibrary() {
    static TAssimpFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"libassimp.so.5"}, "load 3D models", {TES_ASSIMP_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}
