// The text the debugger gives Lua values, expanded tables included.

#include "debug/LuaDebugging.h"
#include "lua/LuaApi.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh Lua state, so globals and stack slots do not carry over from one test to
// the next. Expressions go through Text, while values that need the C API are pushed on L
// directly.
class LuaValueTextTest : public testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
    }
    void TearDown() override { lua_close(L); }

    // The text of the value an expression gives, expanded or not.
    std::string Text(const std::string& expression, bool expand = true) {
        const int top = lua_gettop(L);
        std::string text;
        // The loader leaves a function on the stack and the call replaces it with one result. When
        // either step fails, the top holds Lua's message instead, so a mistyped case shows that
        // message in the failed comparison.
        if (luaL_loadstring(L, ("return " + expression).c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
            return std::string("error: ") + lua_tostring(L, -1);
        LuaValueText(text, L, -1, expand);
        lua_settop(L, top);
        return text;
    }

    lua_State* L = nullptr;
};

TEST_F(LuaValueTextTest, EachTypeHasItsText) {
    // The number's subtype decides the form, not its value: 3 and 3.0 are equal in Lua, yet one
    // gives "3" and the other "3.000000". Booleans come out as 1 and 0.
    const std::pair<const char*, const char*> cases[] = {
        {"nil", "nil"},
        {"true", "1"},
        {"false", "0"},
        // Integers as integers, floats with six decimals.
        {"3", "3"},
        {"-7", "-7"},
        {"1 << 40", "1099511627776"},
        {"3.0", "3.000000"},
        {"1.5", "1.500000"},
        {"-0.25", "-0.250000"},
        {"'a;b'", "a;b"},
        {"print", "function"},
        {"function() end", "function"},
        {"io.stdout", "userdata"},
        {"coroutine.create(print)", "thread"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Text(expression), text) << expression;
    // No Lua expression here yields a light userdata, so it is pushed through the C API and Text
    // is bypassed.
    lua_pushlightuserdata(L, this);
    std::string light;
    LuaValueText(light, L, -1, true);
    EXPECT_EQ(light, "luserdata");
    lua_pop(L, 1);
}

TEST_F(LuaValueTextTest, TablesShowTheirEntriesWhenExpanded) {
    // A fractional key is cut toward zero, not rounded down: -3.75 gives -3, and 0.5 gives 0,
    // which counts as no key text. 1e20 does not fit a 64-bit integer, so this case fails if keys
    // are simply cast to one.
    const std::pair<const char*, const char*> cases[] = {
        {"{5, x = true}", "{1=5,x=1}"},
        {"{1.5}", "{1=1.500000}"},
        {"{}", "{}"},
        // Keys whose integer part is 0 give no key text.
        {"{[0] = 'zero'}", "{zero}"},
        {"{[0.5] = 'half'}", "{half}"},
        {"{[-3.75] = 1}", "{-3=1}"},
        // Keys beyond 32 bits keep every digit.
        {"{[1 << 40] = 1}", "{1099511627776=1}"},
        {"{[2^40 + 0.5] = 1}", "{1099511627776=1}"},
        {"{[1e20] = 1}", "{100000000000000000000=1}"},
        {"{[true] = 1}", "{<key>=1}"},
        // Nested tables are not expanded.
        {"{inner = {1}}", "{inner={...}}"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Text(expression), text) << expression;
    EXPECT_EQ(Text("{1}", false), "{...}");
}

TEST_F(LuaValueTextTest, ATableStopsRightAfterTheEntryThatPassesOneHundredBytes) {
    // The limit is checked after an entry is written. "{1=" and 60 letters make 63 bytes, so the
    // second entry still goes in whole; ",2=" and 60 more make 126, and 'c' is left out.
    const std::string a(60, 'a'), b(60, 'b');
    EXPECT_EQ(Text("{'" + a + "', '" + b + "', 'c'}"), "{1=" + a + ",2=" + b + "}");
}

TEST_F(LuaValueTextTest, ANumberErrorValueIsReadWithoutChangingIt) {
    // lua_tolstring turns a number on the stack into a string in place. The type is checked after
    // the read because such a change would alter the error value for whoever reads it next.
    lua_pushinteger(L, 42);
    EXPECT_EQ(LuaErrorText(L, -1), "42");
    EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
    lua_newtable(L);
    EXPECT_EQ(LuaErrorText(L, -1), "");
    lua_settop(L, 0);
}

} // namespace
