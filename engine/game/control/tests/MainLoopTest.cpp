// The per-frame update: its frame time, the order of its steps, what stands
// still while the engine update is paused, the skipped update after the
// intro, the tween lists, the quake, and the Lua handlers and engine events
// it hands out.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/EngineEvents.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "orlin/runtime/HandlerLists.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using controltest::StepLog;
using controltest::TestClock;

// Drives the loop by hand. The clock moves only in Frame, so frame times are exact, and the logged
// step names show what ran. A test that depends on time calls Frame(0) first, because the first
// frame only starts the clock.
class MainLoop : public controltest::GameControlTest {
protected:
    // One frame that took frameTime milliseconds.
    void Frame(uint64_t frameTime) {
        TestClock::now += frameTime;
        control->MainLoop();
    }
    TTesObjRef MakeValue() { return playertest::MakeObject(*control->GetGame(), eValues, "Meter"); }
    // ValueInt of the object from 0 to 100, linearly, over the duration.
    static ObjectTween ValueTween(const TTesObjRef& value, double duration) {
        ObjectTween tween;
        tween.first.Init(EaseLinearIn, false, false, 0, 100, duration);
        // A tween has two parts, and fields with one number use the first. The second runs from 0
        // to 0 and matters only for points.
        tween.second.Init(EaseLinearIn, false, false, 0, 0, duration);
        tween.object = value;
        tween.fieldId = xn::ValueInt;
        return tween;
    }
};

TEST_F(MainLoop, AFrameOf300MsOrMoreCountsAs50) {
    struct Case {
        uint64_t delta, counted;
    };
    Frame(0); // the first frame starts the clock
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{299, 299}, Case{300, 50}, Case{5000, 50}}) {
        SCOPED_TRACE(c.delta);
        // The timer adds up the counted frame times. Emptied before each frame, it shows that
        // frame alone: 299 stays 299, while 300 is taken as a stall and counts as 50.
        control->ResetTextSkipTimer();
        Frame(c.delta);
        EXPECT_EQ(control->GetTextSkipTimer(), c.counted);
    }
}

TEST_F(MainLoop, TheStepsRunInTheirOrder) {
    // The paused test below lists no handler, so the missing MainLoopHandlers step there tells
    // nothing about the pause.
    control->GetLuaHandlers().mainLoop.push_back("onFrame");
    Frame(16);
    // The whole sequence is compared, so a new logged step needs its place here and, if it also
    // runs during a pause, in the list of the next test.
    const std::vector<std::string> expected = {"PumpLuaCurlTransfers", "FrameTime",
                                               "TextSkipTimer",        "EngineEvents",
                                               "UpdateScrolling",      "FrameEventReceivers",
                                               "Animations",           "Characters",
                                               "CursorLook",           "Texts",
                                               "ResumeDueScripts",     "UpdateActions",
                                               "DeleteFinishedActions",
                                               "EdgeScrolling",        "Sound",
                                               "SweepTextureCache",    "Tweens",
                                               "MainLoopHandlers",     "Plugins",
                                               "StoreClients",         "Quake",
                                               "EntitySystems",        "GameBehaviours",
                                               "PictureHandOver"};
    EXPECT_EQ(StepLog::steps, expected);
}

TEST_F(MainLoop, APausedEngineUpdateStopsWhatMovesTheScene) {
    control->pauseEngineUpdate = true;
    Frame(16);
    // Scrolling, animations, characters, texts, edge scrolling and tweens drop out. Scripts that
    // are due and actions still run, so a script or an action can go on working during the pause.
    const std::vector<std::string> expected = {"PumpLuaCurlTransfers",
                                               "FrameTime",
                                               "TextSkipTimer",
                                               "EngineEvents",
                                               "FrameEventReceivers",
                                               "CursorLook",
                                               "ResumeDueScripts",
                                               "UpdateActions",
                                               "DeleteFinishedActions",
                                               "Sound",
                                               "SweepTextureCache",
                                               "Plugins",
                                               "StoreClients",
                                               "Quake",
                                               "EntitySystems",
                                               "GameBehaviours",
                                               "PictureHandOver"};
    EXPECT_EQ(StepLog::steps, expected);
}

TEST_F(MainLoop, ASkippedUpdateStillRestartsTheFrameClock) {
    Frame(0);
    control->SkipNextUpdate();
    StepLog::steps.clear();
    // The frame time is still taken although the update stops right after it. Otherwise these 4000
    // ms would fall to the next frame, which would count as 50 and not as its own 20.
    Frame(4000); // the intro video played meanwhile
    EXPECT_EQ(StepLog::steps, (std::vector<std::string>{"PumpLuaCurlTransfers", "FrameTime"}));
    EXPECT_EQ(control->GetTextSkipTimer(), 0u);
    // The flag stays up until something is drawn. Without this call the next frame would be
    // skipped as well.
    control->DrawFrame(false);
    EXPECT_FALSE(control->IsUpdateSkipped()) << "the drawing clears the flag";
    Frame(20);
    EXPECT_EQ(control->GetTextSkipTimer(), 20u);
}

TEST_F(MainLoop, AnObjectTweenRunsPausesAndEnds) {
    TTesObjRef value = MakeValue();
    control->AddObjectTween(ValueTween(value, 100));
    Frame(0);
    Frame(50);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 50);
    control->pauseEngineUpdate = true;
    // The clock moves on during the pause but the tween does not. It stays at 50 of its 100 ms, so
    // the 50 ms frame after the pause brings it exactly to its end.
    Frame(30);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 50) << "paused tweens stand still";
    EXPECT_EQ(control->GetTweenLists().objectTweens.size(), 1u);
    control->pauseEngineUpdate = false;
    Frame(50);
    EXPECT_EQ(value.GetInt(xn::ValueInt), 100);
    EXPECT_TRUE(control->GetTweenLists().objectTweens.empty()) << "a finished tween leaves its list";
}

TEST_F(MainLoop, ObjectTweensReplaceTheirLikeAndEndWithTheirObject) {
    TTesObjRef value = MakeValue();
    ObjectTween tween = ValueTween(value, 1000);
    control->AddObjectTween(tween);
    control->AddObjectTween(tween);
    // The same object with another field is a tween of its own. Three calls therefore leave two
    // entries, since the second replaced the first.
    tween.fieldId = xn::ValueFloat;
    control->AddObjectTween(tween);
    EXPECT_EQ(control->GetTweenLists().objectTweens.size(), 2u) << "one per object and field";
    TTesObjRef(value).DeleteObject();
    Frame(0);
    // Only 10 of the 1000 ms have passed, so the tweens leave because their object is gone and not
    // because they are done.
    Frame(10);
    EXPECT_TRUE(control->GetTweenLists().objectTweens.empty());
}

TEST_F(MainLoop, AnObjectTweenWritesItsFieldByItsType) {
    TTesObjRef door = playertest::MakeObject(*control->GetGame(), eObjects, "Door");
    ObjectTween point;
    point.first.Init(EaseLinearIn, false, false, 0, 10, 100);
    point.second.Init(EaseLinearIn, false, false, 0, 5, 100);
    point.object = door;
    point.fieldId = xn::ObjectPosition;
    // Step is called directly, without the control. A point takes x from the first part and y from
    // the second, which halfway gives 5 and 2.5.
    EXPECT_TRUE(point.Step(50));
    EXPECT_EQ(door.GetPoint(xn::ObjectPosition), wxPoint(5, 2)) << "2.5 truncates to 2";
    TTesObjRef value = MakeValue();
    value.SetStringWx(xn::ValueString, wxString(L"kept"), kSetQuiet);
    ObjectTween text = ValueTween(value, 100);
    text.fieldId = xn::ValueString;
    // The refusal comes at half the duration, so the false is due to the field's type and not to
    // the end of the tween.
    EXPECT_FALSE(text.Step(50)) << "a string field cannot be tweened";
    EXPECT_EQ(value.GetStringWx(xn::ValueString), wxString(L"kept"));
}

TEST_F(MainLoop, TheQuakeShakesOnlyAxesWithForce) {
    Game().SetBool(xn::GameQuake, true, kSetQuiet);
    Game().SetInt(xn::GameQuakeSpeed, 0, kSetQuiet);
    Game().SetInt(xn::GameQuakeForceX, 0, kSetQuiet);
    Game().SetInt(xn::GameQuakeForceY, 3, kSetQuiet);
    Frame(0);
    bool moved = false;
    // A shaking axis may well land on 0 in a single frame, so the test asks only that some of the
    // 50 frames move.
    for (int frame = 0; frame < 50; ++frame) {
        Frame(16);
        const wxPoint offset = control->GetQuakeOffset();
        EXPECT_EQ(offset.x, 0);
        // A force of 3 gives offsets from -3 to 2: the upper end stays one short of the force.
        EXPECT_GE(offset.y, -3);
        EXPECT_LE(offset.y, 2);
        moved |= offset.y != 0;
    }
    EXPECT_TRUE(moved);
    Game().SetBool(xn::GameQuake, false, kSetQuiet);
    // The offset is reset by the next frame, not by clearing the game's flag.
    Frame(16);
    EXPECT_EQ(control->GetQuakeOffset(), wxPoint(0, 0));
}

struct CountingReceiver : TEventHandlerInterface {
    std::vector<int32_t> codes;
    void HandleEvent(int32_t code, TTessarlineObject*) override { codes.push_back(code); }
};

TEST_F(MainLoop, FrameEventReceiversHearEveryFrameOnce) {
    CountingReceiver receiver;
    control->AddFrameEventReceiver(&receiver);
    // Adding the same receiver again changes nothing: two frames give two codes below, not four.
    control->AddFrameEventReceiver(&receiver);
    Frame(16);
    Frame(16);
    EXPECT_EQ(receiver.codes, (std::vector<int32_t>{194, 194}));
    // The control keeps the receiver's address, so it has to be taken out before this local object
    // goes away.
    control->RemoveFrameEventReceiver(&receiver);
    Frame(16);
    EXPECT_EQ(receiver.codes.size(), 2u);
}

// The compiled scripts' Tes.MainLoop handlers run once a frame, and not
// while the main loops are paused. The handler stands in for a function
// value: its table's slot 2 is its call.
int scriptLoopCalls = 0;
// It counts in a global because the call passes one integer and gives no way back to the test.
int64_t CountScriptLoopCall(int64_t) {
    ++scriptLoopCalls;
    return 0;
}

TEST_F(MainLoop, ScriptMainLoopHandlersRunEachFrameUnlessPaused) {
    // The handler's table starts at slots[1], so slots[3] is its slot 2, and the word in front of
    // the table is a null.
    static void* slots[4] = {nullptr, nullptr, nullptr, reinterpret_cast<void*>(&CountScriptLoopCall)};
    // The count starts at 1 for the test's own hold. Taking and letting go around a call then
    // never brings it to 0, which matters because the object lives on the stack.
    struct {
        void** table;
        uint64_t count;
        void* bound;
    } handler{&slots[1], 1, nullptr};
    scriptLoopCalls = 0;
    TesMainLoopList()->push_back(&handler);
    Frame(16);
    Frame(16);
    EXPECT_EQ(scriptLoopCalls, 2);
    control->pauseMainLoops = true;
    Frame(16);
    EXPECT_EQ(scriptLoopCalls, 2);
    // The list does not belong to this test and would keep the address of the local handler after
    // it ends.
    TesMainLoopList()->clear();
    EXPECT_EQ(handler.count, 1u) << "each call held it and let it go";
}

// With the game's Lua state: handlers are called by name, in order, and a
// failing one does not stop the next.
class MainLoopWithLua : public MainLoop {
protected:
    // The Lua setup needs the game of the control that the base class makes, so it comes second.
    // The handlers of these tests log into the global table calls.
    void SetUp() override {
        MainLoop::SetUp();
        ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
        ASSERT_TRUE(RunLuaString("calls = {}"));
    }
    void TearDown() override {
        CloseLuaState();
        MainLoop::TearDown();
    }
    std::string Eval(const std::string& expression) { return controltest::EvalLua(expression); }
};

TEST_F(MainLoopWithLua, MainLoopHandlersRunInOrderUnlessPaused) {
    ASSERT_TRUE(RunLuaString("function a() calls[#calls + 1] = 'a' end\n"
                             "function broken() error('no') end\n"
                             "function b() calls[#calls + 1] = 'b' end"));
    // The failing handler stands between the other two, so b can be logged only if its error is
    // caught and the loop goes on.
    control->GetLuaHandlers().mainLoop = {"a", "broken", "b"};
    Frame(16);
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "a,b");
    // This flag is separate from pauseEngineUpdate. It holds back the Lua handlers here and the
    // compiled scripts' handlers in the test above.
    control->pauseMainLoops = true;
    Frame(16);
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "a,b");
}

TEST_F(MainLoopWithLua, EngineEventsReachTheHandlersInQueueOrderOnce) {
    ASSERT_TRUE(
        RunLuaString("function first(name, payload) calls[#calls + 1] = '1:' .. name .. '=' .. payload end\n"
                     "function second(name, payload) calls[#calls + 1] = '2:' .. name end"));
    control->GetLuaHandlers().engineEvent = {"first", "second"};
    // The events come from another thread, while the handlers run in the thread that calls
    // MainLoop. Joining first makes sure both are queued before the frame, so the order can be
    // checked.
    std::thread audio([] {
        QueueEngineEvent("AudioEvent", "(38,1)");
        QueueEngineEvent("AudioEvent", "(38,2)");
    });
    audio.join();
    Frame(16);
    // One event goes to all handlers before the next is taken, hence 1, 2, 1, 2 and not 1, 1, 2,
    // 2.
    EXPECT_EQ(Eval("table.concat(calls, ',')"),
              "1:AudioEvent=(38,1),2:AudioEvent,1:AudioEvent=(38,2),2:AudioEvent");
    Frame(16);
    EXPECT_EQ(Eval("#calls"), "4") << "each event is handed out once";
}

TEST_F(MainLoopWithLua, VariableTweensAssignGlobalsAndTableFields) {
    ASSERT_TRUE(RunLuaString("t = {}"));
    TTween tween;
    tween.Init(EaseLinearIn, false, false, 0, 10, 100);
    control->AddVariableTween(tween, "x");
    // A dotted name sets a field of an existing table, so t is created above. The plain global x
    // needs no such preparation.
    control->AddVariableTween(tween, "t.y");
    control->AddVariableTween(tween, "t.y"); // replaces the first t.y
    EXPECT_EQ(control->GetTweenLists().luaVariableTweens.size(), 2u);
    Frame(0);
    Frame(50);
    // The values are assigned as Lua floats, which is why the text is 5.0 and not 5.
    EXPECT_EQ(Eval("x"), "5.0");
    EXPECT_EQ(Eval("t.y"), "5.0");
    Frame(50);
    // The frame that reaches the end still writes the final value before the tween leaves the
    // list.
    EXPECT_EQ(Eval("x"), "10.0");
    EXPECT_TRUE(control->GetTweenLists().luaVariableTweens.empty());
}

} // namespace
