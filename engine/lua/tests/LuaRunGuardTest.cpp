// A guarded run of Lua code: stopped when its check says so, however it
// catches the error or whatever hook it sets itself; kept within its memory
// limit; the state's own hook still sees its events; everything as before
// once the guard is gone. A finalizer written in Lua ends within its bound,
// under a guard or without one.
#include "LuaTestSupport.h"

#include "lua/LuaGuardedLibrary.h"
#include "lua/LuaRunGuard.h"
#include "platform/tests/LogCapture.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kLimit = 8 << 20;

class LuaRunGuardTest : public LuaTest {
protected:
    // Runs the code under a pcall; the empty text when it ended, else its
    // error, and the status in status.
    std::string Guarded(const std::string& code, int* status = nullptr) {
        const int top = lua_gettop(L);
        int result = luaL_loadstring(L, code.c_str());
        if (result == LUA_OK) result = lua_pcall(L, 0, 0, 0);
        if (status != nullptr) *status = result;
        const std::string error = result == LUA_OK ? "" : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
        lua_settop(L, top);
        return error;
    }
};

// A check that stops the run once it has been asked a number of times.
TLuaRunGuard::Check StopAfter(int asked, int& count) {
    return [asked, &count](int64_t) { return ++count >= asked; };
}

TLuaRunGuard::Check Counting(int& count) {
    return [&count](int64_t) {
        ++count;
        return false;
    };
}

constexpr const char* kMemoryError = "not enough memory";

TEST_F(LuaRunGuardTest, AStopEndsTheCodeHoweverItCatchesIt) {
    const struct {
        const char* what;
        const char* code;
    } cases[] = {
        {"an empty loop", "while true do end"},
        {"a loop that catches every error", "while true do pcall(function() while true do end end) end"},
        {"a message handler that loops",
         "xpcall(function() while true do end end, function() while true do end end) while true do end"},
        {"a closing value that loops", "local x <close> = setmetatable({}, {__close = function() while true "
                                       "do end end}) while true do end"},
        {"a coroutine",
         "local c = coroutine.wrap(function() while true do end end) while true do pcall(c) end"},
    };
    for (const auto& c : cases) {
        int asked = 0;
        std::string error;
        int status = LUA_OK;
        {
            TLuaRunGuard guard(L, kLimit, StopAfter(3, asked));
            error = Guarded(c.code, &status);
            EXPECT_TRUE(guard.Stopped()) << c.what;
            EXPECT_FALSE(guard.RefusedMemory()) << c.what;
        }
        EXPECT_EQ(error, kMemoryError) << c.what;
        EXPECT_EQ(status, LUA_ERRMEM) << c.what;
        EXPECT_EQ(asked, 3) << c.what << ": not asked again once stopped";
        EXPECT_EQ(Eval("6 * 7"), "42") << c.what << ": the state runs code again";
    }
}

TEST_F(LuaRunGuardTest, CodeThatEndsIsNeverStoppedAndTheStateIsAsBefore) {
    const lua_Hook hook = lua_gethook(L);
    void* data = nullptr;
    const lua_Alloc allocate = lua_getallocf(L, &data);
    int asked = 0;
    {
        TLuaRunGuard guard(L, kLimit, Counting(asked));
        EXPECT_EQ(Guarded("local n = 0 for i = 1, 100000 do n = n + i end"), "");
        EXPECT_FALSE(guard.Stopped());
    }
    EXPECT_GT(asked, 10);
    EXPECT_EQ(lua_gethook(L), hook);
    void* dataAfter = nullptr;
    EXPECT_EQ(lua_getallocf(L, &dataAfter), allocate);
    EXPECT_EQ(dataAfter, data);
}

// The time the check takes (a question to the author) is no running time.
// The first check stands for a question the author answers after 300 ms:
// of the time between the two checks, at least those 300 ms are not
// counted, however slowly the loop itself runs on a busy machine.
TEST_F(LuaRunGuardTest, TheTimeSpentInTheCheckIsNotRunningTime) {
    using Clock = std::chrono::steady_clock;
    std::vector<int64_t> ran;
    std::vector<Clock::time_point> at;
    {
        TLuaRunGuard guard(L, kLimit, [&](int64_t ms) {
            ran.push_back(ms);
            at.push_back(Clock::now());
            if (ran.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return ran.size() == 2;
        });
        Guarded("while true do end");
    }
    ASSERT_EQ(ran.size(), 2u);
    const int64_t between = std::chrono::duration_cast<std::chrono::milliseconds>(at[1] - at[0]).count();
    EXPECT_GE(between - (ran[1] - ran[0]), 295) << "the check's 300 ms were counted as running";
}

TEST_F(LuaRunGuardTest, TheStateGrowsNoFurtherThanTheLimitAndGivesTheMemoryBack) {
    lua_gc(L, LUA_GCCOLLECT);
    const int before = lua_gc(L, LUA_GCCOUNT);
    const struct {
        const char* what;
        const char* code;
        bool refused;
    } cases[] = {
        {"a growing table", "local t = {} while true do t[#t + 1] = string.rep('x', 65536) .. #t end", true},
        {"one large string", "local s = string.rep('x', 64 << 20)", true},
        {"a loop that goes on after the refusal",
         "local t = {} pcall(function() while true do t[#t + 1] = string.rep('x', 65536) .. #t end end) "
         "while true do end",
         true},
        {"garbage made and dropped", "for i = 1, 200000 do local t = {i, i, i} end", false},
    };
    for (const auto& c : cases) {
        std::string error;
        {
            int asked = 0;
            TLuaRunGuard guard(L, kLimit, Counting(asked));
            error = Guarded(c.code);
            EXPECT_EQ(guard.RefusedMemory(), c.refused) << c.what;
            lua_gc(L, LUA_GCCOLLECT);
        }
        EXPECT_EQ(error, c.refused ? kMemoryError : "") << c.what;
        EXPECT_LT(lua_gc(L, LUA_GCCOUNT), before + 256) << c.what << ": KiB kept after the collection";
    }
    EXPECT_EQ(Eval("#string.rep('x', 16 << 20)"), std::to_string(16 << 20)) << "no limit after the guard";
}

// The check is the program's own: a question over the editor's window,
// which draws and answers clicks and may run Lua of its own on the same
// state, here on the main thread while the guarded run is a coroutine's.
// What the check runs is not checked again and gets the memory it asks for
// (twice the limit here), and the guarded run is not blamed for it.
TEST_F(LuaRunGuardTest, LuaThatTheCheckRunsIsNeitherCheckedAgainNorRefusedMemory) {
    int asked = 0, nested = 0;
    bool checking = false;
    std::string checkError = "not run";
    {
        TLuaRunGuard guard(L, kLimit, [&](int64_t) {
            if (checking) {
                ++nested;
                return false;
            }
            checking = true;
            if (++asked == 2)
                checkError = Guarded("local t = {} for i = 1, 256 do t[i] = string.rep('y', 65536) .. i end "
                                     "local n = 0 for i = 1, 100000 do n = n + i end");
            checking = false;
            return asked == 3;
        });
        Guarded("local run = coroutine.wrap(function() while true do end end) run()");
        EXPECT_FALSE(guard.RefusedMemory()) << "the check's memory is not the run's";
        EXPECT_TRUE(guard.Stopped());
    }
    EXPECT_EQ(checkError, "") << "the check's own Lua ran whole";
    EXPECT_EQ(nested, 0) << "the check was asked inside itself";
    EXPECT_EQ(asked, 3);
}

// A hook like the debugger's: it counts line and count events and, as the
// debugger does when it starts or ends a step, sets itself again with
// other events.
struct RecordingHook {
    static int lines;
    static int counts;
    static void Hook(lua_State* L, lua_Debug* record) {
        if (record->event == LUA_HOOKLINE) ++lines;
        if (record->event == LUA_HOOKCOUNT) ++counts;
        if (lines == 3) lua_sethook(L, Hook, LUA_MASKCOUNT | LUA_MASKLINE | LUA_MASKCALL, 5000);
    }
};
int RecordingHook::lines = 0;
int RecordingHook::counts = 0;

TEST_F(LuaRunGuardTest, TheStatesOwnHookSeesItsEventsAndMayChangeThem) {
    const std::string code = "local n = 0\nfor i = 1, 50000 do\nn = n + i\nend\n";
    lua_sethook(L, RecordingHook::Hook, LUA_MASKCOUNT | LUA_MASKLINE, 5000);
    RecordingHook::lines = RecordingHook::counts = 0;
    ASSERT_EQ(Guarded(code), "");
    const int lines = RecordingHook::lines, counts = RecordingHook::counts;
    lua_sethook(L, RecordingHook::Hook, LUA_MASKCOUNT | LUA_MASKLINE, 5000);
    RecordingHook::lines = RecordingHook::counts = 0;
    int asked = 0;
    {
        TLuaRunGuard guard(L, kLimit, Counting(asked));
        ASSERT_EQ(Guarded(code), "");
    }
    EXPECT_EQ(RecordingHook::lines, lines);
    EXPECT_NEAR(RecordingHook::counts, counts, 1);
    EXPECT_GT(asked, 10) << "the check is still asked after the hook set itself again";
    EXPECT_EQ(lua_gethook(L), RecordingHook::Hook);
    EXPECT_EQ(lua_gethookmask(L), LUA_MASKCOUNT | LUA_MASKLINE | LUA_MASKCALL)
        << "as the hook last set itself";
    lua_sethook(L, nullptr, 0, 0);
}

TEST_F(LuaRunGuardTest, AGuardInsideAnotherAddsItsCheckAndLimitUntilItGoes) {
    int outerAsked = 0, innerAsked = 0;
    TLuaRunGuard outer(L, kLimit, Counting(outerAsked));
    {
        TLuaRunGuard inner(L, kLimit / 2, [](int64_t) { return false; });
        EXPECT_EQ(Guarded("local s = string.rep('x', 6 << 20)"), kMemoryError);
        EXPECT_TRUE(inner.RefusedMemory());
    }
    {
        TLuaRunGuard inner(L, kLimit, StopAfter(2, innerAsked));
        EXPECT_EQ(Guarded("while true do end"), kMemoryError);
    }
    EXPECT_EQ(outerAsked, 0);
    EXPECT_EQ(Guarded("local s = string.rep('x', 2 << 20) for i = 1, 10000 do end"), "");
    EXPECT_GT(outerAsked, 0);
}

// Lua's debug library stays whole under the guard: a hook the code sets,
// takes off or makes do nothing goes behind the guard's, which is still
// asked and still stops the run.
TEST_F(LuaRunGuardTest, AHookTheCodeSetsItselfNeverTakesTheGuardOff) {
    const struct {
        const char* what;
        const char* code;
    } cases[] = {
        {"the hook taken off", "debug.sethook() while true do end"},
        {"the hook set to nil", "debug.sethook(nil) while true do end"},
        {"a call hook that does nothing", "debug.sethook(function() end, 'c') while true do end"},
        {"a count hook at every instruction", "debug.sethook(function() end, '', 1) while true do end"},
        {"a line hook", "debug.sethook(function() end, 'l') while true do end"},
        {"a hook that takes itself off", "debug.sethook(function() debug.sethook() end, 'l') while true do end"},
        {"a coroutine's hook taken off",
         "local c = coroutine.create(function() while true do end end) debug.sethook(c) coroutine.resume(c) "
         "while true do end"},
    };
    for (const auto& c : cases) {
        int asked = 0;
        std::string error;
        {
            TLuaRunGuard guard(L, kLimit, StopAfter(3, asked));
            error = Guarded(c.code);
            EXPECT_TRUE(guard.Stopped()) << c.what;
        }
        EXPECT_EQ(error, kMemoryError) << c.what;
        EXPECT_EQ(asked, 3) << c.what;
        lua_sethook(L, nullptr, 0, 0);
        EXPECT_EQ(Eval("6 * 7"), "42") << c.what;
    }
}

// What the code set is what it gets: its hook sees its events, gethook
// reports it (so a hook saved and set back is the code's own), and it
// stays set after the guard, as it would without one.
TEST_F(LuaRunGuardTest, TheCodesOwnHookSeesItsEventsAndIsWhatGethookReports) {
    int asked = 0;
    {
        TLuaRunGuard guard(L, kLimit, Counting(asked));
        EXPECT_EQ(Guarded("lines = 0 local before = debug.gethook() "
                          "local function count() lines = lines + 1 end "
                          "debug.sethook(count, 'l') "
                          "for i = 1, 20000 do local x = i end "
                          "local h, m, n = debug.gethook() "
                          "same = h == count and m == 'l' and n == 0 "
                          "debug.sethook(function() end, 'c') debug.sethook(h, m, n) "
                          "back = debug.gethook() == count "
                          "none = before == nil"),
                  "");
    }
    EXPECT_GT(asked, 10) << "the guard was asked beside the code's hook";
    EXPECT_TRUE(True("lines >= 20000")) << Eval("lines");
    EXPECT_TRUE(True("same")) << "gethook named the code's hook";
    EXPECT_TRUE(True("back")) << "a hook saved and set back is the code's";
    EXPECT_TRUE(True("none")) << "no hook before the code set one";
    EXPECT_TRUE(True("debug.gethook() ~= nil")) << "the code's hook stays after the guard";
    EXPECT_EQ(Guarded("debug.sethook()"), "");
    EXPECT_EQ(lua_gethook(L), nullptr);
    EXPECT_EQ(Guarded("debug.sethook(print)"),
              "[string \"debug.sethook(print)\"]:1: bad argument #2 to 'sethook' (string expected, got no value)");
}

// A finalizer runs with every hook off: one that loops hung a collection
// (the one after a stop), the collector's next step and the state's close.
TEST_F(LuaRunGuardTest, AFinalizerThatLoopsEndsUnderAGuardAndWithoutOne) {
    constexpr const char* kLooping = "{__gc = function() while true do end end}";
    const std::string stopped = "A Lua finalizer (__gc) was stopped: it ran for more than " +
                                std::to_string(kFinalizerMs) + " ms.";
    LogCapture log;
    {
        int asked = 0;
        TLuaRunGuard guard(L, kLimit, StopAfter(3, asked));
        EXPECT_EQ(Guarded(std::string("for i = 1, 3 do setmetatable({}, ") + kLooping +
                          ") debug.setmetatable({}, " + kLooping + ") end while true do end"),
                  kMemoryError);
        // Inside the stopped run what it left to finalize does not start.
        lua_gc(L, LUA_GCCOLLECT);
    }
    EXPECT_EQ(log.Text().find(stopped), std::string::npos) << log.Text();
    EXPECT_EQ(Guarded(std::string("setmetatable({}, ") + kLooping + ")"), "");
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_NE(log.Text().find(stopped), std::string::npos) << log.Text();
    EXPECT_EQ(Guarded("local t = {} setmetatable({}, {__gc = function() while true do t[#t + 1] = "
                      "string.rep('x', 8 << 20) .. #t end end})"),
              "");
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_NE(log.Text().find("it made the state grow by more than " + std::to_string(kFinalizerGrowthMiB) +
                              " MiB"),
              std::string::npos)
        << log.Text();
    // One left alive is stopped at the close.
    EXPECT_EQ(Guarded(std::string("kept = setmetatable({}, ") + kLooping + ")"), "");
    const std::string before = log.Text();
    CloseLuaState();
    L = nullptr;
    EXPECT_GT(log.Text().size(), before.size()) << "the close stopped it";
}

TEST_F(LuaRunGuardTest, FinalizersAndMetatablesWorkAsLuaMakesThem) {
    EXPECT_EQ(Guarded("ran = {} local mt = {__gc = function(o) ran[#ran + 1] = o.name end} "
                      "for i = 1, 3 do setmetatable({name = 'o' .. i}, mt) end "
                      "debug.setmetatable({name = 'd'}, {__gc = function(o) ran[#ran + 1] = o.name end}) "
                      "local t = {} same = setmetatable(t, mt) == t and getmetatable(t) == mt "
                      "setmetatable(t, nil) cleared = getmetatable(t) == nil"),
              "");
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_EQ(Eval("#ran"), "4");
    EXPECT_TRUE(True("same"));
    EXPECT_TRUE(True("cleared"));
    EXPECT_EQ(Guarded("setmetatable(1, {})"), "[string \"setmetatable(1, {})\"]:1: bad argument #1 to "
                                              "'setmetatable' (table expected, got number)");
    EXPECT_EQ(Guarded("setmetatable({}, 1)"), "[string \"setmetatable({}, 1)\"]:1: bad argument #2 to "
                                              "'setmetatable' (nil or table expected, got number)");
    EXPECT_EQ(Guarded("local t = setmetatable({}, {__metatable = 1}) setmetatable(t, {})"),
              "[string \"local t = setmetatable({}, {__metatable = 1})...\"]:1: cannot change a protected "
              "metatable");
    // An error in a finalizer is a finalizer's error, as before: the state
    // goes on.
    EXPECT_EQ(Guarded("setmetatable({}, {__gc = function() error('in gc') end})"), "");
    lua_gc(L, LUA_GCCOLLECT);
    EXPECT_EQ(Eval("6 * 7"), "42");
}

} // namespace
