// Script commands for tests: "record" keeps what its call parsed into, "step"
// is an undoable command that writes every run, undo and discard into a
// journal, and "hooked" runs a Lua hook that calls another command before it
// pushes its own result. Each fixture registers the commands with the syntax
// it needs; the command table is emptied with the state.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LuaTestSupport.h"
#include "lua/CommandTable.h"
#include "lua/ScriptHooks.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"

struct TRecordedCall {
    std::vector<TScriptValue> arguments;
    std::map<std::string, TScriptValue> flags;
    int calls = 0;
};

inline TRecordedCall& Recorded() {
    static TRecordedCall recorded;
    return recorded;
}

class CmdRecord : public TCommand {
public:
    bool Run() override {
        TRecordedCall& recorded = Recorded();
        recorded = TRecordedCall{{}, {}, recorded.calls + 1};
        for (size_t i = 0; GetArgument(i); ++i) {
            TScriptValue* value = nullptr;
            GetArgument(i, &value);
            recorded.arguments.push_back(*value);
        }
        wxString name;
        for (size_t i = 0; i < Arguments().flags.Count(); ++i) {
            GetFlagNameAt(i, name);
            TScriptValue* value = nullptr;
            GetFlagValue(name, &value);
            recorded.flags[name.ToUtf8()] = *value;
        }
        return Execute();
    }
    bool Execute() override { return true; }
};

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A step that does and undoes by writing to the journal; an entry of the
// failing set ("do X", "undo X") makes that step's call fail instead.
class CmdStep : public TCommand {
public:
    static std::set<std::string>& Failing() {
        static std::set<std::string> failing;
        return failing;
    }
    bool IsUndoable() override { return true; }
    bool Run() override {
        TScriptValue* name = nullptr;
        if (GetArgument(0, &name)) m_name = name->GetString().ToUtf8();
        return Execute();
    }
    bool Execute() override {
        if (Failing().count("do " + m_name)) return false;
        Journal().push_back("do " + m_name);
        LastCommandResult().SetString(wxString::FromCStr(m_name.c_str()));
        PushScriptValue(EngineLuaState(), LastCommandResult());
        return true;
    }
    bool Undo() override {
        if (Failing().count("undo " + m_name)) return false;
        Journal().push_back("undo " + m_name);
        return true;
    }
    void OnDiscard() override { Journal().push_back("discard " + m_name); }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// Runs the Lua function "inner" as a hook, then pushes its own result.
class CmdHooked : public TCommand {
public:
    bool Run() override { return Execute(); }
    bool Execute() override {
        CallLuaHook("inner", {}, {});
        LastCommandResult().SetInt(42);
        PushScriptValue(EngineLuaState(), LastCommandResult());
        return true;
    }
};

inline int RecordEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdRecord>(), "record");
}
inline int StepEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdStep>(), "step");
}
inline int HookedEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdHooked>(), "hooked");
}

// Sets the global and files the syntax under the name.
inline void RegisterTestCommand(lua_State* L, const char* name, lua_CFunction entry,
                                std::unique_ptr<TCommandSyntax> syntax) {
    lua_pushcfunction(L, entry);
    lua_setglobal(L, name);
    RegisterCommandSyntax(wxString::FromCStr(name), std::move(syntax));
}
