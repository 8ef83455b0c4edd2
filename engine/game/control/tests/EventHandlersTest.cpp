// The Lua handler registry: registration rules, the action-area call, and
// the saved form written before a savegame and read after one.

#include "game/control/EventHandlerForm.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/objects/RunningAnimations.h"
#include "lua/SavegameLuaTables.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"

namespace {

// Registers Lua handlers by name, writes them into one string of the game object and reads that
// string back, checking what survives in each direction. Saved and Load go through the same data
// field a savegame carries, so a test can compare the exact form or supply a damaged one. Names
// are checked twice: on registering, against the characters the form uses as separators, and on
// loading, against the functions the game scripts define. Object tweens share the string and come
// last in it.
class EventHandlers : public interactiontest::InteractionTest {
protected:
    void TearDown() override {
        // These four names are kept behind free functions rather than in the control, so they
        // would still be set for the next test if they were not emptied here.
        SetAnimationStartedHandler("");
        SetAnimationStoppedHandler("");
        SetTextStartedHandlerName("");
        SetTextStoppedHandlerName("");
        InteractionTest::TearDown();
    }
    std::string Saved() {
        control->WriteEventHandlers();
        return Game().GetStringWx(xn::GameRegisteredEventHandlers).ToUtf8();
    }
    // Stores the form as a loaded savegame would and then applies it. What is already registered
    // stays in place until then, so tests can see which lists are replaced and which are kept.
    void Load(const std::string& form) {
        Game().SetStringWx(xn::GameRegisteredEventHandlers, wxString::FromStdString(form), kSetQuiet);
        control->ReadEventHandlers();
    }
    TLuaHandlers& Handlers() { return control->GetLuaHandlers(); }
};

TEST_F(EventHandlers, TheSavedFormListsEveryKindInItsOrder) {
    control->AddMainLoopHandler("tick");
    control->AddMainLoopHandler("tock");
    control->AddMouseEventHandler("f", {1, 4});
    control->AddMouseEventHandler("g", {9});
    control->AddKeyEventHandler("keys");
    control->AddEngineEventHandler("events");
    control->AddActionAreaHandler("areas");
    SetAnimationStartedHandler("began");
    SetTextStoppedHandlerName("said");
    // A semicolon ends each kind, a colon follows its name, commas separate handlers and bars the
    // codes of a mouse handler: "f|1|4" is f with codes 1 and 4. Kinds without a handler are
    // written with an empty value.
    EXPECT_EQ(Saved(),
              "mainLoop:tick,tock;mouseEvent:f|1|4,g|9;keyEvent:keys;engineEvent:events;actionArea:areas;"
              "animationStarted:began;animationStopped:;textStarted:;textStopped:said;objtweens:");
}

TEST_F(EventHandlers, ANameIsHeldOnceAndAMouseHandlerKeepsItsFirstCodes) {
    control->AddMainLoopHandler("tick");
    control->AddMainLoopHandler("tick");
    control->AddMouseEventHandler("f", {1});
    // The second call is dropped as a whole: codes 4 and 9 are not merged into the handler, which
    // keeps its code 1.
    control->AddMouseEventHandler("f", {4, 9});
    EXPECT_EQ(Handlers().mainLoop, std::vector<std::string>{"tick"});
    ASSERT_EQ(Handlers().mouse.size(), 1u);
    EXPECT_EQ(Handlers().mouse[0].codes, std::vector<int32_t>{1});
}

TEST_F(EventHandlers, NamesTheSavedFormCannotHoldAreRefused) {
    LogCapture log;
    // The first four names contain a separator of the saved form: "a,b" would come back as the two
    // handlers a and b. The empty name could not be told from a kind without handlers.
    for (const char* name : {"a;b", "a:b", "a,b", "a|b", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(control->AddMainLoopHandler(name));
        EXPECT_FALSE(control->AddMouseEventHandler(name, {4}));
        EXPECT_FALSE(control->AddKeyEventHandler(name));
        EXPECT_FALSE(control->AddEngineEventHandler(name));
        EXPECT_FALSE(control->AddActionAreaHandler(name));
    }
    EXPECT_TRUE(Handlers().mainLoop.empty());
    EXPECT_TRUE(Handlers().mouse.empty());
    EXPECT_NE(log.Text().find("a|b"), std::string::npos) << "the refusal names the name";
}

TEST_F(EventHandlers, ASaveWithoutMainLoopNamesKeepsTheCurrentOnes) {
    const std::string form = Saved();
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(form.rfind("mainLoop:;", 0), 0u);
    control->AddMainLoopHandler("registered since");
    // An empty value means "nothing saved", not "remove all", so the handler registered after
    // saving stays.
    Load(form);
    EXPECT_EQ(Handlers().mainLoop, std::vector<std::string>{"registered since"});
}

TEST_F(EventHandlers, LoadingReplacesTheListsThatCarryAValue) {
    // Loading keeps only names of script functions, so the ones expected to survive must exist
    // before Load runs.
    Lua("function a() end; function b() end; function f() end; function bad() end; function talk() end");
    control->AddMainLoopHandler("old");
    control->AddKeyEventHandler("oldKeys");
    // The empty entry between a and b is skipped, and so are the empty section, the unknown kind
    // and the section without a colon. Of "bad|x|13" the unreadable x is dropped and 13 is kept,
    // while a mouse entry with no code at all is left out. The empty keyEvent value leaves
    // "oldKeys" registered.
    Load("mainLoop:a,,b;;mouseEvent:f|1|4,lone|,||,bad|x|13;keyEvent:;textStarted:talk;unknown:x;broken");
    EXPECT_EQ(Handlers().mainLoop, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(Handlers().mouse.size(), 2u) << "a lone f| is not restored";
    EXPECT_EQ(Handlers().mouse[0].name, "f");
    EXPECT_EQ(Handlers().mouse[0].codes, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(Handlers().mouse[1].name, "bad");
    EXPECT_EQ(Handlers().mouse[1].codes, std::vector<int32_t>{13});
    EXPECT_EQ(Handlers().key, std::vector<std::string>{"oldKeys"});
    EXPECT_EQ(GetTextStartedHandlerName(), "talk");
}

TEST_F(EventHandlers, ASavegameNamesOnlyFunctionsOfTheGameScripts) {
    // A crafted savegame: the engine event handler "require" with a search
    // path into another folder would load <folder>/LoadingSavegameSuccess.lua.
    ScratchDir elsewhere;
    elsewhere.Write("LoadingSavegameSuccess.lua", "escaped = true");
    Lua("function tick() end; notAFunction = 1");
    TTesObjRef path = Make(eScriptVariables, "path");
    // Builds the form in which a save holds a global Lua table: "package" is marked as global and
    // lists "path" among its items. Restoring it must not change the real package.path, which is
    // read beforehand for comparison.
    path.SetInt(xn::ScriptVariableKeyType, LUA_TSTRING, kSetQuiet);
    path.SetInt(xn::ScriptVariableValueType, LUA_TSTRING, kSetQuiet);
    path.SetStringUtf8(xn::ScriptVariableValue, TUtf8String::FromCStr((elsewhere / "?.lua").c_str()),
                       kSetQuiet);
    TTesObjRef package = Make(eScriptVariables, "package");
    package.SetInt(xn::ScriptVariableKeyType, LUA_TSTRING, kSetQuiet);
    package.SetInt(xn::ScriptVariableValueType, LUA_TTABLE, kSetQuiet);
    package.SetBool(xn::ScriptVariableIsGlobalVar, true, kSetQuiet);
    package.SetLinks(xn::ScriptVariableItems, TObjectVector{path}, false);
    const std::string searchPath = Eval("package.path");
    LogCapture log;
    // Of the main loop names only tick is a function the scripts define: print belongs to Lua
    // itself, notAFunction is a number and missing does not exist. The names for the other kinds
    // are Lua's own functions and are dropped too. The tick given for animationStopped is kept, so
    // handlers held as a single name follow the same rule.
    Load("mainLoop:tick,print,notAFunction,missing;engineEvent:require;keyEvent:dofile;mouseEvent:load|1;"
         "textStarted:require;animationStopped:tick");
    RestoreLuaGlobals(Root());
    // Had "require" stayed registered, this event would call it with the event's name as a module
    // name, and the global "escaped" would then be set.
    control->EngineEventHandler("LoadingSavegameSuccess", "slot");
    EXPECT_EQ(Eval("escaped"), "(nil)") << "no file outside the game is read";
    EXPECT_EQ(Eval("package.path"), searchPath);
    EXPECT_EQ(Handlers().mainLoop, std::vector<std::string>{"tick"});
    EXPECT_TRUE(Handlers().engineEvent.empty());
    EXPECT_TRUE(Handlers().key.empty());
    EXPECT_TRUE(Handlers().mouse.empty());
    EXPECT_EQ(GetTextStartedHandlerName(), "");
    EXPECT_EQ(GetAnimationStoppedHandler(), "tick");
    EXPECT_NE(log.Text().find("\"require\" is dropped"), std::string::npos);
}

TEST_F(EventHandlers, ObjectTweensKeepTheirDigitsAcrossASave) {
    TTesObjRef meter = Make(eValues, "Meter");
    ObjectTween tween;
    // Seven digits are chosen on purpose: the usual default of six significant digits would write
    // 1234567 as 1.23457e+06 and lose the last one.
    tween.first.Init(EaseByIndex(21), false, false, 1234567, -7654321, 1234567);
    tween.first.elapsed = 1000001;
    tween.second.Init(EaseByIndex(21), false, false, 0.5, 0.25, 1234567);
    tween.object = meter;
    tween.fieldId = xn::ValueInt;
    control->AddObjectTween(tween);
    ObjectTween looping = tween;
    // A looping tween is left out of the saved form, so the string must hold one entry although
    // two tweens are registered.
    looping.first.loop = true;
    looping.fieldId = xn::ValueFloat;
    control->AddObjectTween(looping);
    const std::string form = Saved();
    const std::string expected =
        "(" + std::to_string(meter.GetRef().tableIndex) + "," + std::to_string(meter.GetRef().objectId) +
        ")#" + std::to_string(xn::ValueInt) + "#1234567#-7654321#1234567#21#1000001#0.5#0.25|";
    // "objtweens:" has 10 characters, so the comparison starts right after it. The entry holds the
    // object, the field, two values, the duration, the index of the ease and the elapsed time,
    // then the two values of the second tween.
    EXPECT_EQ(form.substr(form.find("objtweens:") + 10), expected) << "a looping tween is not saved";
    // Emptied first, so that the tween found after loading must come from the string.
    control->GetTweenLists().objectTweens.clear();
    Load(form);
    ASSERT_EQ(control->GetTweenLists().objectTweens.size(), 1u);
    const ObjectTween& restored = control->GetTweenLists().objectTweens[0];
    EXPECT_TRUE(restored.object == meter);
    EXPECT_EQ(restored.first.duration, 1234567);
    EXPECT_EQ(restored.first.elapsed, 1000001);
    // The form carries one elapsed time for both tweens. The second was never given one above, yet
    // after loading it has the same 1000001 as the first.
    EXPECT_EQ(restored.second.elapsed, 1000001);
    EXPECT_EQ(restored.first.ease, EaseByIndex(21));
}

TEST_F(EventHandlers, ShortOrUnreadableTweensAreDropped) {
    // An existing tween is added first, so the empty list at the end shows that loading replaced
    // the old list even though no saved entry was usable.
    control->AddObjectTween([this] {
        ObjectTween tween;
        tween.object = Make(eValues, "Old");
        tween.fieldId = xn::ValueInt;
        return tween;
    }());
    // A full entry has nine fields. The first one here has eight, the second ends in nan, which is
    // no usable number, and the third has x where the field id belongs.
    Load("objtweens:(3,1)#5#0#1#100#0#0#0|(3,1)#5#0#1#100#0#0#0#nan|(3,1)#x#0#1#100#0#0#0#1");
    EXPECT_TRUE(control->GetTweenLists().objectTweens.empty());
}

TEST_F(EventHandlers, ARestoredValueBeyondTheIntRangeStopsAtItsEnd) {
    TTesObjRef meter = Make(eValues, "Meter");
    const std::string id = std::to_string(meter.GetRef().objectId);
    // 1e300 is a readable, finite number, so the entry is accepted; the limit applies later, when
    // the value is written to the integer field.
    Load("objtweens:(20," + id + ")#" + std::to_string(xn::ValueInt) + "#1e300#1e300#10#0#0#0#0|");
    ASSERT_EQ(control->GetTweenLists().objectTweens.size(), 1u);
    // A step of 16 goes past the duration of 10. Converting such a large double straight to an int
    // is undefined in C++, so the value has to be cut to the int range first.
    control->GetTweenLists().objectTweens[0].Step(16);
    EXPECT_EQ(meter.GetInt(xn::ValueInt), INT32_MAX);
}

TEST_F(EventHandlers, ActionAreaHandlersHearEnterAndLeave) {
    Lua("heard = ''\nfunction area(change, area, character) heard = heard .. change .. ' ' end");
    control->AddActionAreaHandler("area");
    // The flag becomes the handler's first argument: true arrives as "ENTER" and false as "LEAVE".
    control->ActionAreaEvent(true, Make(eActionAreas, "Door"), hero);
    control->ActionAreaEvent(false, Make(eActionAreas, "Door"), hero);
    EXPECT_EQ(Eval("heard"), "ENTER LEAVE ");
}

TEST_F(EventHandlers, AMainLoopHandlerThatUnregistersDoesNotSkipTheNext) {
    Lua("calls = ''\nfunction first() calls = calls .. 'a'; dropFirst() end\n"
        "function second() calls = calls .. 'b' end");
    // Lua takes a plain function pointer here, so the lambda cannot capture anything and has to
    // reach the control through GetGameControl.
    lua_register(EngineLuaState(), "dropFirst", [](lua_State*) -> int {
        GetGameControl()->RemoveMainLoopHandler("first");
        return 0;
    });
    control->AddMainLoopHandler("first");
    control->AddMainLoopHandler("second");
    // In the first loop "first" removes itself while the handlers are being called, yet "second"
    // must still run, giving "ab"; the second loop adds "b". If the removal made the loop skip a
    // handler, the result would be "ab".
    control->MainLoop();
    control->MainLoop();
    EXPECT_EQ(Eval("calls"), "abb");
}

} // namespace
