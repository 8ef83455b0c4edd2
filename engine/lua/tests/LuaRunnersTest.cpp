// The runners: their fixed messages, their results and the stack they leave.
#include "LuaTestSupport.h"

#include "data/store/TTessarline.h"
#include "lua/LuaHooks.h"
#include "lua/LuaRunners.h"
#include "platform/FileOperations.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"

namespace {

// Runs Lua from strings, scripts, chunks, registry references and files, and checks what each
// runner returns, logs and leaves on the stack. The loading flag is static state that decides
// whether code runs under the script's handler, so several tests repeat their cases with it off
// and on. Globals set by the code under test are read back through Eval, on the same state L. A
// LogCapture is made before the calls whose messages it should hold. The file loader is compared
// with Lua's own, case by case.
class LuaRunnersTest : public LuaTest {
protected:
    // The flag would outlive the test and change how the next one runs its code. Clearing it here
    // also covers a test that an ASSERT ended early.
    void TearDown() override {
        TTessarline::SetLoadingFlag(false);
        LuaTest::TearDown();
    }
    // Calls a chunk that returns the function, then luaL_ref pops that value into the registry, so
    // the stack ends as it began. The text must be a valid expression, because lua_call is
    // unprotected.
    int Reference(const char* function) {
        luaL_loadstring(L, (std::string("return ") + function).c_str());
        lua_call(L, 0, 1);
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
};

TEST_F(LuaRunnersTest, RunLuaStringReportsASyntaxErrorAndKeepsTheStack) {
    // A marker standing for a caller's value: a top of 1 afterwards shows that the error message
    // was popped and nothing below it was touched.
    lua_pushinteger(L, 1);
    LogCapture log;
    EXPECT_FALSE(RunLuaString("x = = 1"));
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_NE(log.Text().find("Failed to run string in Lua: "), std::string::npos);
    EXPECT_NE(log.Text().find("String content: x = = 1"), std::string::npos);
}

TEST_F(LuaRunnersTest, RunLuaStringRunsUnderTheHandlerInRuntimeMode) {
    TTessarline::SetLoadingFlag(true);
    // The handler is looked up as the global debugfunc. Keeping its argument in seen proves that
    // it was called with the error.
    ASSERT_EQ(Run("debugfunc = function(e) seen = e return e end"), "");
    LogCapture log;
    EXPECT_FALSE(RunLuaString("error('late')"));
    EXPECT_NE(Eval("seen").find("late"), std::string::npos);
    EXPECT_TRUE(RunLuaString("ran = 1"));
    EXPECT_EQ(Eval("ran"), "1");
    EXPECT_EQ(lua_gettop(L), 0);
}

// Text runners load source only: a precompiled chunk could corrupt memory.
TEST_F(LuaRunnersTest, TextRunnersRefusePrecompiledChunks) {
    ASSERT_EQ(Run("dumped = string.dump(function() ran = true end)"), "");
    lua_getglobal(L, "dumped");
    // The copy ends at the first zero byte, which is enough here: Lua recognises a precompiled
    // chunk by its first byte.
    std::string binary = lua_tostring(L, -1);
    lua_pop(L, 1);
    LogCapture log;
    EXPECT_FALSE(RunLuaString(binary.c_str()));
    EXPECT_FALSE(LoadLuaScript(binary.c_str(), "x"));
    EXPECT_FALSE(RunLuaChunk(binary.c_str(), "condition"));
    EXPECT_EQ(Eval("ran"), "nil");
}

TEST_F(LuaRunnersTest, RunLuaChunkLeavesExactlyOneResult) {
    // top is the text of the one value left. Of "return 1, 2" the first result stays, and a chunk
    // that returns nothing leaves nil; after a failure the stack is empty and top is not read.
    struct Case {
        const char* text;
        bool ok;
        const char* top;
    } cases[] = {{"return 1, 2", true, "1"},
                 {"local a = 1", true, "nil"},
                 {"error('x')", false, ""},
                 {"return (", false, ""}};
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(RunLuaChunk(c.text, "condition"), c.ok) << c.text;
        EXPECT_EQ(lua_gettop(L), c.ok ? 1 : 0) << c.text;
        // luaL_tolstring pushes its text as well, so the depth has to be checked before this line.
        if (c.ok) EXPECT_EQ(std::string(luaL_tolstring(L, -1, nullptr)), c.top);
        lua_settop(L, 0);
    }
}

// A script that fails while it runs is not loaded, whether it ran under the
// handler or not.
TEST_F(LuaRunnersTest, LoadLuaScriptFailsOnLoadAndOnRunErrors) {
    std::vector<const wchar_t*> labels;
    // The lambda below captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<const wchar_t*>* seen;
    seen = &labels;
    LuaHooks().setLoadingStepLabel = [](const wchar_t* label) { seen->push_back(label); };
    LogCapture log;
    for (bool runtime : {false, true}) {
        TTessarline::SetLoadingFlag(runtime);
        EXPECT_TRUE(LoadLuaScript("loaded = 1", "script"));
        EXPECT_FALSE(LoadLuaScript("error('at run time')", "script"));
        EXPECT_FALSE(LoadLuaScript("loaded = ", "script"));
        EXPECT_FALSE(RunLuaScriptText("error('x')"));
        EXPECT_EQ(lua_gettop(L), 0);
    }
    // Taken off before labels goes out of scope, or a later load would push into a vector that no
    // longer exists.
    LuaHooks().setLoadingStepLabel = nullptr;
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(wxString(labels[0]), wxString(L"Lua Script"));
    EXPECT_EQ(wxString(labels[1]), wxString(L"Loading"));
}

TEST_F(LuaRunnersTest, CallLuaReferenceResults) {
    // With several results the last one decides and the others stay: "return 1, 2, nil" gives
    // false and leaves 1 and 2, so left is 2. No result at all counts as true.
    struct Case {
        const char* function;
        int arguments;
        bool result;
        int left; // values left above the arguments' base
    } cases[] = {
        {"function() return false end", 0, false, 0},
        {"function() end", 0, true, 0},
        {"function(a) return a end", 1, true, 0},
        {"function(a) return false end", 1, false, 0},
        {"function() return 1, 2, nil end", 0, false, 2},
        {"function() error('broken callback') end", 0, false, 0},
    };
    for (bool runtime : {false, true}) {
        TTessarline::SetLoadingFlag(runtime);
        for (const Case& c : cases) {
            int reference = Reference(c.function);
            // The 5 must survive the call while the arguments are used up, so the expected depth
            // is 1 + left, or 3 for the case with three results.
            lua_pushinteger(L, 5); // below the call
            for (int i = 0; i < c.arguments; ++i)
                lua_pushboolean(L, 1);
            LogCapture log;
            EXPECT_EQ(CallLuaReference(reference, c.arguments), c.result) << c.function;
            EXPECT_EQ(lua_gettop(L), 1 + c.left) << c.function;
            // Only the failing case has "error" in its text. The log is new in each round, so a
            // message from an earlier round cannot satisfy the check.
            if (std::string(c.function).find("error") != std::string::npos)
                EXPECT_NE(log.Text().find("Failed to run reference in Lua: "), std::string::npos);
            lua_settop(L, 0);
        }
    }
}

TEST_F(LuaRunnersTest, FileRunnersReportMissingAndBrokenFiles) {
    ScratchDir dir;
    dir.Write("good.lua", "fromFile = 7");
    // The assignment lacks its value, so this file fails to compile, while missing.lua is never
    // written and fails to open.
    dir.Write("bad.lua", "fromFile = ");
    LogCapture log;
    EXPECT_TRUE(RunLuaFile(wxString::FromStdString(dir / "good.lua")));
    EXPECT_EQ(Eval("fromFile"), "7");
    EXPECT_FALSE(RunLuaFileUtf8((dir / "bad.lua").c_str()));
    EXPECT_FALSE(RunLuaFile(wxString::FromStdString(dir / "missing.lua")));
    EXPECT_NE(log.Text().find("Failed to load and run file '"), std::string::npos);
    EXPECT_EQ(lua_gettop(L), 0);
}

// Lua's own file loader in text mode is the reference: for every text, the
// chunk from the text read ahead loads with the same status, and runs to
// the same result (its results or its message, with the line numbers in
// it); a precompiled chunk is refused as that loader refuses it.
TEST_F(LuaRunnersTest, AReadFileLoadsAsLuaLoadsTheFile) {
    luaL_loadstring(L, "return 'precompiled'");
    size_t size = 0;
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    lua_pushvalue(L, -3);
    lua_call(L, 1, 1);
    const char* dumped = lua_tolstring(L, -1, &size);
    // Copied with its length, as bytecode may hold zero bytes, and before the stack is cleared, as
    // the pointer belongs to the Lua string there.
    const std::string precompiled(dumped, size);
    lua_settop(L, 0);
    // The chunk returns the number of its own line, so a skipped # line must still be counted:
    // after "#!/usr/bin/lua" the result is 2, not 1.
    const std::string line = "return debug.getinfo(1, 'l').currentline\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", line},
        {"empty", ""},
        {"a byte-order mark", "\xEF\xBB\xBF" + line},
        {"a first line starting with #", "#!/usr/bin/lua\n" + line},
        {"the mark and the # line", "\xEF\xBB\xBF# comment\n\n" + line},
        {"only a # line", "# nothing else"},
        {"a partial mark", "\xEF\xBB" + line},
        {"a partial mark and a # line", "\xEF# comment\n" + line},
        {"a syntax error after the # line", "# comment\nlocal x = = 1\n"},
        {"an error while it runs", "\n\nerror('late')\n"},
        {"precompiled", precompiled},
        {"precompiled after a # line", "# comment\n" + precompiled},
        {"a mark before a precompiled chunk", "\xEF\xBB\xBF" + precompiled},
    };
    ScratchDir dir;
    const std::string path = dir / "script.lua";
    // Status, then results or message, each through tostring.
    const auto outcome = [&](int status) {
        // The text starts with the load status and status then takes that of the run. An error
        // raised while running thus reads "0", the message and "(failed)", which differs from a
        // failed load.
        std::string said = std::to_string(status);
        if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 0);
        // Counted before the loop, because each luaL_tolstring pushes one more value. The count
        // starts from index 1, so the stack must be empty before the load.
        const int results = lua_gettop(L);
        for (int i = 1; i <= results; ++i)
            said += std::string(" ") + luaL_tolstring(L, i, nullptr);
        lua_settop(L, 0);
        return said + (status == LUA_OK ? "" : " (failed)");
    };
    for (const auto& c : cases) {
        dir.Write("script.lua", c.text);
        // Both loaders get the same path, since the chunk name made from it appears in the
        // messages compared.
        const std::string expected = outcome(luaL_loadfilex(L, path.c_str(), "t"));
        std::string text;
        const TFileRead read = ReadRegularFile(wxString::FromStdString(path), text);
        ASSERT_EQ(read.result, TFileRead::kRead) << c.what;
        EXPECT_EQ(outcome(LoadReadLuaFile(L, path, read, text)), expected) << c.what;
    }
    dir.Write("script.lua", precompiled);
    std::string text;
    const TFileRead read = ReadRegularFile(wxString::FromStdString(path), text);
    // The loop only shows that both loaders agree; this pins the status and the wording
    // themselves.
    ASSERT_EQ(LoadReadLuaFile(L, path, read, text), LUA_ERRSYNTAX);
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("attempt to load a binary chunk (mode is 't')"),
              std::string::npos);
    lua_settop(L, 0);
}

TEST_F(LuaRunnersTest, AFailedReadGivesLuasFileMessage) {
    std::string none;
    // No file is touched: the failed read is built by hand, and its error code supplies the
    // system's text after the path.
    EXPECT_EQ(LoadReadLuaFile(L, "/x/a.lua", {TFileRead::kCannotOpen, EACCES}, none), LUA_ERRFILE);
    EXPECT_STREQ(lua_tostring(L, -1), "cannot open /x/a.lua: Permission denied");
    EXPECT_EQ(LoadReadLuaFile(L, "/x/a.lua", {TFileRead::kCannotRead, EIO}, none), LUA_ERRFILE);
    EXPECT_STREQ(lua_tostring(L, -1), "cannot read /x/a.lua: Input/output error");
    // One message from each call and nothing else.
    EXPECT_EQ(lua_gettop(L), 2);
}

TEST(ShortenScriptTextTest, KeepsTheFirst120CharactersWithBlanksForEscapedNewlines) {
    // The literal holds a backslash and an n, not a newline; the two become one blank, so four
    // characters shrink to three.
    EXPECT_EQ(ShortenScriptText(L"a\\nb"), wxString(L"a b"));
    wxString longText;
    for (int i = 0; i < 130; ++i)
        longText += L"x";
    EXPECT_EQ(ShortenScriptText(longText).Len(), 120u);
}

} // namespace
