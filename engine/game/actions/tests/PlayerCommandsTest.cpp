// The player's script commands called from Lua the way a game's scripts call
// them: the globals and their syntax records, results and failures, and the
// work of the action, tween, event, window, screenshot, property and shader
// commands.

#include "game/actions/commands/PlayerCommands.h"
#include "RecordingGraphics.h"
#include "data/schema/GameXmlIds.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/commands/PlayerCommand.h"
#include "game/actions/tests/PlayerCommandsFixture.h"
#include "game/control/PlayerState.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "game/services/TGameController.h"
#include "lua/BuiltinGlobals.h"
#include "lua/CommandSystem.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/tests/LogCapture.h"
#include "render/renderer/RenderOptions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using controltest::EvalLua;

using PlayerCommandsTest = PlayerCommandsFixture;

// The count and the two pinned names fix the table's order as well as its size: 48 is the last
// index of 49 entries. A command added, removed or moved makes this test fail, so the numbers here
// change together with the table.
TEST_F(PlayerCommandsTest, EveryCommandIsAGlobalWithASyntaxRecord) {
    ASSERT_EQ(PlayerCommandCount(), 49u);
    for (size_t i = 0; i < PlayerCommandCount(); ++i) {
        const char* name = PlayerCommandName(i);
        // lua_getglobal pushes a value whatever it finds, so the pop below has to follow on each
        // turn or the stack of the shared Lua state grows by one per command.
        EXPECT_EQ(lua_getglobal(EngineLuaState(), name), LUA_TFUNCTION) << name;
        lua_pop(EngineLuaState(), 1);
        EXPECT_NE(FindCommandSyntax(name), nullptr) << name;
        EXPECT_TRUE(IsBuiltinGlobal(wxString::FromCStr(name))) << name << " is no game global to save";
    }
    EXPECT_EQ(PlayerCommandName(29), std::string("replaceGame"));
    EXPECT_EQ(PlayerCommandName(48), std::string("createEvent"));
}

// Six of the eight arguments of startObjectTween are mandatory, which is why the calls further
// down may end after the easing function.
TEST_F(PlayerCommandsTest, SyntaxRecordsKeepArgumentsInDeclarationOrder) {
    const TCommandSyntax* tween = FindCommandSyntax("startObjectTween");
    ASSERT_NE(tween, nullptr);
    EXPECT_EQ(tween->ArgumentTypes().size(), 8u);
    EXPECT_EQ(tween->MandatoryCount(), 6);
    EXPECT_EQ(tween->ArgumentDocs().front().first, wxString(L"target"));
    EXPECT_EQ(tween->Version(), wxString(L"4.0"));
    const TCommandSyntax* client = FindCommandSyntax("initGameClient");
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->ArgumentTypes().size(), 5u);
    EXPECT_EQ(client->ArgumentDocs().size(), 2u); // the three trailing strings are undocumented
    EXPECT_TRUE(FindCommandSyntax("startAction")->Version().IsEmpty());
}

// Clearing the table removes the syntax records but leaves the Lua globals in place, so the call
// still reaches the command. It then writes a log line and returns without raising a Lua error.
TEST_F(PlayerCommandsTest, MissingSyntaxLogsAndReturnsNothing) {
    ClearCommandTable();
    // select('#', ...) counts the returned values, which tells a call that returns nothing (0)
    // from one that returns nil (1).
    EXPECT_EQ(ErrorOf("count = select('#', stopAction(''))"), "");
    EXPECT_EQ(EvalLua("count"), "0");
    EXPECT_TRUE(Logged("No syntax defined for command stopAction"));
}

TEST_F(PlayerCommandsTest, CommandsWithoutResultReturnNoValue) {
    EXPECT_EQ(ErrorOf("count = select('#', stopAction(''))"), "");
    EXPECT_EQ(EvalLua("count"), "0");
    // An empty object result is a value: the empty object.
    EXPECT_EQ(ErrorOf("count = select('#', startAction(''))"), "");
    EXPECT_EQ(EvalLua("count"), "1");
}

// The plain call takes and holds a screen picture, and the flag in either spelling lets it go. The
// picture is taken anew on each turn, because the second spelling would otherwise have nothing to
// clear and pass without being tried.
TEST_F(PlayerCommandsTest, ShortAndLongFlagNamesHaveOneEffect) {
    for (const char* flag : {"clr", "clear"}) {
        ASSERT_EQ(ErrorOf("createScreenshot()"), "");
        EXPECT_TRUE(GetRenderer()->IsScreenPictureHeld());
        ASSERT_EQ(ErrorOf(std::string("createScreenshot({flags=1, ") + flag + "=true})"), "");
        EXPECT_FALSE(GetRenderer()->IsScreenPictureHeld()) << flag;
    }
}

// The Lua error names just the command, while the reason goes to the log, so each case checks both
// texts. Brightness is tried on both sides of its range, with -1 and 201. The last case fails at
// the syntax check before the command does any work, and its empty log text matches whatever was
// logged.
TEST_F(PlayerCommandsTest, RefusedCallsRaiseTheirErrors) {
    struct Case {
        const char* code;
        const char* error;
        const char* logged;
    };
    const Case cases[] = {
        {"unregisterEventHandler('foo', 'f')", "Failed to execute command unregisterEventHandler",
         "Unsupported event 'foo'."},
        {"unregisterEventHandler('animationStarted', 'f')",
         "Failed to execute command unregisterEventHandler", "Unsupported event 'animationStarted'."},
        {"registerEventHandler('MainLoop', 'f')", "Failed to execute command registerEventHandler",
         "Unsupported event 'MainLoop'."},
        {"registerEventHandler('keyEvent', 'f', {1})", "Failed to execute command registerEventHandler",
         "The parameter \"eventFlags\" cannot be specified for the event 'keyEvent'."},
        {"registerHookFunction('textrender', 'f')", "Failed to execute command registerHookFunction",
         "Unsupported hook 'textrender'."},
        {"startTween('v', 0, 1, 100, 33)", "Failed to execute command startTween",
         "Unsupported property '33'."},
        {"startObjectTween(game, VGameScrollPosition, 0, 1, 100, -1)",
         "Failed to execute command startObjectTween", "Unsupported property '-1'."},
        {"setWindowBrightness(201)", "Failed to execute command setWindowBrightness",
         "Window brightness is out of range."},
        {"setWindowBrightness(-1)", "Failed to execute command setWindowBrightness",
         "Window brightness is out of range."},
        {"createScreenshot('shot.jpg')", "Failed to execute command createScreenshot",
         "Screenshot can only be saved to a file with .png file extension."},
        {"createScreenshot('shot.png', {flags=1, clear=true})", "Failed to execute command createScreenshot",
         "When the flag 'clear' is specified the 'saveTo' Parameter is not allowed."},
        {"getProperty('Platform')", "Failed to execute command getProperty",
         "Unsupported property 'Platform'."},
        {"createEvent('eevtMouseWheelUp')", "Failed to execute command createEvent",
         "Unsupported event 'eevtMouseWheelUp'."},
        {"startAction()", "Invalid syntax for command startAction", ""},
    };
    for (const Case& c : cases) {
        log.reset(); // the old capture lets go of the log before the new one takes it
        log = std::make_unique<LogCapture>();
        // The streamed ErrorOf runs the code a second time, but gtest evaluates it just when the
        // expectation fails, so a passing case executes its command once.
        EXPECT_TRUE(Raises(c.code, c.error)) << c.code << ": " << ErrorOf(c.code);
        EXPECT_TRUE(Logged(c.logged)) << c.code;
    }
}

// A command that fails, counting how many of it are alive.
class CmdCountedFailure : public TPlayerCommand<CmdCountedFailure> {
public:
    // The syntax record and the global in the test below are registered under this same text.
    static constexpr const char* kName = "countedFailure";
    // Constructor and destructor keep this balanced, so zero means that no instance is left.
    static inline int alive = 0;
    CmdCountedFailure() { ++alive; }
    ~CmdCountedFailure() override { --alive; }
    bool Run() override { return Execute(); }
    bool Execute() override { return false; }
};

// A message handler for xpcall. Lua calls it at the point of the error, before the stack unwinds,
// so the stored count is the number of commands alive at that moment. After setglobal has popped
// the integer, the error message is on top again and is returned unchanged.
int AliveWhenRaised(lua_State* L) {
    lua_pushinteger(L, CmdCountedFailure::alive);
    lua_setglobal(L, "aliveAtError");
    return 1;
}

// A Lua error may leave a C++ frame by longjmp, which runs no destructors. A command object still
// on the stack at that point would leak whatever it holds, so it has to be destroyed before the
// error is raised.
TEST_F(PlayerCommandsTest, AFailedCommandIsGoneBeforeItsErrorIsRaised) {
    // Without a syntax record the call would merely log and return. No error would be raised and
    // the handler would not run.
    RegisterCommandSyntax(L"countedFailure", std::make_unique<TCommandSyntax>());
    lua_State* L = EngineLuaState();
    lua_register(L, "countedFailure", &CmdCountedFailure::LuaEntry);
    lua_register(L, "aliveWhenRaised", AliveWhenRaised);
    // xpcall catches the command's error, so the chunk itself runs through and ErrorOf stays empty
    // although the command failed.
    EXPECT_EQ(ErrorOf("xpcall(countedFailure, aliveWhenRaised)"), "");
    EXPECT_EQ(EvalLua("aliveAtError"), "0");
    EXPECT_EQ(CmdCountedFailure::alive, 0);
}

// Object tweens are unique per object and field. The second call differs in start, target,
// duration and easing, and still takes the place of the first instead of running beside it.
TEST_F(PlayerCommandsTest, ASecondObjectTweenOfOneFieldReplacesTheFirst) {
    ASSERT_EQ(
        ErrorOf("startObjectTween(game, VGameScrollPosition, {x=0,y=0}, {x=100,y=0}, 3000, easeBackInOut)"),
        "");
    ASSERT_EQ(
        ErrorOf("startObjectTween(game, VGameScrollPosition, {x=5,y=6}, {x=50,y=60}, 1000, easeLinearIn)"),
        "");
    const auto& tweens = control->GetTweenLists().objectTweens;
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_EQ(tweens[0].fieldId, xn::GameScrollPosition);
    // A point field is tweened as two numbers: first carries x and second carries y, so
    // {x=50,y=60} arrives as 50 and 60.
    EXPECT_DOUBLE_EQ(tweens[0].first.to, 50);
    EXPECT_DOUBLE_EQ(tweens[0].second.to, 60);
}

TEST_F(PlayerCommandsTest, TheToMethodTakesFieldNamesInEveryForm) {
    for (const char* name : {"VGameScrollPosition", "GameScrollPosition", "ScrollPosition"}) {
        // Dropping the tween of the turn before makes the one entry found below belong to the
        // spelling under test. Otherwise a name that started nothing could pass on the leftover.
        control->GetTweenLists().Clear();
        ASSERT_EQ(ErrorOf(std::string("game:to(500, {") + name + "={x=10,y=20}})"), "") << name;
        const auto& tweens = control->GetTweenLists().objectTweens;
        ASSERT_EQ(tweens.size(), 1u) << name;
        EXPECT_EQ(tweens[0].fieldId, xn::GameScrollPosition);
        EXPECT_DOUBLE_EQ(tweens[0].second.to, 20);
    }
}

TEST_F(PlayerCommandsTest, TheToMethodRefusesAnUnknownField) {
    EXPECT_EQ(ErrorOf("game:to(500, {x=1})").find("TesObjTo: field x not found") != std::string::npos, true);
    // The same unknown field on the empty object reports the object and not the field, so the
    // object is checked first.
    EXPECT_TRUE(Raises("emptyObject:to(500, {x=1})", "TesObjTo: object is empty"));
    EXPECT_EQ(ErrorOf("game:to(500, {GameName=3})"), ""); // a string field starts nothing
    // Neither the two refused calls nor the ignored string field may leave a tween behind.
    EXPECT_TRUE(control->GetTweenLists().objectTweens.empty());
}

// The variable's name is the key: the second call replaces the entry of the first although
// duration, values and trailing arguments differ. The remaining target is 10, not 100.
TEST_F(PlayerCommandsTest, TweensOfOneVariableReplaceEachOther) {
    ASSERT_EQ(ErrorOf("startTween('fade', 0, 100, 0, easeLinearIn)"), "");
    ASSERT_EQ(ErrorOf("startTween('fade', 5, 10, 200, easeLinearIn, false, false, 'done')"), "");
    const auto& tweens = control->GetTweenLists().luaVariableTweens;
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_DOUBLE_EQ(tweens[0].tween.to, 10);
}

// A mouse handler registered without codes is stored with all 18 of them. Registering the same
// function again with {1, 2} neither adds a second entry nor narrows the first. The main loop list
// likewise holds a function once, and removing a name that is not in it is no error.
TEST_F(PlayerCommandsTest, MouseHandlersWithoutCodesTakeEveryMouseEvent) {
    ASSERT_EQ(ErrorOf("registerEventHandler('mouseEvent', 'onMouse')"), "");
    ASSERT_EQ(ErrorOf("registerEventHandler('mouseEvent', 'onMouse', {1, 2})"), "");
    const auto& mouse = control->GetLuaHandlers().mouse;
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0].codes.size(), 18u);
    ASSERT_EQ(ErrorOf("registerEventHandler('mainLoop', 'tick')"), "");
    ASSERT_EQ(ErrorOf("registerEventHandler('mainLoop', 'tick')"), "");
    EXPECT_EQ(control->GetLuaHandlers().mainLoop.size(), 1u);
    EXPECT_EQ(ErrorOf("unregisterEventHandler('mainLoop', 'never')"), "");
    EXPECT_EQ(ErrorOf("unregisterEventHandler('mainLoop', 'tick')"), "");
    EXPECT_TRUE(control->GetLuaHandlers().mainLoop.empty());
}

// The viewport scales first and shifts afterwards: 1920/1280 and 1080/720 are both 1.5, so x = 640
// * 1.5 + 0 = 960 and y = 360 * 1.5 + 60 = 600. Adding the offset before scaling would give 630
// for y.
TEST_F(PlayerCommandsTest, GamePositionsMapIntoTheViewport) {
    const wxPoint window =
        GameToWindowPosition(wxPoint(640, 360), wxPoint(1280, 720), TViewport{0, 60, 1920, 1080});
    EXPECT_EQ(window.x, 960);
    EXPECT_EQ(window.y, 600);
}

// A value inside the range is accepted without an error, yet the getter still answers 100, so a
// script can't read back what it set.
TEST_F(PlayerCommandsTest, WindowBrightnessStaysAtItsFixedValue) {
    ASSERT_EQ(ErrorOf("setWindowBrightness(50)"), "");
    EXPECT_EQ(EvalLua("getWindowBrightness()"), "100");
}

TEST_F(PlayerCommandsTest, PropertiesOfTheRunningSystem) {
    // display_resolution is answered from this viewport, offset included: the 60 read back as y
    // below is the top edge, not a size.
    PlayerState().viewport = TViewport{0, 60, 1920, 1080};
    EXPECT_EQ(EvalLua("getProperty('platform')"), "linux");
    EXPECT_EQ(EvalLua("tostring(getProperty('eos_ready'))"), "false");
    EXPECT_EQ(EvalLua("getProperty('display_resolution').y"), "60");
    EXPECT_EQ(EvalLua("getProperty('display_resolution').width"), "1920");
    struct Saved {
        const char* name;
        // Empty means the variable was not set at all, which the restore below has to tell from a
        // variable set to an empty text.
        std::optional<std::string> value;
    };
    Saved saved[] = {{"LANGUAGE", {}}, {"LANG", {}}};
    for (Saved& s : saved) {
        // The value is copied into a string because the pointer from getenv may become invalid
        // once the environment is changed.
        if (const char* v = std::getenv(s.name)) s.value = v;
        unsetenv(s.name);
    }
    // No language set gives an empty string, whereas a locale that is set but not recognised gives
    // "unknown" further down. The language code is the locale without its encoding: de_DE.UTF-8
    // becomes de_DE.
    EXPECT_EQ(EvalLua("getProperty('system_language')"), "");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(EvalLua("getProperty('system_language_code')"), "de_DE");
    setenv("LANG", "xx_YY", 1);
    EXPECT_EQ(EvalLua("getProperty('system_language')"), "unknown");
    // The environment belongs to the whole test process, so it is put back for later tests. The
    // checks above are EXPECTs, which don't leave the function on failure, so this loop is still
    // reached.
    for (Saved& s : saved)
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
}

// With two corners the answer is false even though (1,1) lies on the line between them. The
// triangle covers the points whose y is below x, up to x = 10, so (2,1) is inside and (1,5) is
// outside.
TEST_F(PlayerCommandsTest, PolygonsNeedThreeCorners) {
    EXPECT_EQ(EvalLua("tostring(isPointInsidePolygon({x=1,y=1}, {{x=0,y=0},{x=10,y=10}}))"), "false");
    EXPECT_EQ(EvalLua("tostring(isPointInsidePolygon({x=2,y=1}, {{x=0,y=0},{x=10,y=0},{x=10,y=10}}))"),
              "true");
    EXPECT_EQ(EvalLua("tostring(isPointInsidePolygon({x=1,y=5}, {{x=0,y=0},{x=10,y=0},{x=10,y=10}}))"),
              "false");
}

class SyntheticEventsTest : public PlayerCommandsTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        // Events left over from earlier tests would shift the indices the tests read, so the queue
        // is emptied before the fixture starts.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PlayerCommandsTest::SetUp();
    }
    void TearDown() override {
        // Teardown reverses the setup: the game control goes first, while the event subsystem is
        // still running.
        PlayerCommandsTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // The events the commands made: the display the suite shares sends its
    // own (a keymap or window change made by another test's program).
    static std::vector<SDL_Event> Queued() {
        // SDL_GETEVENT takes the events off the queue, at most 16 per call, so a second call sees
        // just what came later. SDL reports failure as a negative count, which becomes an empty
        // list.
        std::vector<SDL_Event> events(16);
        const int count = SDL_PeepEvents(events.data(), 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        events.resize(count > 0 ? count : 0);
        std::erase_if(events, [](const SDL_Event& e) {
            return e.type == SDL_WINDOWEVENT || e.type == SDL_SYSWMEVENT || e.type == SDL_KEYMAPCHANGED ||
                   e.type == SDL_DISPLAYEVENT || e.type == SDL_CLIPBOARDUPDATE ||
                   e.type == SDL_AUDIODEVICEADDED || e.type == SDL_AUDIODEVICEREMOVED;
        });
        return events;
    }
};

// The arguments after the event's name are checked where they land in the SDL event: 48 as the key
// symbol with no modifier, 2 as the axis. The position's x becomes the axis value, and -32768, the
// lowest 16-bit number, has to come through unclamped.
TEST_F(SyntheticEventsTest, WheelKeyAndPadEventsAreQueued) {
    EXPECT_EQ(EvalLua("tostring(createEvent('eEvtMouseWheelUp'))"), "true");
    EXPECT_EQ(EvalLua("tostring(createEvent('eEvtKeyDown', {x=0,y=0}, 48))"), "true");
    EXPECT_EQ(EvalLua("tostring(createEvent('eEvtControllerAxis', {x=-32768,y=0}, 2, 0))"), "true");
    const std::vector<SDL_Event> events = Queued();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, SDL_MOUSEWHEEL);
    EXPECT_EQ(events[0].wheel.y, 1);
    EXPECT_EQ(events[1].type, SDL_KEYDOWN);
    EXPECT_EQ(events[1].key.keysym.sym, 48);
    EXPECT_EQ(events[1].key.keysym.mod, 0);
    EXPECT_EQ(events[2].type, SDL_CONTROLLERAXISMOTION);
    EXPECT_EQ(events[2].caxis.axis, 2);
    EXPECT_EQ(events[2].caxis.value, -32768);
}

// These two events act on the game controller directly and put nothing in the SDL queue. The mouse
// move turns (12000,-500) into a cursor velocity of (6,0), while the character move passes 9000 on
// as it is, not reduced by the 8000 given with it.
TEST_F(SyntheticEventsTest, AxisMovesSteerWithoutAnEvent) {
    EXPECT_EQ(EvalLua("tostring(createEvent('eEvtControllerAxisMouseMove', {x=12000,y=-500}, 8000, 6000))"),
              "true");
    EXPECT_EQ(EvalLua("tostring(createEvent('eEvtControllerAxisCharacterMove', {x=0,y=9000}, 8000))"), "true");
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(control->GetGameController().CursorVelocity(), wxPoint(6, 0));
    EXPECT_EQ(control->GetGameController().WalkDirection(), wxPoint(0, 9000));
}

// The sources are pasted between single quotes into Lua code, so they must not contain a single
// quote, a backslash or a line break.
const char* const kVertex = "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }";
// Declares an int, a float, a matrix and a vector uniform, one for each value kind the uniform
// test sets.
const char* const kFragment =
    "uniform int n; uniform float f; uniform mat4 m; uniform vec2 v; void main() { gl_FragColor = vec4(f); }";

// A shader's number is its place in the list counted from one. A failed compile still takes a
// place: the list has two entries after it, and the next shader gets 3 rather than 2.
TEST_F(PlayerCommandsTest, ShadersAreNumberedInTheOrderCompiled) {
    const std::string compile = std::string("shaderCompile('") + kVertex + "', '" + kFragment + "')";
    EXPECT_EQ(EvalLua(compile), "1");
    EXPECT_TRUE(Raises("shaderCompile('KSCBIN!!!!')", "Failed to execute command shaderCompile"));
    EXPECT_TRUE(Logged("decompressing shader failed"));
    EXPECT_EQ(RuntimeShaderList().size(), 2u);
    EXPECT_EQ(EvalLua(compile), "3");
}

TEST_F(PlayerCommandsTest, ShaderUniformsByValueKind) {
    ASSERT_EQ(EvalLua(std::string("shaderCompile('") + kVertex + "', '" + kFragment + "')"), "1");
    // Shader number 1 is list entry 0. The cast relies on the test's renderer creating
    // RecordingShader objects.
    auto* shader = static_cast<RecordingShader*>(RuntimeShaderList()[0]);
    // The prefix _i_ asks for an integer and is cut from the name: the uniform set is "n", and 2.9
    // is truncated to 2.
    ASSERT_EQ(ErrorOf("shaderUniform(1, '_i_n', 2.9)"), "");
    ASSERT_NE(shader->FindUniform("n"), nullptr);
    EXPECT_EQ(shader->FindUniform("n")->ints, std::vector<int32_t>{2});
    ASSERT_EQ(ErrorOf("shaderUniform(1, 'm', {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1})"), "");
    ASSERT_NE(shader->FindUniform("m"), nullptr);
    EXPECT_EQ(shader->FindUniform("m")->kind, TUniformKind::Mat4);
    // Sixteen numbers make a matrix, but five fit no uniform kind. The call then sets nothing and
    // raises nothing, as does shader number 0 below. A boolean value, by contrast, is an error.
    ASSERT_EQ(ErrorOf("shaderUniform(1, 'v', {1,2,3,4,5})"), "");
    EXPECT_EQ(shader->FindUniform("v"), nullptr);
    EXPECT_EQ(ErrorOf("shaderUniform(0, 'f', 1.5)"), "");
    EXPECT_EQ(shader->FindUniform("f"), nullptr);
    EXPECT_TRUE(Raises("shaderUniform(1, 'f', true)", "Failed to execute command shaderUniform"));
}

// A pass number may replace an existing configuration or add the next one, but may not leave a
// gap. With two configurations present, 3 is refused and 2 is accepted, which makes three.
TEST_F(PlayerCommandsTest, RenderPassConfigurationsAreNumberedFromZero) {
    // The unknown key is logged and skipped, and the rest of the pass still takes effect. No pass
    // number is given here, and the configuration becomes number 0.
    ASSERT_EQ(ErrorOf("shaderSetOptions({{shader=1, comp_src=8, comp_dst=11, bogus=1}, renderbuffers=2})"),
              "");
    ASSERT_EQ(ErrorOf("shaderSetOptions({{source=1}}, 1)"), "");
    EXPECT_TRUE(Raises("shaderSetOptions({}, 3)", "Failed to execute command shaderSetOptions"));
    EXPECT_TRUE(Logged("invalid pass number 3"));
    EXPECT_TRUE(Logged("ShaderSetOptions: bogus option not recognized"));
    ASSERT_EQ(ErrorOf("shaderSetOptions({}, 2)"), "");
    ASSERT_EQ(PassChains().size(), 3u);
    ASSERT_EQ(PassChains()[0].size(), 1u);
    const TRenderPass& pass = PassChains()[0][0];
    EXPECT_EQ(pass.shader, 1);
    EXPECT_EQ(pass.comp_src, 9);               // one minus destination colour
    EXPECT_EQ(pass.comp_dst, 2);               // out of range: one
    EXPECT_EQ(PassChains()[1][0].comp_dst, 1); // zero by default
    // The count was given in the first call, and the later calls, which don't mention it, leave it
    // at 2.
    EXPECT_EQ(RenderBufferCount(), 2);
}

} // namespace
