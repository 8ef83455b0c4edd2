// The Lua graphics library against its plainest equivalents, in one state:
// - 1,000,000 calls of graphics.isUpsideDown() read through the library's
//   __index against the same C function kept in a plain Lua table (goal: at
//   most 2 times slower);
// - 2,000 sprites drawn by a Lua draw hook (graphics.drawSprite in a loop)
//   against the same picture drawn 2,000 times from C++, both through a
//   picture host that only records the draws (a frame's worth at a time),
//   20 frames of it per timed run (goal: at most 3 times slower).

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "PictureTestHost.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "render/math/Matrix3.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePNG.h"

namespace {

constexpr int kCalls = 1000000;
constexpr int kSprites = 2000;
// Frames per timed run: one frame's draws take too little time to compare.
constexpr int kFrames = 20;
// A round takes a few milliseconds: more of them steady the median on a busy
// machine.
constexpr int kSpriteRounds = 21;
// A 30 x 30 PNG of one colour.
const char kPicture[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x1e\x00\x00\x00\x1e\x08\x06\x00\x00\x00\x3b\x30\xae\xa2\x00\x00\x00\x2a\x49\x44\x41\x54\x78\xda\xed\xcd\x21\x01\x00\x00\x08\x03\xb0\x47\x79\xff\x92\x10\x03\xc4\xc4\xf4\x32\xed\x5c\x88\x58\x2c\x16\x8b\xc5\x62\xb1\x58\x2c\x16\x8b\xff\xc6\x0b\x69\xf0\xe2\x62\x34\xa6\xb6\x3a\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

const char* const kCallLoop = R"(
local source, calls = ...
local n = 0
for i = 1, calls do
    if source.isUpsideDown() == false then n = n + 1 end
end
return n
)";

bool Calls(lua_State* L, int loop, const char* source) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
    lua_getglobal(L, source);
    lua_pushinteger(L, kCalls);
    lua_call(L, 2, 1);
    const bool counted = lua_tointeger(L, -1) == kCalls;
    lua_pop(L, 1);
    return counted;
}

void BM_LuaGraphicsLibrary(benchmark::State& state) {
    SetLogLevel(0);
    TTessarlineGame root;
    SetupLuaEnvironment(&root, L"", L"");
    lua_State* L = EngineLuaState();
    luaL_dostring(L, "plain = {isUpsideDown = graphics.isUpsideDown}");
    luaL_loadstring(L, kCallLoop);
    const int loop = luaL_ref(L, LUA_REGISTRYINDEX);

    PictureTestHost pictures;
    pictures.Install();
    lua_pushlstring(L, kPicture, sizeof kPicture - 1);
    lua_setglobal(L, "png");
    luaL_dostring(L, "sprite = graphics.loadMemoryPNG(png) sprite.rotation = 0.5 "
                     "function drawAll() for i = 1, 2000 do graphics.drawSprite(sprite) end end");
    TPictureIO picture;
    picture.SetPixelData(pictures.MainPixelPool());
    picture.LoadFromMemory(new TPicturePNG(), reinterpret_cast<const uint8_t*>(kPicture), sizeof kPicture - 1);
    // Each frame's draws are counted and dropped, as a renderer hands a
    // frame's batch on: the record stays one frame long on both sides.
    size_t recorded = 0;
    auto endFrame = [&] {
        recorded += pictures.scaledDraws.size();
        pictures.scaledDraws.clear();
    };
    auto drawn = [&] { return recorded == size_t(kSprites) * kFrames; };
    auto forget = [&] {
        recorded = 0;
        pictures.scaledDraws.clear();
    };

    for (auto _ : state) {
        ComparePaired(state, "graphics.isUpsideDown __index / plain table",
                      {"graphics", [&] { return Calls(L, loop, "graphics"); }},
                      {"plain", [&] { return Calls(L, loop, "plain"); }});
        ComparePaired(state, "2000 sprites Lua draw hook / C++",
                      {"Lua",
                       [&] {
                           bool ran = true;
                           for (int frame = 0; frame < kFrames; ++frame) {
                               ran = LoadLuaScript("drawAll()", "drawAll()") && ran;
                               endFrame();
                           }
                           return ran;
                       },
                       forget, drawn},
                      {"C++",
                       [&] {
                           // The same transform per sprite as the Lua side builds.
                           for (int frame = 0; frame < kFrames; ++frame) {
                               for (int i = 0; i < kSprites; ++i) {
                                   float transform[9], step[9];
                                   Matrix3Translation(transform, 0, 0);
                                   Matrix3Rotation(step, 0.5f);
                                   Matrix3MultiplyInPlace(transform, step);
                                   Matrix3Translation(step, 0, 0);
                                   Matrix3MultiplyInPlace(transform, step);
                                   picture.Draw(transform, 16777215, nullptr, 1, 1);
                               }
                               endFrame();
                           }
                           return true;
                       },
                       forget, drawn},
                      kSpriteRounds);
    }
    SetPictureHost(nullptr);
    CloseLuaState();
    SetLogLevel(3);
}

BENCHMARK(BM_LuaGraphicsLibrary)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
