// Engine code calling script hooks with typed arguments and expected results.
#include <gtest/gtest.h>

#include "LuaTestSupport.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/tests/LogCapture.h"

namespace {

// Defines Lua functions by script, calls them from C++ through CallLuaHook and its variants, and
// checks the returned flag, the typed results, the log and the Lua stack. A TScriptValue given as
// a result works in both directions: its kind, set before the call, states what the hook must
// return, and its value is what the caller keeps if the hook fails. Results are listed from the
// last returned value to the first, while arguments go in plain order. The global below records
// the context name that the engine reports through a callback in LuaHooks().
std::wstring g_context = L"unset";
// Keeps a copy of the name. The starting text "unset" lets a test tell no call at all from a call
// with an empty name.
void RememberContext(const wchar_t* name) {
    g_context = name;
}

class ScriptHooksTest : public LuaTest {
protected:
    void TearDown() override {
        // LuaHooks() is not part of the fixture, so a callback left in it would still be called in
        // later tests.
        LuaHooks().setScriptErrorContext = nullptr;
        LuaTest::TearDown();
    }
    // Compiles a chunk that returns the function, runs it to get the function onto the stack, and
    // lets luaL_ref pop it into the registry. The returned number is what CallLuaHookReference
    // takes.
    int Reference(const char* function) {
        luaL_loadstring(L, (std::string("return ") + function).c_str());
        lua_call(L, 0, 1);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

TEST_F(ScriptHooksTest, OneIntResult) {
    // value is what result holds after the call. 2.5 is accepted as a number but has no integer
    // form and reads as 0, the string '7' converts to 7, and 'x' or no value at all fails and
    // leaves the prepared -5.
    struct Case {
        const char* body;
        bool ok;
        int32_t value;
    } cases[] = {
        {"return 3", true, 3},     {"return 2.5", true, 0}, {"return '7'", true, 7},
        {"return 'x'", false, -5}, {"", false, -5},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string("function hook() ") + c.body + " end"), "");
        TScriptValue result;
        // SetInt fixes the wanted kind and the fallback value in one step.
        result.SetInt(-5);
        TScriptValue* results[] = {&result};
        // A new capture in each round keeps the message of an earlier case from satisfying a later
        // one.
        LogCapture log;
        EXPECT_EQ(CallLuaHook("hook", {}, results), c.ok) << c.body;
        EXPECT_EQ(result.GetInt(), c.value) << c.body;
        if (!c.ok)
            EXPECT_NE(log.Text().find("Function 'hook' must return a number value"), std::string::npos)
                << c.body;
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(ScriptHooksTest, ResultsArriveLastValueFirst) {
    ASSERT_EQ(Run("function hook() return 1, 2 end"), "");
    TScriptValue a, b;
    // Without a kind set beforehand the call would not know that an integer is wanted.
    a.Reset(kScriptInt);
    b.Reset(kScriptInt);
    TScriptValue* results[] = {&a, &b};
    EXPECT_TRUE(CallLuaHook("hook", {}, results));
    // The first slot gets the value returned last, so a caller has to list its results in reverse.
    EXPECT_EQ(a.GetInt(), 2);
    EXPECT_EQ(b.GetInt(), 1);
}

TEST_F(ScriptHooksTest, AWrongResultAmongSeveralNamesItsPosition) {
    ASSERT_EQ(Run("function hook() return 1, 2, 'x' end"), "");
    TScriptValue values[3];
    for (TScriptValue& value : values)
        value.Reset(kScriptFloat);
    TScriptValue* results[] = {&values[0], &values[1], &values[2]};
    LogCapture log;
    EXPECT_FALSE(CallLuaHook("hook", {}, results));
    // The position counts along results and not along the return statement, so 1 means the last
    // value, 'x'.
    EXPECT_NE(log.Text().find("Function 'hook' must return a number value as 1. return value"),
              std::string::npos);
    // One bad value does not stop the others from being read: the middle slot still gets 2.
    EXPECT_EQ(values[1].GetDouble(), 2.0);
}

// A point, rectangle or object result of the wrong type fails the call like
// any other, so the caller does not take the prepared value for the hook's.
TEST_F(ScriptHooksTest, WrongShapedResultsFailTheCall) {
    // The bodies come close to the wanted shape: {x=1} lacks only y, {x=1, y=2} would do for a
    // point but not for a rectangle, and nil is not taken as false.
    struct Case {
        int32_t kind;
        const char* body;
        const char* message;
    } cases[] = {
        {kScriptPoint, "return 5", "Function 'hook' must return a table (with x,y values)"},
        {kScriptPoint, "return {x=1}", "Function 'hook' must return a table (with x,y values)"},
        {kScriptRect, "return {x=1, y=2}",
         "Function 'hook' must return a table (with x,y,width,height values)"},
        {kScriptObject, "return {}", "Function 'hook' must return a tessarline object"},
        {kScriptBool, "return nil", "Function 'hook' must return a boolean value"},
        {kScriptString, "return {}", "Function 'hook' must return a string value"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string("function hook() ") + c.body + " end"), "");
        TScriptValue result;
        result.SetPoint(wxPoint(4, 4));
        result.Reset(c.kind);
        // Reset has put the point back to (0, 0), so it is prepared again. Finding (4, 4) after
        // the call shows that not even the x of {x=1} was taken over.
        if (c.kind == kScriptPoint) result.SetPoint(wxPoint(4, 4));
        TScriptValue* results[] = {&result};
        LogCapture log;
        EXPECT_FALSE(CallLuaHook("hook", {}, results)) << c.body;
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.body << ": " << log.Text();
        if (c.kind == kScriptPoint) EXPECT_EQ(result.GetPoint(), wxPoint(4, 4));
    }
}

TEST_F(ScriptHooksTest, ShapedAndTextResults) {
    ASSERT_EQ(Run("function hook() return {x=1.9, y=-2}, {x=1, y=2, width=3, height=4}, game, 'tespath:a/b', "
                  "9 end"),
              "");
    // The names run against the order of the hook's return list: number takes the final 9 and
    // point the first table.
    TScriptValue number, path, object, rect, point;
    number.Reset(kScriptString);
    path.Reset(kScriptPath);
    object.Reset(kScriptObject);
    rect.Reset(kScriptRect);
    point.Reset(kScriptPoint);
    TScriptValue* results[] = {&number, &path, &object, &rect, &point};
    ASSERT_TRUE(CallLuaHook("hook", {}, results));
    // A number is accepted where a string is wanted and arrives as its text.
    EXPECT_EQ(number.GetString(), wxString(L"9"));
    // The tespath: prefix is dropped on the way in.
    EXPECT_EQ(path.GetPath(), wxString(L"a/b"));
    EXPECT_EQ(object.GetObject().Get(), root.GetGameObject().Get());
    EXPECT_EQ(rect.GetRect(), TRect(1, 2, 3, 4));
    // 1.9 is cut to 1, since point coordinates are integers.
    EXPECT_EQ(point.GetPoint(), wxPoint(1, -2));
}

TEST_F(ScriptHooksTest, ArgumentsArriveInTheirLuaForms) {
    // The hook keeps its arguments in a global, so that they can be examined in Lua after the call
    // has ended.
    ASSERT_EQ(Run("function hook(...) seen = {...} return true end"), "");
    TScriptValue flag, number, fraction, point, text, list, names;
    flag.SetBool(true);
    number.SetInt(-3);
    fraction.SetFloat(0.1);
    point.SetPoint(wxPoint(5, 6));
    text.SetString(L"t\u00e9");
    list.SetIntList({1, 2});
    names.AppendString(L"a");
    // Unlike results, arguments are listed first to last: arguments[0] becomes seen[1].
    const TScriptValue* arguments[] = {&flag, &number, &fraction, &point, &text, &list, &names};
    TScriptValue done;
    done.Reset(kScriptBool);
    TScriptValue* results[] = {&done};
    ASSERT_TRUE(CallLuaHook("hook", arguments, results));
    EXPECT_TRUE(done.GetBool());
    EXPECT_TRUE(True("seen[1] == true and seen[2] == -3 and math.type(seen[2]) == 'integer'"));
    // The float goes through single precision.
    EXPECT_TRUE(True("seen[3] ~= 0.1 and math.abs(seen[3] - 0.1) < 1e-7"));
    EXPECT_TRUE(True("seen[4].x == 5 and seen[4].y == 6 and seen[5] == 't\\u{e9}'"));
    EXPECT_TRUE(True("seen[6][2] == 2 and seen[7][1] == 'a'"));
}

TEST_F(ScriptHooksTest, AnArgumentWithoutLuaFormCallsNothing) {
    ASSERT_EQ(Run("called = false function hook() called = true end"), "");
    // A list of points has no form that can be pushed to Lua, so the call must be given up before
    // the hook runs.
    TScriptValue points;
    points.AppendPoint(wxPoint(1, 1));
    const TScriptValue* arguments[] = {&points};
    // With a value of the caller below, a height of 1 afterwards shows both that nothing was left
    // behind and that nothing too much was popped.
    lua_pushinteger(L, 9);
    EXPECT_FALSE(CallLuaHook("hook", arguments, {}));
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(Eval("called"), "false");
}

TEST_F(ScriptHooksTest, AFailingHookKeepsThePreparedResults) {
    LuaHooks().setScriptErrorContext = RememberContext;
    ASSERT_EQ(Run("function hook() error('broken') end"), "");
    TScriptValue result;
    result.SetInt(11);
    TScriptValue* results[] = {&result};
    // Set again right before the call, so that a name left by earlier script runs cannot be
    // mistaken for one from this call.
    g_context = L"unset";
    LogCapture log;
    EXPECT_FALSE(CallLuaHook("hook", {}, results));
    EXPECT_EQ(result.GetInt(), 11);
    std::string text = log.Text();
    // If the handler logged nothing, this is npos, the largest size_t, and the order check below
    // fails as well.
    size_t handler = text.find("broken");
    size_t failure = text.find("Failed to execute hook function 'hook': ");
    ASSERT_NE(failure, std::string::npos) << text;
    EXPECT_LT(handler, failure); // debugerror speaks first
    // A failed call does not report a context; the successful one further down reports an empty
    // name.
    EXPECT_EQ(g_context, L"unset");
    ASSERT_EQ(Run("function hook() return 1 end"), "");
    EXPECT_TRUE(CallLuaHook("hook", {}, results));
    EXPECT_EQ(g_context, L"");
}

// Hooks and the handler are found by name on every call: a script that
// assigns either again, even from inside the hook, or serves it from the
// globals' metatable, is heard on the next call.
TEST_F(ScriptHooksTest, AHookOrHandlerAssignedAgainIsCalledNextTime) {
    // The cases build on one another in the same state, so their order matters. The third hook
    // replaces itself while it runs and returns 3, and the empty script after it finds the
    // replacement, which returns 4. The fifth has to clear hook first, because __index is
    // consulted only for absent keys.
    struct Case {
        const char* script;
        int32_t value;
    } cases[] = {
        {"function hook() return 1 end", 1},
        {"hook = function() return 2 end", 2},
        {"function hook() hook = function() return 4 end return 3 end", 3},
        {"", 4},
        {"hook = nil setmetatable(_G, {__index = function(_, k) if k == 'hook' then return function() return "
         "5 end end end})",
         5},
        {"setmetatable(_G, nil) rawset(_G, 'hook', function() return 6 end)", 6},
    };
    TScriptValue result;
    TScriptValue* results[] = {&result};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.script), "") << c.script;
        // Back to 0 in each round, so the value of the case before cannot pass for this one's.
        result.Reset(kScriptInt);
        EXPECT_TRUE(CallLuaHook("hook", {}, results)) << c.script;
        EXPECT_EQ(result.GetInt(), c.value) << c.script;
    }
    ASSERT_EQ(Run("function hook() error('broken') end function debugfunc(e) handled = e return e end"), "");
    EXPECT_FALSE(CallLuaHook("hook", {}, results));
    EXPECT_NE(Eval("handled").find("broken"), std::string::npos);
    // With no handler at all the failure must still be logged, and handled must stay nil.
    ASSERT_EQ(Run("handled = nil debugfunc = nil"), "");
    LogCapture log;
    EXPECT_FALSE(CallLuaHook("hook", {}, results));
    EXPECT_EQ(Eval("handled"), "nil");
    EXPECT_NE(log.Text().find("Failed to execute hook function 'hook': "), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

// A call drops what it pushed by count, not by remembering the height: what
// the caller had on the stack stays, whether the handler is a function,
// missing or something else, and whether the hook returns or fails.
TEST_F(ScriptHooksTest, ACallLeavesTheCallersValuesInPlace) {
    // Each handler meets each hook, nine pairs in all. The table is a handler that exists but is
    // not a function.
    const char* handlers[] = {"function debugfunc(e) return e end", "debugfunc = nil", "debugfunc = {}"};
    const char* hooks[] = {"function hook() return 1, 2 end", "function hook() error('broken') end",
                           "hook = nil"};
    TScriptValue a, b;
    TScriptValue* results[] = {&a, &b};
    for (const char* handler : handlers) {
        for (const char* hook : hooks) {
            ASSERT_EQ(Run(std::string(handler) + " " + hook), "");
            // Two markers lie below the call; their values are checked too, since a wrong pop
            // followed by a push could leave the height right.
            lua_pushinteger(L, 7);
            lua_pushstring(L, "below");
            a.Reset(kScriptInt);
            b.Reset(kScriptInt);
            // The returned flag is not checked, as two of the three hooks are meant to fail; what
            // counts here is the stack.
            CallLuaHook("hook", {}, results);
            EXPECT_EQ(lua_gettop(L), 2) << handler << " / " << hook;
            EXPECT_EQ(lua_tointeger(L, 1), 7) << handler << " / " << hook;
            EXPECT_STREQ(lua_tostring(L, 2), "below") << handler << " / " << hook;
            // Clears the markers, so that they stand at indices 1 and 2 again in the next round.
            lua_settop(L, 0);
        }
    }
}

TEST_F(ScriptHooksTest, HookByReferenceNamesNoFunction) {
    int good = Reference("function() return 4 end");
    int bad = Reference("function() error('x') end");
    int wrong = Reference("function() return {} end");
    TScriptValue result;
    result.Reset(kScriptInt);
    TScriptValue* results[] = {&result};
    EXPECT_TRUE(CallLuaHookReference(good, {}, results));
    EXPECT_EQ(result.GetInt(), 4);
    LogCapture log;
    EXPECT_FALSE(CallLuaHookReference(bad, {}, results));
    EXPECT_FALSE(CallLuaHookReference(wrong, {}, results));
    // A reference carries no name, so both messages are worded without one, unlike "Function
    // 'hook' must return".
    EXPECT_NE(log.Text().find("Failed to execute ref hook function: "), std::string::npos);
    EXPECT_NE(log.Text().find("Function must return a number value"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHooksTest, HookWithObject) {
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    ASSERT_EQ(Run("function started(o) got = o end"), "");
    EXPECT_TRUE(CallLuaHookWithObject("started", hall));
    // hall is made a global only after the call, so the hook can have got the object only as its
    // argument.
    SetGlobal("hall", hall);
    EXPECT_TRUE(True("got == hall"));
    LogCapture log;
    // A function that does not exist fails and is logged like one that raises an error.
    EXPECT_FALSE(CallLuaHookWithObject("missing", hall));
    EXPECT_NE(log.Text().find("Failed to execute hook function 'missing': "), std::string::npos);
}

} // namespace
