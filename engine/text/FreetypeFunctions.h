#pragma once

// FreeType, opened the first time a font is loaded
// (platform/LibraryFunctions.h).

#include "platform/LibraryFunctions.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_LCD_FILTER_H
#include FT_OUTLINE_H
#include FT_STROKER_H

// clang-format off
#define TES_FREETYPE_FUNCTIONS(X) \
    X(FT_Init_FreeType)        \
    X(FT_New_Memory_Face)      \
    X(FT_Done_Face)            \
    X(FT_Set_Char_Size)        \
    X(FT_Load_Glyph)           \
    X(FT_Get_Char_Index)       \
    X(FT_Render_Glyph)         \
    X(FT_Get_Glyph)            \
    X(FT_Done_Glyph)           \
    X(FT_Glyph_StrokeBorder)   \
    X(FT_Stroker_New)          \
    X(FT_Stroker_Set)          \
    X(FT_Stroker_Done)         \
    X(FT_Outline_Get_CBox)     \
    X(FT_Outline_Render)       \
    X(FT_Library_SetLcdFilter)
// clang-format on

struct TFreetypeFunctions {
    TES_FREETYPE_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TFreetypeFunctions* Freetype();
