// Pictures scripts load and draw themselves ("Tessarline.Sprite"), and the
// plain shapes of `graphics`: boxes, gradients and lines. Everything draws at
// once into the bound target.

#include "lua/EngineUserdata.h"
#include "lua/LuaGraphicsFunctions.h"
#include "lua/LuaTableShapes.h"
#include "lua/NinePartRect.h"
#include "lua/TespathPrefix.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPictureJPG.h"
#include "render/pictures/TPicturePNG.h"
#include "render/pictures/TPictureWebP.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"

#include <string_view>

namespace {

constexpr const char* kGraphicsSpriteMetatable = "Tessarline.Sprite";
constexpr TUserdataType kGraphicsSpriteUserdata{kGraphicsSpriteMetatable};
constexpr uint32_t kSpriteWhite = 16777215;

// Lives in memory that Lua owns and frees without running C++ destructors, so the fields are plain
// values and the picture is a raw pointer that SpriteGc deletes.
struct TLuaSprite {
    const TUserdataType* type;
    TPictureIO* picture;
    float scaleX;
    float scaleY;
    float rotation; // radians
    int32_t centerX; // -1: 0
    int32_t centerY;
    int32_t shaderSet; // 1-based script shader, 0 the renderer's own
};

// Leaves the new userdata on top of the stack. The returned reference points into that block and
// holds only while Lua keeps the userdata alive.
TLuaSprite& PushNewSprite(lua_State* L) {
    auto* sprite = static_cast<TLuaSprite*>(NewUserdataBlock(L, kGraphicsSpriteUserdata, sizeof(TLuaSprite), 0));
    sprite->picture = new TPictureIO();
    sprite->scaleX = sprite->scaleY = 1;
    // -1 marks a centre that was never set; SpriteTransform treats it as 0, the picture's own
    // corner.
    sprite->centerX = sprite->centerY = -1;
    return *sprite;
}

// The sprite metatable of the state the type was registered on, by address:
// a draw hook checks its sprite on every call, and comparing the address
// spares the registry lookup by name. Any other answer takes the full check.
const void* spriteMetatable = nullptr;

TLuaSprite& CheckSprite(lua_State* L, int index) {
    void* block = TaggedUserdataBlock(L, index, kGraphicsSpriteUserdata, sizeof(TLuaSprite));
    // lua_getmetatable pushes something only when it succeeds, so the pop belongs inside this
    // branch.
    if (block && lua_getmetatable(L, index)) {
        const bool same = lua_topointer(L, -1) == spriteMetatable;
        lua_pop(L, 1);
        if (same) return *static_cast<TLuaSprite*>(block);
    }
    // Reached for a foreign value, or for a sprite whose metatable is not the remembered one; the
    // full check by name decides.
    return *static_cast<TLuaSprite*>(
        CheckUserdataBlockOr(L, index, kGraphicsSpriteUserdata, sizeof(TLuaSprite), "invalid object"));
}

int SpriteNew(lua_State* L) {
    PushNewSprite(L);
    return 1;
}

// Releases the texture but keeps the picture object and the transform, so the sprite remains
// usable.
int SpriteClear(lua_State* L) {
    CheckSprite(L, 1).picture->ReleaseTexture();
    return 0;
}

// Lets a script call a sprite as a function without an error; the call has no effect and returns
// nothing.
int SpriteCall(lua_State*) { return 0; }

int SpriteGc(lua_State* L) {
    TLuaSprite& sprite = CheckSprite(L, 1);
    delete sprite.picture;
    // Cleared so that a second __gc call deletes null, which does nothing.
    sprite.picture = nullptr;
    return 0;
}

void PushPair(lua_State* L, int32_t x, int32_t y) { PushLuaPointTable(L, wxPoint(x, y)); }

// Declared ahead because the method table names both functions while SpriteIndex itself searches
// that table.
int SpriteIndex(lua_State* L);
int SpriteNewIndex(lua_State* L);

const luaL_Reg kSpriteMethods[] = {{"new", SpriteNew},          {"clear", SpriteClear},
                                   {"__index", SpriteIndex},    {"__newindex", SpriteNewIndex},
                                   {"__call", SpriteCall},      {"__gc", SpriteGc},
                                   {nullptr, nullptr}};

// Since __index is a function rather than a table, method names have to be found here. They are
// tried first, so a field with a method's name could never be read. A key that matches neither
// gives nil, which includes "path", "blend" and "linearFilter": those can only be assigned.
int SpriteIndex(lua_State* L) {
    if (lua_type(L, 2) == LUA_TSTRING) {
        const std::string_view key = lua_tostring(L, 2);
        for (const luaL_Reg* method = kSpriteMethods; method->func; ++method) {
            if (key != method->name) continue;
            lua_pushcfunction(L, method->func);
            return 1;
        }
    }
    TLuaSprite& sprite = CheckSprite(L, 1);
    // The type is tested before lua_tostring, which would otherwise turn a number key into a
    // string.
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string_view key = lua_tostring(L, 2);
    const TPictureIO& picture = *sprite.picture;
    if (key == "position")
        PushPair(L, picture.position.x, picture.position.y);
    else if (key == "rotation")
        lua_pushnumber(L, sprite.rotation);
    else if (key == "scale" || key == "scaleX")
        lua_pushnumber(L, sprite.scaleX);
    else if (key == "scaleY")
        lua_pushnumber(L, sprite.scaleY);
    else if (key == "shaderSet")
        lua_pushinteger(L, sprite.shaderSet);
    else if (key == "rotationCenter")
        PushPair(L, sprite.centerX, sprite.centerY);
    else if (key == "width")
        lua_pushnumber(L, picture.width);
    else if (key == "height")
        lua_pushnumber(L, picture.height);
    else
        return 0;
    return 1;
}

// Numeric assignments only; a key not listed here is ignored without an error. "scale" writes both
// factors, although reading it back gives scaleX alone.
void AssignNumber(TLuaSprite& sprite, std::string_view key, lua_Number value) {
    const auto number = static_cast<float>(value);
    // Truncated from the original double, because a float holds whole numbers exactly only up to
    // 16777216; 16777217 would already be rounded.
    if (key == "shaderSet")
        sprite.shaderSet = TruncateToInt32(value);
    else if (key == "rotation")
        sprite.rotation = number;
    else if (key == "scaleX")
        sprite.scaleX = number;
    else if (key == "scaleY")
        sprite.scaleY = number;
    else if (key == "scale")
        sprite.scaleX = sprite.scaleY = number;
}

void AssignTable(lua_State* L, TLuaSprite& sprite, std::string_view key) {
    wxPoint point(0, 0);
    if (key == "position") {
        // A table that cannot be read as a point leaves the old position in place.
        if (ReadLuaPointTable(L, point, 3)) sprite.picture->position = point;
    } else if (key == "rotationCenter") {
        if (!ReadLuaPointTable(L, point, 3)) return;
        sprite.centerX = point.x;
        sprite.centerY = point.y;
    }
}

// The type of the assigned value decides which keys are considered, so a number assigned to "path"
// or a string assigned to "rotation" is dropped silently.
int SpriteNewIndex(lua_State* L) {
    TLuaSprite& sprite = CheckSprite(L, 1);
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string_view key = lua_tostring(L, 2);
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        if (key == "blend") sprite.picture->SetBlend(lua_toboolean(L, 3));
        // The filter is applied only once the picture has a sprite handle; before that the
        // assignment has no effect.
        if (key == "linearFilter" && sprite.picture->SpriteHandleRef())
            sprite.picture->SetLinearFilter(lua_toboolean(L, 3));
        break;
    case LUA_TNUMBER:
        AssignNumber(sprite, key, lua_tonumber(L, 3));
        break;
    case LUA_TSTRING:
        if (key == "path") sprite.picture->SetPath(TUtf8String::FromCStr(lua_tostring(L, 3)));
        break;
    case LUA_TTABLE:
        AssignTable(L, sprite, key);
        break;
    default:
        break;
    }
    return 0;
}

int GraphicsLoadFromFile(lua_State* L) {
    const std::string path = WithoutTespath(luaL_checkstring(L, 1));
    // The sprite is pushed before loading, so Lua already owns the picture if the load fails. It
    // is then popped for the collector to free, and the script gets nil.
    TLuaSprite& sprite = PushNewSprite(L);
    if (sprite.picture->LoadFile(wxString::FromCStr(path.c_str()), 0)) return 1;
    lua_pop(L, 1);
    lua_pushnil(L);
    return 1;
}

// The sprite stays empty when the bytes do not decode.
template <class Format> int GraphicsLoadMemory(lua_State* L) {
    size_t length = 0;
    // The explicit length matters: encoded pictures contain zero bytes, at which a C string would
    // end.
    const char* data = luaL_checklstring(L, 1, &length);
    TLuaSprite& sprite = PushNewSprite(L);
    // The pixel pool is set before decoding starts; without a picture host the picture keeps what
    // it has.
    if (TPictureHost* host = GetPictureHost()) sprite.picture->SetPixelData(host->MainPixelPool());
    sprite.picture->LoadFromMemory(new Format(), reinterpret_cast<const uint8_t*>(data),
                                   static_cast<int64_t>(length));
    return 1;
}

// Scaled and rotated about the rotation centre, a point of the picture:
// T(c) · R · S · T(-c). The renderer transforms the placed picture, so c is
// taken at the picture's position.
void SpriteTransform(const TLuaSprite& sprite, float out[9]) {
    // With position (100, 50), centre (16, 16) and scale 2, c is (116, 66). The corner (100, 50)
    // moves to (-16, -16), scales to (-32, -32) and returns to (84, 34), while the centre itself
    // stays put.
    const wxPoint& position = sprite.picture->position;
    const auto cx = static_cast<float>(position.x + (sprite.centerX == -1 ? 0 : sprite.centerX));
    const auto cy = static_cast<float>(position.y + (sprite.centerY == -1 ? 0 : sprite.centerY));
    float step[9];
    // Each product applies the new step after those before it.
    Matrix3Translation(out, -cx, -cy);
    // Steps that would change nothing are skipped, which saves matrix products for plain sprites.
    // With neither step the two translations cancel out.
    if (sprite.scaleX != 1 || sprite.scaleY != 1) {
        Matrix3Scale(step, sprite.scaleX, sprite.scaleY);
        Matrix3MultiplyInPlace(out, step);
    }
    if (sprite.rotation != 0) {
        Matrix3Rotation(step, sprite.rotation);
        Matrix3MultiplyInPlace(out, step);
    }
    Matrix3Translation(step, cx, cy);
    Matrix3MultiplyInPlace(out, step);
}

// A draw hook calls this thousands of times a frame, mostly with the sprite
// alone: the optional arguments are looked at only when they were passed.
int GraphicsDrawSprite(lua_State* L) {
    TLuaSprite& sprite = CheckSprite(L, 1);
    const int arguments = lua_gettop(L);
    // A nil passed in the middle still gets the default through luaL_optnumber, so colour can be
    // given without alpha.
    const auto alpha = arguments < 2 ? 1.0f : static_cast<float>(luaL_optnumber(L, 2, 1));
    const int32_t color = arguments < 3 ? int32_t(kSpriteWhite) : TruncateToInt32(luaL_optnumber(L, 3, kSpriteWhite));
    // The first draw loads the picture if it has no sprite handle yet; when that fails the call
    // draws nothing and raises no error.
    if (!sprite.picture->SpriteHandleRef() && !sprite.picture->EnsureLoaded(false)) return 0;
    float transform[9];
    SpriteTransform(sprite, transform);
    // ValidScriptShader turns 0, an unknown number or a shader without a program into null, which
    // leaves the choice of shader to the renderer.
    sprite.picture->Draw(transform, color, ValidScriptShader(sprite.shaderSet), alpha, 1);
    return 0;
}

int GraphicsDrawSpriteWithNineRect(lua_State* L) {
    TLuaSprite& sprite = CheckSprite(L, 1);
    TRect dest, borders;
    // The table test comes before the read, and both failures raise the same bare text. Colour and
    // alpha follow in the opposite order to drawSprite.
    if (!lua_istable(L, 2) || !ReadLuaRectTable(L, dest, 2)) return RaiseLuaMessage(L, "destRect invalid");
    if (!lua_istable(L, 3) || !ReadLuaRectTable(L, borders, 3)) return RaiseLuaMessage(L, "ninerect invalid");
    const int32_t color = TruncateToInt32(luaL_optnumber(L, 4, kSpriteWhite));
    const auto alpha = static_cast<float>(luaL_optnumber(L, 5, 1));
    DrawNinePart(*sprite.picture, borders, dest, color, alpha);
    return 0;
}

// Reads the first four arguments, all required, for boxes, gradients and lines alike.
TRect RectArgs(lua_State* L) {
    return TRect(TruncateToInt32(luaL_checknumber(L, 1)), TruncateToInt32(luaL_checknumber(L, 2)),
                 TruncateToInt32(luaL_checknumber(L, 3)), TruncateToInt32(luaL_checknumber(L, 4)));
}

// Goes through int32_t first, so a negative number keeps its bit pattern: -1 becomes 4294967295.
uint32_t ColorArg(lua_State* L, int index) { return static_cast<uint32_t>(TruncateToInt32(luaL_checknumber(L, index))); }
float AlphaArg(lua_State* L, int index) { return static_cast<float>(luaL_optnumber(L, index, 1)); }

int GraphicsDrawBox(lua_State* L) {
    const TRect rect = RectArgs(L);
    const uint32_t color = ColorArg(L, 5);
    const float alpha = AlphaArg(L, 6);
    // The arguments have been checked by now, so a wrong call raises its error even when there is
    // no renderer.
    if (TRenderer* renderer = GetRenderer()) renderer->FillRect(rect, color, alpha);
    return 0;
}

int GraphicsDrawGradient(lua_State* L) {
    const TRect rect = RectArgs(L);
    // Both colours come before both alphas: 5 and 6 are top and bottom colour, 7 and 8 the
    // optional alphas.
    const uint32_t top = ColorArg(L, 5);
    const uint32_t bottom = ColorArg(L, 6);
    const float topAlpha = AlphaArg(L, 7);
    const float bottomAlpha = AlphaArg(L, 8);
    if (TRenderer* renderer = GetRenderer()) renderer->FillRectVertexColor(rect, top, bottom, topAlpha, bottomAlpha);
    return 0;
}

int GraphicsDrawLine(lua_State* L) {
    // Here the rectangle only carries four numbers: width and height hold the end point.
    // drawLine(10, 20, 110, 20, colour) runs from (10, 20) to (110, 20).
    const TRect line = RectArgs(L);
    const uint32_t color = ColorArg(L, 5);
    const float alpha = AlphaArg(L, 6);
    if (TRenderer* renderer = GetRenderer())
        renderer->DrawLine(wxPoint(line.x, line.y), wxPoint(line.width, line.height), color, alpha);
    return 0;
}

} // namespace

const luaL_Reg kGraphicsDrawFunctions[] = {
    {"loadFromFile", GraphicsLoadFromFile},
    {"loadMemoryJPG", GraphicsLoadMemory<TPictureJPG>},
    {"loadMemoryPNG", GraphicsLoadMemory<TPicturePNG>},
    {"loadMemoryWEBP", GraphicsLoadMemory<TPictureWebP>},
    {"drawSprite", GraphicsDrawSprite},
    {"drawSpriteWithNineRect", GraphicsDrawSpriteWithNineRect},
    {"drawBox", GraphicsDrawBox},
    {"drawGradient", GraphicsDrawGradient},
    {"drawLine", GraphicsDrawLine},
    {nullptr, nullptr},
};

// Asks about the program each time, so a shader that gains one later takes effect at the next
// draw. The test for 0 spares the common case the list lookup.
TShader* ValidScriptShader(int32_t number) {
    if (number == 0) return nullptr;
    TShader* shader = ScriptShader(number);
    return shader && shader->IsValid() ? shader : nullptr;
}

void RegisterGraphicsSpriteType(lua_State* L) {
    luaL_newmetatable(L, kGraphicsSpriteMetatable);
    // The registry keeps the metatable alive, so its address stays valid as long as the state
    // does. Registering another state moves the quick comparison to that one.
    spriteMetatable = lua_topointer(L, -1);
    luaL_setfuncs(L, kSpriteMethods, 0);
    lua_pop(L, 1);
}
