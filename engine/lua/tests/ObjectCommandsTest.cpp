// getObject and getTime, and the filing of command syntaxes by name.
#include <gtest/gtest.h>

#include "LuaTestSupport.h"
#include "lua/CommandTable.h"
#include "lua/LuaHooks.h"
#include "lua/ObjectCommands.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/tests/LogCapture.h"

namespace {

// The time FakeClock reports, moved by hand so that readings are exact. It keeps its value from
// test to test, so a test that installs the clock sets it before the first reading.
uint64_t g_now = 0;
uint64_t FakeClock() {
    return g_now;
}

class ObjectCommandsTest : public LuaTest {
protected:
    // The hook outlives the test, so it is cleared here; otherwise a later test would still read
    // the fake clock.
    void TearDown() override {
        LuaHooks().tickCount = nullptr;
        LuaTest::TearDown();
    }
};

TEST_F(ObjectCommandsTest, ASecondSyntaxOfANameIsRefusedOnce) {
    const TCommandSyntax* first = FindCommandSyntax("getObject");
    ASSERT_NE(first, nullptr);
    LogCapture log;
    EXPECT_FALSE(RegisterCommandSyntax(L"getObject", std::make_unique<TCommandSyntax>()));
    // A null syntax is refused as well, and the name stays free, as the last lookup of this test
    // shows.
    EXPECT_FALSE(RegisterCommandSyntax(L"other", nullptr));
    EXPECT_EQ(FindCommandSyntax("getObject"), first);
    std::string text = log.Text();
    const std::string message = "Command \"getObject\" already defined.";
    ASSERT_NE(text.find(message), std::string::npos);
    // Searching on from one character past the first hit proves that the message was logged just
    // once.
    EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos);
    EXPECT_EQ(FindCommandSyntax("other"), nullptr);
}

// The syntax found last is kept for the next lookup: a cleared table finds
// nothing, and a syntax filed anew under the name is the one found.
TEST_F(ObjectCommandsTest, AClearedTableFindsNoSyntaxItFoundBefore) {
    // The second lookup can be answered from the kept entry, so that entry is in use when the
    // table is cleared. The table owns its syntaxes, and an entry kept too long would point at a
    // destroyed one.
    ASSERT_NE(FindCommandSyntax("getObject"), nullptr);
    ASSERT_NE(FindCommandSyntax("getObject"), nullptr);
    ClearCommandTable();
    EXPECT_EQ(FindCommandSyntax("getObject"), nullptr);
    auto syntax = std::make_unique<TCommandSyntax>();
    // The address is taken before the move, which leaves the unique_ptr null.
    const TCommandSyntax* filed = syntax.get();
    ASSERT_TRUE(RegisterCommandSyntax(L"getObject", std::move(syntax)));
    EXPECT_EQ(FindCommandSyntax("getObject"), filed);
    EXPECT_EQ(FindCommandSyntax("getTime"), nullptr);
}

TEST_F(ObjectCommandsTest, GetObjectByPairOrPath) {
    TTesObjRef first = MakeObject(root, eCharacters, "Hero");
    TTesObjRef hall = MakeObject(root, eScenes, "Hall");
    SetGlobal("hall", hall);
    SetGlobal("hero", first);
    const std::string pair = FormatIdPairUtf8(first.GetRef());
    EXPECT_TRUE(True("getObject('" + pair + "') == hero"));
    EXPECT_TRUE(True("getObject('Scenes[Hall]') == hall"));
    // The empty pair and the empty text both give the shared empty object instead of an error.
    for (const char* empty : {"getObject('(-1,-1)')", "getObject('')"})
        EXPECT_TRUE(True(std::string(empty) + " == emptyObject")) << empty;
    LogCapture quiet;
    // The second argument turns off the warning for an object that is not found; the same call
    // without it has to log one.
    EXPECT_TRUE(True("getObject('Conditions[x]', false) == emptyObject"));
    EXPECT_EQ(quiet.Text(), "");
    LogCapture warned;
    EXPECT_TRUE(True("getObject('Conditions[x]') == emptyObject"));
    EXPECT_NE(warned.Text(), "");
}

TEST_F(ObjectCommandsTest, RefusedCallsOfTheObjectCommands) {
    struct Case {
        const char* call;
        const char* message;
    } cases[] = {
        {"getObject()", "Command has too few arguments."},
        {"getObject(5)", "Wrong argument type for Argument #1 (expected string)"},
        {"getTime(5)", "Command has more arguments than defined in command syntax."},
        {"getTime({flags=1, reset=1})", "Wrong argument type for Flag reset (expected bool)"},
    };
    // A refused call reports in two places: the Lua error only says that the syntax is invalid,
    // while the exact reason goes to the log.
    for (const Case& c : cases) {
        LogCapture log;
        std::string error = Run(c.call);
        EXPECT_NE(error.find("Invalid syntax for command"), std::string::npos) << c.call;
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << c.call << ": " << log.Text();
    }
}

TEST_F(ObjectCommandsTest, GetTimeCountsFromItsLastReset) {
    LuaHooks().tickCount = FakeClock;
    // The reset at 1000 makes the reading at 1250 come to 250. A plain reading does not restart
    // the watch, so the second one is 250 too. The short flag r still returns 250 but restarts at
    // 1250, so 1300 reads as 50.
    g_now = 1000;
    ASSERT_EQ(Run("getTime({flags=1, reset=true})"), "");
    g_now = 1250;
    EXPECT_EQ(Eval("getTime()"), "250");
    EXPECT_EQ(Eval("getTime()"), "250");
    EXPECT_EQ(Eval("getTime({flags=1, r=true})"), "250");
    g_now = 1300;
    EXPECT_EQ(Eval("getTime()"), "50");
    EXPECT_EQ(LastCommandResult().GetInt(), 50);
}

// 2^31 milliseconds are 24.8 days: the reading goes on counting instead of
// turning negative.
TEST_F(ObjectCommandsTest, GetTimeDoesNotWrapAfterTwentyFiveDays) {
    LuaHooks().tickCount = FakeClock;
    g_now = 5;
    ASSERT_EQ(Run("getTime({flags=1, reset=true})"), "");
    // The reading is 2^31 + 7 = 2147483655, just past the largest 32-bit signed value, 2147483647.
    g_now = 5 + 2147483648ull + 7;
    EXPECT_EQ(Eval("getTime()"), "2147483655");
    // The value has to stay a Lua integer: a float would print with ".0" at its end.
    EXPECT_EQ(Eval("math.type(getTime())"), "integer");
    EXPECT_EQ(LastCommandResult().GetDouble(), 2147483655.0);
}

// The stopwatch is shared: restarted on the platform clock first, so what the
// fake clock left in it (a start far past the process's own clock) does not count.
TEST_F(ObjectCommandsTest, GetTimeOnThePlatformClockDoesNotGoBack) {
    ASSERT_EQ(Run("getTime({flags=1, reset=true})"), "");
    ASSERT_EQ(Run("first = getTime() second = getTime()"), "");
    // Both readings may fall into the same millisecond, so equal values pass.
    EXPECT_TRUE(True("first <= second and first >= 0"));
}

} // namespace
