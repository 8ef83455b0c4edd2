// Lua scripts stopped and stepped from a test program playing the editor:
// breakpoints, the stack message with its variables, step into, over and
// out, pause of an endless loop, expressions, sources and script errors.

#include "debug/tests/LuaDebugFixture.h"
#include "platform/tests/LogCapture.h"

#include <future>

namespace {

using debugtest::Find;
using debugtest::LuaDebugTest;
using debugtest::ReadStack;
using Frames = std::vector<std::pair<std::string, std::string>>;

// How Lua names a chunk named by a reference in its messages.
std::string Where(const TTesObjRef& part) {
    // Lua wraps a chunk name that starts with neither = nor @ in this form when it builds a
    // message, so the reference appears inside the quotes.
    return "[string \"" + FormatIdPairUtf8(part.GetRef()) + "\"]";
}

TEST_F(LuaDebugTest, ABreakpointOnAnActionPartSendsItsStackThenWaits) {
    const TTesObjRef part = Part("Greeting", "local n, x = 3, 1.5\nlocal t = {5, x = true}\nlocal u = n\n");
    Handshake(Ref(part) + ";3");
    // Queued before the script runs: the stop holds up this very thread inside Run, so the command
    // that ends it must already be on the link.
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK"}));
    EXPECT_EQ(frames[1].second, "");
    const debugtest::StackMessage stack = ReadStack(frames[0].second);
    EXPECT_EQ(stack.error, "");
    ASSERT_EQ(stack.levels.size(), 1u);
    EXPECT_EQ(stack.levels[0].source, Ref(part));
    EXPECT_EQ(stack.levels[0].name, "");
    EXPECT_EQ(stack.levels[0].line, 3);
    const debugtest::StackVariable* n = Find(stack.levels[0].locals, "n");
    ASSERT_NE(n, nullptr);
    // Types are Lua's own type codes, here 3 for a number and 5 for the table below.
    EXPECT_EQ(n->type, 3);
    EXPECT_EQ(n->value, "3") << "an integer as the script wrote it";
    const debugtest::StackVariable* x = Find(stack.levels[0].locals, "x");
    ASSERT_NE(x, nullptr);
    // A float is written with six decimals, while the integer 3 above stays without any.
    EXPECT_EQ(x->value, "1.500000");
    const debugtest::StackVariable* t = Find(stack.levels[0].locals, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, 5);
    // Entries are written as key=value, the positional 5 under its key 1, and true comes out as 1.
    EXPECT_EQ(t->value, "{1=5,x=1}");
    EXPECT_EQ(Find(stack.levels[0].locals, "u"), nullptr) << "not yet assigned on line 3";
    EXPECT_NE(Find(stack.levels[0].upvalues, "_ENV"), nullptr);
}

TEST_F(LuaDebugTest, TheStackMessageWritesItsFieldsInOrder) {
    const TTesObjRef part = Part("Exact", "local n = true\nlocal m = n\n");
    Handshake(Ref(part) + ";2");
    editor.SendFrame("LCON");
    // Set before the run because the stack message ends with this context.
    SetScriptErrorContext(L"ActionHook");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    ASSERT_FALSE(frames.empty());
    const std::string ref = Ref(part);
    const std::string head = "0;;" + std::to_string(ref.size()) + ";" + ref + ";0;;2;";
    EXPECT_EQ(frames[0].second.rfind(head, 0), 0u) << frames[0].second;
    // Name, type (boolean), value length and value; temporaries follow.
    EXPECT_NE(frames[0].second.find(";1;n;1;1;1;"), std::string::npos) << frames[0].second;
    // The context closes the message in the shape of a level: the name with a # before it (10
    // letters and the #, hence 11), no function name, line -1 and two empty texts.
    const std::string context = "11;#ActionHook;0;;-1;0;;0;;";
    EXPECT_EQ(frames[0].second.substr(frames[0].second.size() - context.size()), context);
}

TEST_F(LuaDebugTest, ABreakpointSetTwiceStopsTwice) {
    const TTesObjRef part = Part("Twice", "local a = 1\nlocal b = 2\n");
    // The same pair is listed twice on purpose: duplicates are kept as two breakpoints, not merged
    // into one.
    Handshake(Ref(part) + ";2;" + Ref(part) + ";2");
    editor.SendFrame("LCON");
    // The second continue is for the second stop on the same line; without it Run would be left
    // waiting.
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    EXPECT_EQ(Tags(Sent()), (std::vector<std::string>{"LSTA", "LBRK", "LSTA", "LBRK"}));
}

TEST_F(LuaDebugTest, ABreakpointOfAnotherScriptDoesNotStop) {
    const TTesObjRef part = Part("Other", "local a = 1\nlocal b = 2\n");
    // The line number does occur in this script and is run, so only the reference can keep the
    // breakpoint from stopping it.
    Handshake("(8,999999);2");
    ASSERT_TRUE(Run(part));
    EXPECT_TRUE(editor.NothingArrives(200));
}

// Depths: the chunk 1, outer 2, deep 3, leaf 4.
const char* const kSteps = "local function leaf()\n"     // 1
                           "  return 1\n"                // 2
                           "end\n"                       // 3
                           "local function deep()\n"     // 4
                           "  local v = 0\n"             // 5
                           "  v = v + 1\n"               // 6
                           "  v = v + 1\n"               // 7
                           "  v = v + 1\n"               // 8
                           "  v = v + 1\n"               // 9
                           "  v = v + leaf()\n"          // 10
                           "  v = v + 1\n"               // 11
                           "  return v\n"                // 12
                           "end\n"                       // 13
                           "local function outer()\n"    // 14
                           "  local w = deep()\n"        // 15
                           "  return w\n"                // 16
                           "end\n"                       // 17
                           "outer()\n";                  // 18

TEST_F(LuaDebugTest, StepCommandsStopWhereTheirDepthSays) {
    const struct {
        const char* name;
        int breakpoint;
        std::vector<const char*> commands;
        std::vector<int> stops;
        std::vector<std::string> functions;
    } cases[] = {
        // A call from line 10 runs through, the next line of depth 3 stops,
        // and so does the return to depth 2.
        {"step over", 10, {"LSTO", "LSTO", "LSTO", "LCON"}, {10, 11, 12, 16}, {"deep", "deep", "deep", "outer"}},
        // Depth 3 and deeper run on; the first step at depth 2 stops.
        {"step out", 6, {"LRET", "LCON"}, {6, 16}, {"deep", "outer"}},
        // The next call stops at once, with the called function on top.
        {"step into", 10, {"LSTP", "LCON"}, {10, -1}, {"deep", "leaf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Debugger state outlives a script, so the breakpoint of the case before has to be dropped
        // first.
        debugtest::ResetDebugger();
        const TTesObjRef part = Part("Steps", kSteps);
        // Written straight into the state and followed by the hook, in place of a handshake for
        // every case.
        Debugger().breakpoints.Add(Ref(part) + ";" + std::to_string(c.breakpoint));
        InstallLuaDebugHook(L);
        for (const char* command : c.commands)
            editor.SendFrame(command);
        ASSERT_TRUE(Run(part));
        // Reads until the link falls quiet, which also leaves it empty for the next case.
        const Frames frames = Sent();
        std::vector<int> lines;
        std::vector<std::string> functions;
        for (const auto& [tag, payload] : frames) {
            if (tag != "LSTA") continue;
            const debugtest::StackMessage stack = ReadStack(payload);
            lines.push_back(stack.levels.at(0).line);
            // Level 0 is the function running at the stop, so its name tells a return to outer
            // from a further line of deep.
            functions.push_back(stack.levels.at(0).name);
        }
        // At a call event the called function has no current line yet.
        if (c.stops.back() == -1 && !lines.empty()) lines.back() = -1;
        EXPECT_EQ(lines, c.stops);
        EXPECT_EQ(functions, c.functions);
    }
}

TEST_F(LuaDebugTest, StepIntoACFunctionStopsAtItsCall) {
    const TTesObjRef part = Part("IntoC", "local a = 1\nlocal s = tostring(a)\n");
    Handshake(Ref(part) + ";2");
    editor.SendFrame("LSTP");
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK", "LSTA", "LBRK"}));
    const debugtest::StackMessage stack = ReadStack(frames[2].second);
    // The source Lua reports for a function written in C, which has no script reference to show.
    EXPECT_EQ(stack.levels.at(0).source, "=[C]");
    EXPECT_EQ(stack.levels.at(0).name, "tostring");
    EXPECT_EQ(Debugger().CurrentSource, Ref(part)) << "calls of C functions leave the source alone";
}

// The hook polls the link every 10001 calls: a script that never returns to
// the frame loop can still be paused, and then let go.
TEST_F(LuaDebugTest, PauseStopsAnEndlessLoopWithinTenThousandAndOneHookCalls) {
    const TTesObjRef part = Part("Endless", "local n = 0\nwhile not stop do\n  n = n + 1\nend\n");
    Handshake();
    // Already on the link when the loop starts, so the value of n at the stop shows how long the
    // hook took to poll.
    editor.SendFrame("LPAU");
    // The loop has no end of its own, so the script runs on a second thread while this one plays
    // the editor. Until that thread is done, the Lua state belongs to it and must not be touched
    // here.
    auto player = std::async(std::launch::async, [&] { return Run(part); });
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrameSkippingLog(tag, payload, 20000));
    ASSERT_EQ(tag, "LSTA");
    const debugtest::StackMessage stack = ReadStack(payload);
    // An assignment is no expression, so rawset sets the global that ends the loop. As rawset
    // returns the table it was given, "and 1" turns the answer into a plain 1 instead of all the
    // globals.
    editor.SendFrame("LVAL", "rawset(_G, 'stop', true) and 1");
    editor.SendFrame("LCON");
    ASSERT_EQ(player.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(player.get());
    // Taken from the stack read before the script was let go, so n is the count at the moment of
    // the pause.
    const debugtest::StackVariable* n = Find(stack.levels.at(0).locals, "n");
    ASSERT_NE(n, nullptr);
    // Each pass of the loop is at least one hook call.
    EXPECT_LE(std::stod(n->value), 10001.0);
}

// The hook passes over the lines of a script without breakpoints at once; one
// set while the script runs (at the hook's poll) is seen all the same. (The
// loop ends by itself too, should the breakpoint never stop it.)
TEST_F(LuaDebugTest, ABreakpointSetWhileItsScriptRunsStopsIt) {
    const TTesObjRef part =
        Part("Running", "local n = 0\nwhile not stop and n < 10000000 do\n  n = n + 1\nend\n");
    // No breakpoints yet, so the script starts as one that has nothing to stop at.
    Handshake();
    auto player = std::async(std::launch::async, [&] { return Run(part); });
    editor.SendFrame("LSET", Ref(part) + ";3");
    std::string tag, payload;
    ASSERT_TRUE(editor.ReadFrameSkippingLog(tag, payload, 20000));
    ASSERT_EQ(tag, "LSTA");
    EXPECT_EQ(ReadStack(payload).levels.at(0).line, 3);
    editor.SendFrame("LVAL", "rawset(_G, 'stop', true) and 1");
    editor.SendFrame("LCON");
    ASSERT_EQ(player.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(player.get());
}

// Whether the running thread takes line events, as seen from the script.
int LineEventsOn(lua_State* L) {
    // Lua hands a C function the thread that called it, so the mask read is that thread's own and
    // not one shared by the whole state.
    lua_pushboolean(L, (lua_gethookmask(L) & LUA_MASKLINE) != 0);
    return 1;
}

// Adds a breakpoint as a poll inside the script would.
int AddBreakpoint(lua_State* L) {
    // Takes the text an LSET message carries, a reference and a line; luaL_checkstring raises a
    // script error for anything that is not a string or number.
    Debugger().breakpoints.Add(luaL_checkstring(L, 1));
    return 0;
}

// Lua checks every instruction for a new line while line events are on:
// they are on only while a line of the running script could stop.
TEST_F(LuaDebugTest, LineEventsAreOnOnlyInAScriptWithBreakpoints) {
    const struct {
        const char* name;
        bool breakpointHere;
        bool on;
    } cases[] = {
        {"breakpoints elsewhere only", false, false},
        {"a breakpoint on a line not run", true, true},
    };
    lua_register(L, "lineevents", LineEventsOn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        debugtest::ResetDebugger();
        const TTesObjRef part = Part("Lines", "on = lineevents()\nif false then\n  on = nil\nend\n");
        // Present in both cases, so that the first one tests a script without breakpoints of its
        // own while the debugger does hold one.
        Debugger().breakpoints.Add("(8,999999);1");
        if (c.breakpointHere) Debugger().breakpoints.Add(Ref(part) + ";3");
        InstallLuaDebugHook(L);
        ASSERT_TRUE(Run(part));
        lua_getglobal(L, "on");
        EXPECT_EQ(lua_toboolean(L, -1) != 0, c.on);
        // Takes the value off again so the stack is as it was for the next case.
        lua_pop(L, 1);
    }
}

TEST_F(LuaDebugTest, AFunctionOfAScriptWithABreakpointStopsWhenAScriptWithoutCallsIt) {
    const TTesObjRef library = Part("Library", "function Greet()\n  local a = 1\n  return a\nend\n");
    const TTesObjRef caller = Part("Caller", "before = lineevents()\nlocal g = Greet()\n");
    lua_register(L, "lineevents", LineEventsOn);
    Handshake(Ref(library) + ";2");
    ASSERT_TRUE(Run(library));
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(caller));
    const Frames frames = Sent();
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK"}));
    const debugtest::StackMessage stack = ReadStack(frames[0].second);
    // The stop names the script that defined the function, not the one that called it.
    EXPECT_EQ(stack.levels.at(0).source, Ref(library));
    EXPECT_EQ(stack.levels.at(0).line, 2);
    lua_getglobal(L, "before");
    EXPECT_FALSE(lua_toboolean(L, -1)) << "the caller ran without line events";
    lua_pop(L, 1);
}

// A coroutine is a thread of its own with its own hook events: it takes line
// events again when it is resumed.
TEST_F(LuaDebugTest, AResumedCoroutineStopsAtABreakpoint) {
    const TTesObjRef body = Part("Body", "function Body()\n  coroutine.yield()\n  local y = 2\nend\n");
    // Back from the coroutine, lines are compared with Body's breakpoints
    // until the next call: no line 3 here.
    const TTesObjRef resumer =
        Part("Resumer", "local co = coroutine.create(Body) coroutine.resume(co)\ncoroutine.resume(co)\n");
    const TTesObjRef added = Part("Added", "local co = coroutine.wrap(function()\n"
                                           "  coroutine.yield()\n  local y = 2\nend)\n"
                                           "co()\naddbreakpoint(here .. ';3')\nco()\n");
    lua_register(L, "addbreakpoint", AddBreakpoint);
    // A part's reference exists only once the part is created, so the script gets its own through
    // a global.
    lua_pushstring(L, Ref(added).c_str());
    lua_setglobal(L, "here");
    Handshake(Ref(body) + ";3");
    // Defines Body without running it, so the two continues below are left for the two runs that
    // stop.
    ASSERT_TRUE(Run(body));
    editor.SendFrame("LCON");
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(resumer)) << "from a script without breakpoints";
    ASSERT_TRUE(Run(added)) << "a breakpoint added while the coroutine waits";
    const Frames frames = Sent();
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK", "LSTA", "LBRK"}));
    EXPECT_EQ(ReadStack(frames[0].second).levels.at(0).source, Ref(body));
    EXPECT_EQ(ReadStack(frames[2].second).levels.at(0).source, Ref(added));
    EXPECT_EQ(StopLines(frames), (std::vector<int>{3, 3}));
}

TEST_F(LuaDebugTest, ExpressionsAreAnsweredWithTheirValueOrTheirError) {
    const TTesObjRef part = Part("Values", "x = 5\nlocal y = x\n");
    Handshake(Ref(part) + ";2");
    editor.SendFrame("LVAL", "1 +");
    editor.SendFrame("LVAL", "x");
    editor.SendFrame("LVAL", "{5, x = true}");
    editor.SendFrame("LVAL", "nosuch.field");
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    ASSERT_EQ(frames.size(), 6u);
    debugtest::PayloadReader compileError(frames[2].second);
    EXPECT_EQ(compileError.Counted(), "1 +");
    // The expression is compiled with "return" in front, and that whole text is the chunk name in
    // the message.
    EXPECT_EQ(compileError.Counted(), "[string \"return 1 +\"]:1: unexpected symbol near <eof>");
    // The expression and its result, both with their length. An error stands where the value
    // would, so the shape of the answer is the same for both.
    EXPECT_EQ(frames[3].second, "1;x;1;5;");
    EXPECT_EQ(frames[4].second, "13;{5, x = true};9;{1=5,x=1};");
    debugtest::PayloadReader runError(frames[5].second);
    EXPECT_EQ(runError.Counted(), "nosuch.field");
    EXPECT_NE(runError.Counted().find("attempt to index a nil value"), std::string::npos);
}

TEST_F(LuaDebugTest, AnExpressionRunsWithoutStoppingOrPolling) {
    const TTesObjRef part = Part("NoNesting", "function f()\n  return 7\nend\nlocal y = f()\n");
    Handshake(Ref(part) + ";4;" + Ref(part) + ";2");
    editor.SendFrame("LVAL", "f()");
    editor.SendFrame("LCON");
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    // The answer follows the first stop directly. Had the expression stopped, an LSTA would stand
    // before the LVAL, and the nested stop would have used up a continue. The script's own call of
    // f still stops.
    EXPECT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK", "LVAL", "LSTA", "LBRK"}));
    EXPECT_EQ(StopLines(frames), (std::vector<int>{4, 2}));
}

TEST_F(LuaDebugTest, SourcesAreSentWithLineBreaksMarkedAndUnknownOnesNotAtAll) {
    const TTesObjRef part = Part("Source", "local a = 1\nlocal b = 2\n");
    Handshake(Ref(part) + ";1");
    // A well-formed reference that belongs to no object; the next request is not a reference at
    // all.
    editor.SendFrame("LSRC", "(8,999999)");
    editor.SendFrame("LSRC", "nonsense");
    editor.SendFrame("LSRC", Ref(part));
    // An Orlin script's block container answers with its source.
    TTesObjRef container =
        root.CreateObject(eBlockContainers, root.GetGameObject(), xn::GameBlockContainers, true);
    container.SetStringUtf8(xn::BlockContainerSource, TUtf8String::FromCStr("class A {\n}"), kSetQuiet);
    editor.SendFrame("LSRC", Ref(container));
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    const Frames frames = Sent();
    // Four requests but two replies: the unknown ones are passed over without even an empty
    // answer, so the editor cannot count on one reply per request.
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK", "LSRC", "LSRC"}));
    // The line break at the end of the text is marked as well, so the reply ends with a mark.
    EXPECT_EQ(frames[2].second, "local a = 1<br/>local b = 2<br/>");
    EXPECT_EQ(frames[3].second, "class A {<br/>}");
}

TEST_F(LuaDebugTest, BreakpointsChangeWhileStopped) {
    const TTesObjRef part = Part("Change", "local a = 1\nlocal b = 2\nlocal c = 3\n");
    Handshake(Ref(part) + ";1");
    editor.SendFrame("LDEL", Ref(part) + ";1");
    editor.SendFrame("LSET", Ref(part) + ";3");
    editor.SendFrame("LCON");
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run(part));
    EXPECT_EQ(StopLines(Sent()), (std::vector<int>{1, 3}));
}

TEST_F(LuaDebugTest, AScriptErrorStopsWithItsMessage) {
    const TTesObjRef part = Part("Failing", "local a = 1\nerror('boom')\n");
    // No breakpoints are set, so the stop below can come only from the error.
    Handshake();
    editor.SendFrame("LCON");
    EXPECT_FALSE(Run(part));
    const Frames frames = Sent();
    ASSERT_EQ(Tags(frames), (std::vector<std::string>{"LSTA", "LBRK"}));
    const debugtest::StackMessage stack = ReadStack(frames[0].second);
    // Lua puts the chunk and line in front of a string passed to error, so the message carries
    // both.
    EXPECT_EQ(stack.error, Where(part) + ":2: boom");
    ASSERT_GE(stack.levels.size(), 3u);
    // The error handler runs on top of the failing code, so its own function is level 0 and the
    // script's chunk comes last.
    EXPECT_EQ(stack.levels[0].name, "debugerror");
    EXPECT_EQ(stack.levels.back().source, Ref(part));
    // The stop does not replace the record: the error is kept in the list as well.
    ASSERT_EQ(LuaExceptions().size(), 1u);
}

TEST_F(LuaDebugTest, WithTheConsoleOpenAnErrorIsRecordedAndLoggedNotStopped) {
    const TTesObjRef part = Part("Open", "local secret = {1, 2}\nlocal function f(p)\n  error('late ' .. p)\nend\n"
                                         "f(secret[2])\n");
    Handshake();
    editor.SendFrame("CONS", "Console;1");
    // Serves as a marker. Frames arrive in the order they were sent, so once this one is in, the
    // CONS before it has been received too, and the Poll below can act on it without a timed wait.
    editor.SendFrame("EXIS", "sync");
    std::string sync;
    ASSERT_TRUE(DebugClient().AwaitReply(MakeDebugTag("EXIS"), sync));
    DebugClient().Poll();
    ASSERT_TRUE(Debugger().ConsoleOpenFlag);
    SetLogLevel(2);
    SetScriptErrorContext(L"ActionHook");
    {
        LogCapture log;
        EXPECT_FALSE(Run(part));
        EXPECT_NE(log.Text().find(":3: late 2"), std::string::npos) << log.Text();
        EXPECT_NE(log.Text().find("stack traceback"), std::string::npos) << log.Text();
    }
    SetLogLevel(1);
    // No continue was queued either, so a stop would have left Run waiting.
    EXPECT_TRUE(editor.NothingArrives(300)) << "no stop";
    ASSERT_EQ(LuaExceptions().size(), 1u);
    const LuaExceptionRecord& record = LuaExceptions().front();
    EXPECT_EQ(record.message, Where(part) + ":3: late 2");
    // The bare name, without the # it has in a stack message.
    EXPECT_EQ(record.context, "ActionHook");
    // debugerror, debugfunc, error, f, the chunk.
    ASSERT_EQ(record.frames.size(), 5u);
    EXPECT_EQ(record.frames[0].source, "=[C]");
    EXPECT_EQ(record.frames[3].name, "f");
    EXPECT_EQ(record.frames[3].line, 3);
    // Locals are recorded as name, blank and value; f was called with secret[2], which is 2.
    EXPECT_EQ(record.frames[3].locals, std::vector<std::string>{"p 2"});
    EXPECT_EQ(record.frames[4].source, Ref(part));
    // The line of the call to f, where the chunk was when the error occurred.
    EXPECT_EQ(record.frames[4].line, 5);
    ASSERT_FALSE(record.frames[4].locals.empty());
    EXPECT_EQ(record.frames[4].locals[0], "secret {1=1,2=2}");
    ASSERT_EQ(record.frames[4].upvalues.size(), 1u);
    // Only the beginning is compared, as the rest lists the globals of the whole environment.
    EXPECT_EQ(record.frames[4].upvalues[0].rfind("_ENV {", 0), 0u) << "expanded";
}

TEST_F(LuaDebugTest, TheOldestErrorRecordGivesWayAfterAThousandAndOne) {
    // With the console open errors are recorded without a stop, so the loop needs no editor to
    // answer it.
    Debugger().ConsoleOpenFlag = true;
    const TTesObjRef part = Part("Many", "error(tostring(count))\n");
    SetLogLevel(-1);
    for (int i = 1; i <= 1002; ++i) {
        // Puts the number of the round into the message, which later shows which records are left.
        lua_pushinteger(L, i);
        lua_setglobal(L, "count");
        Run(part);
    }
    // 1002 errors against room for 1001: the record of round 1 is dropped, and the list runs from
    // 2 to 1002.
    ASSERT_EQ(LuaExceptions().size(), 1001u);
    EXPECT_EQ(LuaExceptions().front().message, Where(part) + ":1: 2");
    EXPECT_EQ(LuaExceptions().back().message, Where(part) + ":1: 1002");
}

TEST_F(LuaDebugTest, NotConnectedAStopDoesNothing) {
    const TTesObjRef part = Part("Alone", "local a = 1\nerror('alone')\n");
    Handshake(Ref(part) + ";1");
    // Disconnects after the handshake, so the breakpoint and the hook are in place and only the
    // link is gone.
    DebugClient().Disconnect();
    EXPECT_FALSE(Run(part));
    EXPECT_EQ(LuaExceptions().size(), 1u) << "errors are still recorded";
}

} // namespace
