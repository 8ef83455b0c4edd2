// The font functions of `graphics`: texts drawn, measured and broken into
// lines with the font manager's current font (which the property "font"
// selects), and the game's displayed texts drawn where a script wants them.

#include "data/schema/GameXmlIds.h"
#include "lua/LuaGraphics.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/LuaTableShapes.h"
#include "lua/Noise.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectUserdata.h"
#include "render/math/Matrix3.h"
#include "text/TCFont.h"
#include "text/TFontManager.h"
#include "text/TextHooks.h"

#include <vector>

namespace {

// Reads the string together with its length, so a text with zero bytes inside is converted whole.
// A number is accepted as its string form; another type raises a Lua error naming the argument.
wxString TextArg(lua_State* L, int index) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    return wxString::FromUtf8(text, length);
}

int GraphicsDrawTextObject(lua_State* L) {
    const TTesObjRef text = TakeObjectArg(L);
    // With the object taken first, the remaining arguments are read from index 1. The fallback of
    // -1 for position and alignment is handed on to the host unchanged.
    const int32_t x = GraphicsOptIntArg(L, 1, -1);
    const int32_t y = GraphicsOptIntArg(L, 2, -1);
    const int32_t alignment = GraphicsOptIntArg(L, 3, -1);
    GetLuaGraphicsHost().DrawTextObject(text, wxPoint(x, y), alignment);
    return 0;
}

// Alignment 0 draws from x, 1 ends the text at x, 2 centres it on x; the
// font places the text itself.
int GraphicsDrawFont(lua_State* L) {
    // The arguments are read before the font manager is looked up, so a wrong text raises its
    // error even when nothing can be drawn.
    const wxString text = TextArg(L, 1);
    const int32_t x = GraphicsIntArg(L, 2);
    const int32_t y = GraphicsIntArg(L, 3);
    const auto alpha = static_cast<float>(luaL_optnumber(L, 4, 1));
    const int32_t alignment = GraphicsOptIntArg(L, 5, 0);
    TFontManager* fonts = GetLuaGraphicsHost().GetFontManager();
    if (!fonts) return 0;
    // The identity adds no transform of its own: the position comes from the point alone.
    float identity[9];
    Matrix3Identity(identity);
    fonts->DrawText(identity, text, alignment, wxPoint(x, y), false, alpha);
    return 0;
}

int GraphicsFontDimension(lua_State* L) {
    const wxString text = TextArg(L, 1);
    // Stays 0, 0 without a font manager, so the script still gets a table, with the width as x and
    // the height as y.
    wxSize size(0, 0);
    if (TFontManager* fonts = GetLuaGraphicsHost().GetFontManager()) fonts->MeasureText(text, size);
    PushLuaPointTable(L, wxPoint(size.width, size.height));
    return 1;
}

int GraphicsFontLineHeight(lua_State* L) {
    TFontManager* fonts = GetLuaGraphicsHost().GetFontManager();
    lua_pushinteger(L, fonts ? fonts->GetLineHeight() : 0);
    return 1;
}

// FontColor holds red in its lowest byte.
int GraphicsFontColor(lua_State* L) {
    TFontManager* fonts = GetLuaGraphicsHost().GetFontManager();
    const TCFont* font = fonts ? fonts->GetCurrentFont() : nullptr;
    // Without a current font the colour is white, which the script receives as 1, 1, 1.
    const uint32_t colour = font ? static_cast<uint32_t>(font->GetInt(xn::FontColor)) : 0xFFFFFFu;
    // Pushes red, green and blue in that order, each scaled to 0..1; the top byte is dropped.
    // 0x0080FF gives 1, about 0.502 and 0.
    for (int shift = 0; shift <= 16; shift += 8)
        lua_pushnumber(L, static_cast<lua_Number>((colour >> shift) & 0xFF) / 255.0);
    return 3;
}

int GraphicsPerformLinebreaks(lua_State* L) {
    const wxString text = TextArg(L, 1);
    std::vector<wxString> lines;
    if (TFontManager* fonts = GetLuaGraphicsHost().GetFontManager()) fonts->WrapText(text, lines, false);
    // The table is made even when there are no lines, so a script can loop over the result without
    // testing for nil.
    lua_createtable(L, static_cast<int>(lines.size()), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = lines[i].ToUtf8();
        lua_pushlstring(L, line.data(), line.size());
        // Lua arrays start at 1, hence i + 1. The call pops the string, which leaves the table on
        // top for the next round and for the return.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

} // namespace

const luaL_Reg kGraphicsTextFunctions[] = {
    {"drawTextObject", GraphicsDrawTextObject},
    {"drawFont", GraphicsDrawFont},
    {"fontDimension", GraphicsFontDimension},
    {"fontLineHeight", GraphicsFontLineHeight},
    {"fontColor", GraphicsFontColor},
    {"performLinebreaks", GraphicsPerformLinebreaks},
    {nullptr, nullptr},
};

void ConnectTextRenderer() {
    TTextHooks& hooks = TextHooks();
    // These two lambdas read the properties whenever they are called, so a later change by a
    // script is seen without connecting again. The size is a count of elements, not bytes.
    hooks.fontShader = [] { return ValidScriptShader(LuaGraphicsProperties().fontShader); };
    hooks.textMatrixSize = [] { return static_cast<int32_t>(LuaGraphicsProperties().textMatrix.size()); };
    hooks.noise2D = SimplexNoise2D;
    // A pointer into the properties, not a copy: the properties must stay in place as long as the
    // hooks are used.
    hooks.fontShaderIndices = &LuaGraphicsProperties().fontShaderIndizes;
}

// Only a font the manager knows already becomes current.
void SelectScriptFont(lua_State* L, int index) {
    TTesObjRef font;
    ToObjectRef(L, index, font);
    if (TFontManager* fonts = GetLuaGraphicsHost().GetFontManager()) fonts->SelectFont(font, false);
}
