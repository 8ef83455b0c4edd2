// Script commands called with whatever values a script may pass: the input
// builds Lua values (nil, booleans, numbers, strings, object userdata, a
// foreign userdata, nested tables with the keys the readers look for) without
// running any Lua code, and calls getObject, getTime and a command whose
// syntax declares every argument type and a few flags; then it makes a
// particle system from such a table. Lua errors are expected; crashes, leaks
// and undefined behaviour are not. Then a text of any characters is quoted
// as a Lua string literal, which must read back as exactly that text; last,
// a command text goes through the plain call reader.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "lua/CommandArgType.h"
#include "lua/CommandSystem.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/PlainCommandCall.h"
#include "lua/TCommand.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"

namespace {

const char* const kKeys[] = {"x",       "y",           "width",       "height",      "path",      "text",
                             "sound",   "flags",       "language",    "position",    "pause",     "mode",
                             "m",       "q",           "reset",       "r",           "emitter",   "images",
                             "warmup",  "emitterType", "imageCenter", "image",       "imageType", "center",
                             "maximum", "loops",       "velocity",    "transferMode"};
const char* const kTexts[] = {
    "",      "(0,1)", "(-1,-1)", "(-1,5)", "Scenes[Hall]",   "Game",   "tespath:a/b.png", "point", "image",
    "alpha", "add",   "rnd",     "x",      "Scenes[Hall].x", "(2,-2)", "a.png",           "line",  "basic"};

constexpr int kMaxDepth = 3;
constexpr int kMaxEntries = 6;

class CmdProbe : public TCommand {
public:
    bool Run() override { return Execute(); }
    bool Execute() override { return true; }
};

int ProbeEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdProbe>(), "probe");
}

void RegisterProbe(lua_State* L) {
    auto syntax = std::make_unique<TCommandSyntax>();
    syntax->AddArgument(kArgVariant, true);
    for (int32_t type = kScriptBool; type <= kArgRawTable; ++type)
        syntax->AddArgument(type, false);
    syntax->AddFlag(L"m", L"mode", kScriptInt, false);
    syntax->AddFlag(L"q", L"quiet", kScriptBool, false);
    syntax->AddFlag(L"p", L"path", kScriptPath, false);
    lua_pushcfunction(L, ProbeEntry);
    lua_setglobal(L, "probe");
    RegisterCommandSyntax(L"probe", std::move(syntax));
}

void PushValue(lua_State* L, FuzzedDataProvider& input, int depth);

void PushTable(lua_State* L, FuzzedDataProvider& input, int depth) {
    lua_newtable(L);
    const int entries = input.ConsumeIntegralInRange(0, kMaxEntries);
    for (int i = 0; i < entries; ++i) {
        if (input.ConsumeBool())
            lua_pushinteger(L, input.ConsumeIntegralInRange(1, 4));
        else
            lua_pushstring(L, input.PickValueInArray(kKeys));
        PushValue(L, input, depth + 1);
        lua_rawset(L, -3);
    }
}

void PushValue(lua_State* L, FuzzedDataProvider& input, int depth) {
    switch (input.ConsumeIntegralInRange(0, 10)) {
    case 0:
        lua_pushnil(L);
        return;
    case 1:
        lua_pushboolean(L, input.ConsumeBool());
        return;
    case 2:
        lua_pushinteger(L, input.ConsumeIntegral<int64_t>());
        return;
    case 3:
        lua_pushnumber(L, input.ConsumeFloatingPoint<double>());
        return;
    case 4:
        lua_pushstring(L, input.PickValueInArray(kTexts));
        return;
    case 5:
        lua_pushstring(L, input.ConsumeRandomLengthString(24).c_str());
        return;
    case 6:
        lua_getglobal(L, input.ConsumeBool() ? "game" : "emptyObject");
        return;
    case 7:
        lua_getglobal(L, "io");
        lua_getfield(L, -1, "stdout");
        lua_remove(L, -2);
        return;
    default:
        if (depth < kMaxDepth)
            PushTable(L, input, depth);
        else
            lua_pushnil(L);
        return;
    }
}

void CallCommand(lua_State* L, FuzzedDataProvider& input) {
    static const char* const commands[] = {"getObject", "getTime", "probe"};
    lua_getglobal(L, input.PickValueInArray(commands));
    const int arguments = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < arguments; ++i)
        PushValue(L, input, 0);
    lua_pcall(L, arguments, LUA_MULTRET, 0);
}

void MakeParticleSystem(lua_State* L, FuzzedDataProvider& input) {
    lua_getglobal(L, "particleSystem");
    lua_getfield(L, -1, "new");
    lua_insert(L, -2);
    PushValue(L, input, 0);
    lua_pcall(L, 2, 1, 0);
}

// A text of any code points (NUL and control characters included; lone
// surrogates have no UTF-8 form, so none are made), mostly ASCII.
wxString ConsumeText(FuzzedDataProvider& input) {
    std::string bytes;
    const int length = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < length && input.remaining_bytes() > 0; ++i) {
        uint32_t c = 0;
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            c = input.ConsumeIntegralInRange<uint32_t>(0x80, 0xD7FF);
            break;
        case 1:
            c = input.ConsumeIntegralInRange<uint32_t>(0xE000, 0x10FFFF);
            break;
        default:
            c = input.ConsumeIntegralInRange<uint32_t>(0, 0x7F);
            break;
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return wxString::FromUtf8(bytes.data(), bytes.size());
}

// The quoted text must load as one string literal equal to the text.
void CheckQuoting(lua_State* L, const wxString& text) {
    const std::string chunk = "return " + QuoteLuaString(text).ToUtf8();
    if (luaL_loadbufferx(L, chunk.data(), chunk.size(), "quoted", "t") != LUA_OK) std::abort();
    lua_call(L, 0, LUA_MULTRET);
    size_t length = 0;
    const char* read = lua_gettop(L) == 1 ? lua_tolstring(L, 1, &length) : nullptr;
    if (!read || wxString::FromUtf8(read, length) != text) std::abort();
}

// A command text of any bytes, most of them of a call's shape: the plain
// call reader runs what it takes (only commands) and leaves the stack as it
// was; what it refuses is not run here.
void RunPlainText(lua_State* L, FuzzedDataProvider& input) {
    static const char* const kPieces[] = {"probe", "getObject", "(", ")", ",", " ", "'", "\"", "-", ".", "1",
                                          "0", "9223372036854775808", "true", "nil", "Known", "end", "\\", "e"};
    std::string text;
    const int pieces = input.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < pieces && input.remaining_bytes() > 0; ++i)
        text += input.ConsumeBool() ? std::string(input.PickValueInArray(kPieces)) : input.ConsumeRandomLengthString(4);
    const int top = lua_gettop(L);
    RunPlainCommandCall(L, text);
    if (lua_gettop(L) > top + 1) std::abort();
    lua_settop(L, 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    TTesObjRef hall = FuzzRoot().CreateObject(eScenes, TTesObjRef(), -1, false);
    hall.SetName(TUtf8String::FromCStr("Hall"));
    InitCommandSystem(&FuzzRoot(), L"", L"");
    RegisterProbe(EngineLuaState());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lua_State* L = EngineLuaState();
    FuzzedDataProvider input(data, size);
    const int calls = input.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < calls; ++i) {
        CallCommand(L, input);
        lua_settop(L, 0);
    }
    MakeParticleSystem(L, input);
    lua_settop(L, 0);
    CheckQuoting(L, ConsumeText(input));
    lua_settop(L, 0);
    RunPlainText(L, input);
    return 0;
}
