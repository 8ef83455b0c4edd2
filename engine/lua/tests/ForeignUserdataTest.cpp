// Values that a script dressed up with an engine metatable
// (debug.setmetatable): every function behind the engine's metatables
// raises a Lua error for them instead of reading them as its own kind.
#include "LuaTestSupport.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "lua/LuaFileAccess.h"
#include "lua/ObjectMethods.h"
#include "lua/ObjectUserdata.h"
#include "lua/TableUserdata.h"

namespace {

constexpr char kEnginePrefix[] = "Tessarline.";
constexpr unsigned char kFill = 0x5A;
constexpr size_t kForeignSize = 2 * sizeof(void*);

// Functions that read no receiver: the constructors, the traceback, and the
// particle __index, which also serves the particleSystem table.
const std::set<std::string> kNoReceiver = {"new", "__call", "debug", "Tessarline.TParticles.__index"};
// Types whose functions read no receiver: the graphics table's are a
// library's, and the table keeps nothing.
const std::set<std::string> kNoReceiverTypes = {"Tessarline.TGraphics"};

class ForeignUserdataTest : public LuaTest {
protected:
    // The engine's file handles, which a game gets in network mode.
    void SetUp() override {
        LuaTest::SetUp();
        InstallLuaFileAccess(L);
    }

    // The names of the engine's metatables in the registry.
    std::vector<std::string> EngineMetatables() {
        std::vector<std::string> names;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) &&
                std::strncmp(lua_tostring(L, -2), kEnginePrefix, sizeof kEnginePrefix - 1) == 0)
                names.push_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
        return names;
    }

    // Pushes a table { {name, function}, ... } of what a metatable offers:
    // its own functions, those of an __index table and, for objects, the
    // methods that its __index function hands out.
    void PushFunctions(const std::string& metatable) {
        lua_newtable(L);
        int list = lua_gettop(L);
        // The function on top becomes the entry {name, function}.
        auto add = [&](const char* name) {
            lua_createtable(L, 2, 0);
            lua_pushstring(L, name);
            lua_rawseti(L, -2, 1);
            lua_insert(L, -2);
            lua_rawseti(L, -2, 2);
            lua_rawseti(L, list, static_cast<lua_Integer>(lua_rawlen(L, list)) + 1);
        };
        auto addFunctionsOf = [&](int table) {
            lua_pushnil(L);
            while (lua_next(L, table) != 0) {
                if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1)) {
                    lua_pushvalue(L, -1);
                    add(lua_tostring(L, -3));
                }
                lua_pop(L, 1);
            }
        };
        luaL_getmetatable(L, metatable.c_str());
        int meta = lua_gettop(L);
        addFunctionsOf(meta);
        if (lua_getfield(L, meta, "__index") == LUA_TTABLE) addFunctionsOf(lua_gettop(L));
        lua_pop(L, 2);
        if (metatable != kObjectMetatable) return;
        for (int i = 0; i < kObjectMethodCount; ++i) {
            lua_pushcfunction(L, LuaObjectMethods[i].func);
            add(LuaObjectMethods[i].name);
        }
    }

    // Calls the function with the foreign value and two plain arguments;
    // the empty text when the call returned, else its error message.
    std::string CallWith(int function, int foreign) {
        lua_pushvalue(L, function);
        lua_pushvalue(L, foreign);
        lua_pushliteral(L, "x");
        lua_pushinteger(L, 1);
        std::string error;
        if (lua_pcall(L, 3, 0, 0) != LUA_OK) {
            error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
            lua_pop(L, 1);
        }
        return error;
    }
};

// What a script can dress up: a userdata of another library (its block
// holds a pointer of its own), one too small for any engine block, an engine
// userdata of another kind, and values whose metatable is shared by their
// whole type (put back when the probes end). Each pusher leaves the value on
// the stack.
struct ForeignKind {
    const char* what;
    void (*push)(lua_State* state, const std::string& metatable);
    bool filled; // a block of kFill bytes that no probe may change
};

void PushLibraryUserdata(lua_State* L, const std::string&) {
    std::memset(lua_newuserdatauv(L, kForeignSize, 1), kFill, kForeignSize);
}
void PushTinyUserdata(lua_State* L, const std::string&) {
    std::memset(lua_newuserdatauv(L, 1, 0), kFill, 1);
}
void PushOtherEngineUserdata(lua_State* L, const std::string& metatable) {
    luaL_dostring(L, metatable == "Tessarline.TSprite" ? "return getmetatable(emptyObject)()"
                                                       : "return createSprite('a.png')");
}
void PushNumber(lua_State* L, const std::string&) {
    lua_pushinteger(L, 7);
}
// Both have a length longer than any engine block, but no block.
void PushLongString(lua_State* L, const std::string&) {
    lua_pushstring(L, std::string(256, 'x').c_str());
}
void PushLongTable(lua_State* L, const std::string&) {
    lua_createtable(L, 256, 0);
    for (lua_Integer i = 1; i <= 256; ++i) {
        lua_pushinteger(L, i);
        lua_rawseti(L, -2, i);
    }
}
int g_lightTarget = 0;
void PushLightUserdata(lua_State* L, const std::string&) {
    lua_pushlightuserdata(L, &g_lightTarget);
}

const ForeignKind kForeignKinds[] = {
    {"another library's userdata", PushLibraryUserdata, true},
    {"a one-byte userdata", PushTinyUserdata, true},
    {"an engine userdata of another kind", PushOtherEngineUserdata, false},
    {"a number", PushNumber, false},
    {"a light userdata", PushLightUserdata, false},
    {"a long string", PushLongString, false},
    {"a long table", PushLongTable, false},
};

bool BlockUntouched(lua_State* L, int index) {
    const auto* bytes = static_cast<const unsigned char*>(lua_touserdata(L, index));
    size_t size = lua_rawlen(L, index);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != kFill) return false;
    return true;
}

TEST_F(ForeignUserdataTest, EveryEngineFunctionRefusesForeignValues) {
    std::vector<std::string> metatables = EngineMetatables();
    for (const char* expected : {"Tessarline.TTessarlineObject", "Tessarline.TTessarlineTable",
                                 "Tessarline.TSprite", "Tessarline.TParticles", "Tessarline.TFileHandle"})
        EXPECT_NE(std::find(metatables.begin(), metatables.end(), expected), metatables.end()) << expected;
    for (const std::string& metatable : metatables) {
        PushFunctions(metatable);
        int functions = lua_gettop(L);
        ASSERT_GT(lua_rawlen(L, functions), 0u) << metatable;
        for (const ForeignKind& kind : kForeignKinds) {
            // Object lists are Lua tables: a table is that metatable's own kind.
            if (kind.push == PushLongTable && metatable == kTableMetatable) continue;
            kind.push(L, metatable);
            int foreign = lua_gettop(L);
            bool hadMetatable = lua_getmetatable(L, foreign) != 0;
            if (!hadMetatable) lua_pushnil(L);
            int original = lua_gettop(L);
            luaL_getmetatable(L, metatable.c_str());
            lua_setmetatable(L, foreign);
            for (lua_Integer i = 1; i <= static_cast<lua_Integer>(lua_rawlen(L, functions)); ++i) {
                lua_rawgeti(L, functions, i);
                lua_rawgeti(L, -1, 1);
                std::string name = lua_tostring(L, -1);
                lua_rawgeti(L, -2, 2);
                std::string error = CallWith(lua_gettop(L), foreign);
                lua_pop(L, 3);
                SCOPED_TRACE(metatable + " " + name + " with " + kind.what);
                bool readsReceiver = kNoReceiver.count(name) == 0 && kNoReceiver.count(metatable + "." + name) == 0 &&
                                     kNoReceiverTypes.count(metatable) == 0;
                if (readsReceiver) EXPECT_NE(error.find("expected"), std::string::npos) << error;
                if (kind.filled) EXPECT_TRUE(BlockUntouched(L, foreign));
            }
            // Put the value back as it was, so that no engine __gc meets it.
            lua_pushvalue(L, original);
            lua_setmetatable(L, foreign);
            lua_settop(L, functions);
        }
        lua_settop(L, functions - 1);
    }
}

// The probes of the report: the C library's stderr handle given the object
// or the table metatable.
TEST_F(ForeignUserdataTest, StandardErrorHandleDressedAsAnEngineValue) {
    const struct {
        const char* metatable;
        const char* probe;
    } cases[] = {
        {"Tessarline.TTessarlineObject", "local v = io.stderr.x"},
        {"Tessarline.TTessarlineObject", "io.stderr.x = 1"},
        {"Tessarline.TTessarlineObject", "io.stderr:getInt(101)"},
        {"Tessarline.TTessarlineObject", "local t = tostring(io.stderr)"},
        {"Tessarline.TTessarlineObject", "local same = io.stderr == getmetatable(emptyObject)()"},
        {"Tessarline.TTessarlineTable", "local v = io.stderr.x"},
        {"Tessarline.TTessarlineTable", "local v = io.stderr[1]"},
        {"Tessarline.TTessarlineTable", "local n = #io.stderr"},
        {"Tessarline.TSprite", "io.stderr:getPath()"},
        {"Tessarline.TParticles", "io.stderr.maximum = 5"},
        {"Tessarline.TFileHandle", "io.stderr:read('l')"},
    };
    for (const auto& c : cases) {
        std::string dress = std::string("debug.setmetatable(io.stderr, debug.getregistry()['") + c.metatable + "'])";
        ASSERT_EQ(Run(dress), "") << c.metatable;
        std::string error = Run(c.probe);
        EXPECT_NE(error.find(std::string(c.metatable) + " expected, got a foreign userdata"), std::string::npos)
            << c.metatable << ": " << c.probe << ": " << error;
        ASSERT_EQ(Run("debug.setmetatable(io.stderr, debug.getregistry()['FILE*'])"), "");
    }
    EXPECT_EQ(Run("io.stderr:write('')"), "") << "the handle works again";
}

// A number shares its metatable with every number: given the object
// metatable, each number reads as foreign, never as an object.
TEST_F(ForeignUserdataTest, NumbersGivenTheObjectMetatable) {
    ASSERT_EQ(Run("debug.setmetatable(0, debug.getregistry()['Tessarline.TTessarlineObject'])"), "");
    std::string error = Run("local v = (5).x");
    Run("debug.setmetatable(0, nil)");
    EXPECT_NE(error.find("Tessarline.TTessarlineObject expected, got a foreign number"), std::string::npos)
        << error;
}

} // namespace
