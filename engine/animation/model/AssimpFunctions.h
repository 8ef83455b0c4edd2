#pragma once

// assimp, opened when the first 3D model loads (platform/LibraryFunctions.h).

#include "platform/LibraryFunctions.h"

#include <assimp/cimport.h>
#include <assimp/material.h>

// clang-format off
#define TES_ASSIMP_FUNCTIONS(X)             \
    X(aiCreatePropertyStore)                \
    X(aiReleasePropertyStore)               \
    X(aiSetImportPropertyInteger)           \
    X(aiSetImportPropertyFloat)             \
    X(aiImportFileExWithProperties)         \
    X(aiReleaseImport)                      \
    X(aiGetErrorString)                     \
    X(aiGetMaterialColor)                   \
    X(aiGetMaterialTexture)
// clang-format on

struct TAssimpFunctions {
    TES_ASSIMP_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TAssimpFunctions* AssimpLibrary();
