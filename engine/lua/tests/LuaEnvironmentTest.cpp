// The game's Lua state: what set-up defines, print, the built-in global
// names, the engine constants, LuaSocket's modules and the module paths.
#include "LuaTestSupport.h"

#include "data/schema/ConditionScript.h"
#include "lua/BuiltinGlobals.h"
#include "platform/TUtf8String.h"
#include "platform/tests/LogCapture.h"

namespace {

using LuaEnvironmentTest = LuaTest;

TEST_F(LuaEnvironmentTest, GlobalsAfterSetUp) {
    // std::to_string writes no ".0" here, so VSceneObjects is compared inside Lua, where a float
    // equals an integer of the same value. The plain Eval checks below depend on the subtype
    // instead: "-1" and "4" would read "-1.0" and "4.0" if these globals were floats.
    EXPECT_EQ(Eval("math.type(VSceneObjects)"), "float");
    EXPECT_TRUE(True("VSceneObjects == " + std::to_string(xn::SceneObjects)));
    EXPECT_EQ(Eval("math.type(eGame)"), "integer");
    EXPECT_EQ(Eval("eGame"), "-1");
    EXPECT_EQ(Eval("eScenes"), "4");
    EXPECT_EQ(Eval("DIVIDING_POINT.x .. ',' .. DIVIDING_POINT.y"), "-10000,-10000");
    EXPECT_EQ(Eval("type(debugfunc)"), "function");
    // The two type names are joined without a separator, so one string checks both globals.
    EXPECT_EQ(Eval("type(emptyObject) .. type(game)"), "userdatauserdata");
    EXPECT_TRUE(True("emptyObject:isEmpty() and not game:isEmpty()"));
    EXPECT_EQ(Eval("localAppDir"), "/home/u/app/");
    EXPECT_EQ(Eval("localResourcesDir"), "nil");
    EXPECT_EQ(Eval("type(Characters) .. type(createSprite)"), "tablefunction");
}

// IsBuiltinGlobal answers from a set of names taken when CollectBuiltinGlobals runs, not from the
// live globals table. A name defined after the last collection therefore stays out of the set,
// even though the global exists.
TEST_F(LuaEnvironmentTest, BuiltinGlobalsAreThoseOfSetUpOnly) {
    for (const wchar_t* name : {L"print", L"game", L"eGame", L"VSceneName", L"easeQuadInOut", L"Scenes"})
        EXPECT_TRUE(IsBuiltinGlobal(name)) << wxString(name).ToUtf8();
    ASSERT_EQ(Run("myScriptGlobal = 1"), "");
    // The second collection picks up myScriptGlobal, because it was defined before this call.
    // Names from set-up stay in the set.
    CollectBuiltinGlobals(L); // as a later library registration would: the set only grows
    ASSERT_EQ(Run("laterScriptGlobal = 1"), "");
    EXPECT_FALSE(IsBuiltinGlobal(L"laterScriptGlobal"));
    EXPECT_TRUE(IsBuiltinGlobal(L"myScriptGlobal"));
}

// The nil stands in the middle so that a print which stops at the first nil, or skips it, fails
// the test.
TEST_F(LuaEnvironmentTest, PrintLogsArgumentsJoinedByTabsAtInfoLevel) {
    LogCapture log;
    ASSERT_EQ(Run("print(1, nil, true)"), "");
    EXPECT_NE(log.Text().find("1\tnil\ttrue"), std::string::npos);
}

TEST_F(LuaEnvironmentTest, PrintLogsNothingBelowInfoLevel) {
    SetLogLevel(1);
    LogCapture log;
    ASSERT_EQ(Run("print('quiet')"), "");
    EXPECT_EQ(log.Text(), "");
}

// print looks up the global tostring when it is called, so a script's replacement takes effect. A
// replacement that returns a table raises an error, which Run hands back as text.
TEST_F(LuaEnvironmentTest, PrintRefusesATostringThatGivesNoString) {
    EXPECT_NE(Run("tostring = function() return {} end print(1)")
                  .find("'tostring' must return a string to 'print'"),
              std::string::npos);
}

// These constants are Lua floats, so their text form ends in ".0". Scripts can still compare them
// with integers, as the eAlignCentered check shows: 2.0 == 2 holds.
TEST_F(LuaEnvironmentTest, EngineConstants) {
    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"easeQuadInOut", "23.0"}, {"easeNoneOut", "19.0"},  {"eShiftDown", "10.0"},
                 {"eShiftUp", "9.0"},       {"eKeyModCtrl", "192.0"}, {"eAlignCentered", "2.0"},
                 {"eButtonGive", "2.0"},    {"easeBackIn", "0.0"},    {"easeSineInOut", "32.0"},
                 {"eEvtKeyDown", "1.0"},    {"eEvtKeyUp", "2.0"},     {"eFadeShader", "8.0"}};
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.name), c.value) << c.name;
    EXPECT_TRUE(True("eAlignCentered == 2 and math.type(eAlignCentered) == 'float'"));
    EXPECT_TRUE(True("eKeyModCtrl == eKeyModLCtrl + eKeyModRCtrl"));
    // Set-up must register the constants before it collects the built-in names, or this lookup
    // fails.
    EXPECT_TRUE(IsBuiltinGlobal(L"eAlignCentered"));
}

// The execution types' script constants, each with its value; the request
// values that no constant names stay unnamed.
TEST_F(LuaEnvironmentTest, ExecutionTypeConstants) {
    // The values have gaps: 4, 8 to 11, 29 and 30 have no constant. A constant added to the engine
    // needs a row here too, because the count below must match the table's size.
    const std::pair<const char*, int> constants[] = {
        {"eExecutionTypeRightMouseClick", 0},
        {"eExecutionTypeMouseEntersArea", 1},
        {"eExecutionTypeMouseLeavesArea", 2},
        {"eExecutionTypeFixtureDropped", 3},
        {"eExecutionTypeCalledByOtherAction", 5},
        {"eExecutionTypeActionCommand", 6},
        {"eExecutionTypeLeftMouseClickIm", 7},
        {"eExecutionTypeLeftMouseDblClick", 12},
        {"eExecutionTypeLeftMouseDblClickIm", 13},
        {"eExecutionTypeLeftMouseHold", 14},
        {"eExecutionTypeLeftMouseHoldIm", 15},
        {"eExecutionTypeRightMouseClickIm", 16},
        {"eExecutionTypeActionCommandIm", 17},
        {"eExecutionTypeCommandMouseClickIm", 18},
        {"eExecutionTypeCombinedCommandMouseClickIm", 19},
        {"eExecutionTypeFixtureDroppedIm", 20},
        {"eExecutionTypeActionCommandBoth", 21},
        {"eExecutionTypeActionCommandImBoth", 22},
        {"eExecutionTypeActionCommandOther", 23},
        {"eExecutionTypeActionCommandImOther", 24},
        {"eExecutionTypeFixtureDroppedBoth", 25},
        {"eExecutionTypeFixtureDroppedImBoth", 26},
        {"eExecutionTypeFixtureDroppedOther", 27},
        {"eExecutionTypeFixtureDroppedImOther", 28},
        {"eAtBeginningOfScene", 31},
        {"eAtEndOfScene", 32},
    };
    // The table holds ints but the globals are floats, so 5 is expected as "5.0".
    for (const auto& [name, value] : constants)
        EXPECT_EQ(Eval(name), std::to_string(value) + ".0") << name;
    // Counts the globals by name pattern. The second pattern picks up eAtBeginningOfScene and
    // eAtEndOfScene, which lack the common prefix. The loop is a statement, so it goes through Run
    // and leaves its result in the global n for Eval to read.
    ASSERT_EQ(Run("n = 0 for k in pairs(_G) do if k:find('^eExecutionType') or k:find('^eAt.*OfScene$') then "
                  "n = n + 1 end end"),
              "");
    const int named = std::stoi(Eval("n"));
    EXPECT_EQ(named, int(std::size(constants))) << "no other execution type has a constant";
}

TEST_F(LuaEnvironmentTest, SocketModulesComeFromTheProgram) {
    // Lua puts "@" before the source name of a chunk loaded from a file. The bare "socket.lua"
    // shows that the module did not come through the standard file loader.
    EXPECT_EQ(Eval("debug.getinfo(require('socket').bind, 'S').source"), "socket.lua");
    EXPECT_EQ(Eval("type(require('socket.url').parse)"), "function");
    EXPECT_EQ(Eval("type(require('mime').b64)"), "function");
    // require gives true when a module's loader returns no value, so this only shows that the name
    // resolves and loads.
    EXPECT_EQ(Eval("require('mobdebug')"), "true");
}

// Game scripts load modules from the program's folder and the game's only.
TEST_F(LuaEnvironmentTest, ModulePathsStayInTheProgramAndGameFolders) {
    std::string path = Eval("package.path"), cpath = Eval("package.cpath");
    // Both checks look at the last entry, which is searched last; "./?.lua" has 7 characters and
    // "./?.so" has 6. On a shorter path the unsigned subtraction wraps around and substr throws.
    EXPECT_EQ(path.substr(path.size() - 7), "./?.lua");
    EXPECT_EQ(cpath.substr(cpath.size() - 6), "./?.so");
    // Lua's usual Unix defaults name folders under /usr/, so finding none shows that they were
    // replaced, not merely extended.
    EXPECT_EQ(path.find("/usr/"), std::string::npos);
    EXPECT_EQ(cpath.find("/usr/"), std::string::npos);
}

TEST_F(LuaEnvironmentTest, ConditionScriptsRunInTheGameState) {
    TConditionScriptRunner* runner = GetConditionScriptRunner();
    ASSERT_NE(runner, nullptr);
    // This value makes the stack height 1. Each chunk below must leave it at 1, also after a
    // syntax error, a run-time error or surplus results, or the suspended script would find its
    // stack shifted.
    lua_pushinteger(L, 77); // something a suspended script left there
    bool value = false;
    // Only the first result counts: "return true, 1, 2" is a boolean, while a bare "return" is a
    // non-boolean and not a failure. Compile errors and run-time errors both give kFailed.
    struct Case {
        const char* chunk;
        TConditionScriptRunner::Result result;
    } cases[] = {{"return true", TConditionScriptRunner::kBoolean},
                 {"return 5", TConditionScriptRunner::kNotBoolean},
                 {"return", TConditionScriptRunner::kNotBoolean},
                 {"error('x')", TConditionScriptRunner::kFailed},
                 {"return (", TConditionScriptRunner::kFailed},
                 {"return true, 1, 2", TConditionScriptRunner::kBoolean}};
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(runner->RunConditionChunk(TUtf8String::FromCStr(c.chunk), value), c.result) << c.chunk;
        EXPECT_EQ(lua_gettop(L), 1) << c.chunk;
    }
    EXPECT_NE(log.Text().find("String content: return ("), std::string::npos);
    CloseLuaState();
    // Closing the state also withdraws the runner. It is fetched again here because the pointer
    // taken earlier must not be used any more.
    EXPECT_EQ(GetConditionScriptRunner(), nullptr);
}

TEST_F(LuaEnvironmentTest, ConditionErrorsGoThroughTheScriptsHandler) {
    // The handler is replaced after set-up, so this passes only if the runner uses the current
    // debugfunc and not the one set-up defined. The handler stores its argument in a global, which
    // Eval reads afterwards.
    ASSERT_EQ(Run("debugfunc = function(e) handled = e return e end"), "");
    bool value = false;
    LogCapture log;
    EXPECT_EQ(GetConditionScriptRunner()->RunConditionChunk(TUtf8String::FromCStr("error('boom')"), value),
              TConditionScriptRunner::kFailed);
    EXPECT_NE(Eval("handled").find("boom"), std::string::npos);
}

TEST_F(LuaEnvironmentTest, ASecondSetUpReplacesTheState) {
    ASSERT_EQ(Run("left = 1"), "");
    ASSERT_TRUE(SetupLuaEnvironment(&root, L"", L"/res/"));
    // Set-up makes a new state, and the fixture's L still points to the old one until it is
    // fetched again. The checks below must come after this line.
    L = EngineLuaState();
    EXPECT_EQ(Eval("left"), "nil");
    EXPECT_EQ(Eval("localResourcesDir"), "/res/");
    // The first set-up gave "/home/u/app/" here, so nil shows that no global is carried over.
    EXPECT_EQ(Eval("localAppDir"), "nil");
}

} // namespace
