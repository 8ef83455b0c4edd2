#pragma once

// Actions in a test: a game control with an empty game, the game's Lua state
// (parts mark their work in the Lua string "marks"), the action trace on and
// the log captured, and builders of actions and parts. A frame is one action
// update followed by the deletion of finished runs, as the main loop does.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "debug/TraceFlags.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/RunningActions.h"
#include "game/control/tests/GameControlFixture.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/ObjectUserdata.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace actiontest {

// The fields of one part; what a command does not read stays at its default.
struct TPart {
    int32_t command = 0;
    int32_t i = 0;
    int32_t altInt = 0;
    int32_t altInt2 = 0;
    TTesObjRef link;
    TTesObjRef altLink;
    std::string text;
    bool disabled = false;
};

// Counts the notified writes of one field of an object.
class FieldWrites : public TEventHandlerInterface {
public:
    FieldWrites(const TTesObjRef& object, int32_t field) : m_object(object), m_field(field) {
        m_object.AddListener(this, false);
    }
    ~FieldWrites() { m_object.RemoveListener(this); }
    void HandleEvent(int32_t fieldId, TTessarlineObject*) override { count += fieldId == m_field ? 1 : 0; }
    int count = 0;

private:
    TTesObjRef m_object;
    int32_t m_field;
};

// A part that appends its mark to the Lua string "marks".
inline TPart Mark(const std::string& mark) {
    return TPart{.command = ac::ExecuteScript, .text = "marks = marks .. '" + mark + "'"};
}

// The If part, then "t" in its branch and "f" in its Else branch.
inline std::vector<TPart> Branches(const TPart& ifPart) {
    return {ifPart, Mark("t"), TPart{.command = ac::Else}, Mark("f"), TPart{.command = ac::Endif}};
}

// A compiled function of a test: its call is a C++ function; a coroutine's
// steps count down.
class TestFunction : public ScriptFunction {
public:
    std::function<bool(int64_t&)> call;
    std::function<bool(std::span<const TTesObjRef>, bool&)> callWithObjects;
    int coroutineSteps = -1; // a coroutine that goes on for this many steps
    int calls = 0;

    bool HasCode() const override { return true; }
    bool IsCoroutine() const override { return coroutineSteps >= 0; }
    bool Call(int64_t& result) override {
        ++calls;
        return call ? call(result) : (result = 0, true);
    }
    bool CallWithObjects(std::span<const TTesObjRef> objects, bool& result) override {
        ++calls;
        return callWithObjects ? callWithObjects(objects, result) : (result = false, true);
    }
    CoroutineObject* StartCoroutine() override;
};

class TestCoroutine : public CoroutineObject {
public:
    explicit TestCoroutine(int steps) : m_steps(steps) {}
    bool Step() override { return m_steps-- > 0; }

private:
    int m_steps;
};

inline CoroutineObject* TestFunction::StartCoroutine() {
    ++calls;
    return new TestCoroutine(coroutineSteps);
}

class ActionTest : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
        ASSERT_TRUE(RunLuaString("marks = ''"));
        TraceFlags() = kTraceAction;
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        DeleteAllActions();
        ClearActionPartRegistries();
        for (auto& [id, function] : ActionPartFunctions())
            function->Release();
        ActionPartFunctions().clear();
        log.reset();
        TraceFlags() = 0;
        CloseLuaState();
        GameControlTest::TearDown();
    }

    TTessarlineGame& Root() { return *control->GetGame(); }
    // The first object of the table with the name; empty when none has it.
    TTesObjRef Find(int32_t table, const char* name) {
        TObjectVector all;
        Root().GetObjects(table, all, false);
        for (const TTesObjRef& object : all)
            if (std::string(object.GetName().c_str()) == name) return object;
        return TTesObjRef();
    }
    TTesObjRef MakeAction(const char* name, const std::vector<TPart>& parts) {
        TTesObjRef action = Root().CreateObject(eActions, Game(), xn::GameActions, true);
        action.SetName(TUtf8String::FromCStr(name));
        for (const TPart& part : parts)
            AddPart(action, part);
        return action;
    }
    TTesObjRef AddPart(const TTesObjRef& action, const TPart& fields) {
        TTesObjRef part = Root().CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetInt(xn::ActionPartCommand, fields.command, kSetQuiet);
        part.SetInt(xn::ActionPartInt, fields.i, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, fields.altInt, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt2, fields.altInt2, kSetQuiet);
        part.SetLink(xn::ActionPartLink, fields.link, false);
        part.SetLink(xn::ActionPartAltLink, fields.altLink, false);
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(fields.text.c_str()), kSetQuiet);
        part.SetBool(xn::ActionPartDisabled, fields.disabled, kSetQuiet);
        return part;
    }
    TTesObjRef MakeValue(const char* name, int32_t number) {
        TTesObjRef value = playertest::MakeObject(Root(), eValues, name);
        value.SetInt(xn::ValueInt, number, kSetQuiet);
        return value;
    }
    // An object of the game's items (ObjectIsItem set), owned by nothing.
    TTesObjRef MakeItem(const char* name) {
        TTesObjRef item = playertest::MakeObject(Root(), eObjects, name);
        item.SetBool(xn::ObjectIsItem, true, kSetQuiet);
        return item;
    }
    TTesObjRef MakeCondition(const char* name, bool value) {
        TTesObjRef condition = playertest::MakeObject(Root(), eConditions, name);
        condition.SetBool(xn::ConditionIsVariable, true, kSetQuiet);
        condition.SetBool(xn::ConditionValue, value, kSetQuiet);
        return condition;
    }
    // Starts the action and runs frames until it is gone (at most limit).
    void Frame(int32_t delta = 16) {
        UpdateActions(delta, false);
        DeleteFinishedActions();
    }
    int FramesUntilDone(const TTesObjRef& action, int limit = 100) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (!IsActionRunning(action)) return frame;
        }
        return -1;
    }
    std::string Marks() { return Eval("marks"); }
    std::string Eval(const std::string& expression) {
        if (!RunLuaChunk(("return tostring(" + expression + ")").c_str(), "test")) return "(failed)";
        std::string result = lua_tostring(EngineLuaState(), -1);
        lua_pop(EngineLuaState(), 1);
        return result;
    }
    // The object a Lua global holds; empty for anything else.
    TTesObjRef LuaObject(const char* global) {
        lua_State* L = EngineLuaState();
        lua_getglobal(L, global);
        TTesObjRef object;
        if (lua_isuserdata(L, -1)) ToObjectRef(L, -1, object);
        lua_pop(L, 1);
        return object;
    }
    // A registry reference to the Lua function the chunk returns.
    int32_t LuaFunctionReference(const std::string& chunk) {
        lua_State* L = EngineLuaState();
        if (!RunLuaChunk(chunk.c_str(), "test")) return -1;
        return luaL_ref(L, LUA_REGISTRYINDEX);
    }
    // Registers a compiled function the test owns.
    TestFunction* PartFunction(const TTesObjRef& part) {
        auto* function = new TestFunction;
        ActionPartFunctions()[part.GetRef().objectId] = function;
        return function;
    }
    bool Logged(const std::string& text) { return log->Text().find(text) != std::string::npos; }
    size_t CountLogged(const std::string& text) {
        const std::string all = log->Text();
        size_t count = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<LogCapture> log;
};

} // namespace actiontest
