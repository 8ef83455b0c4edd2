/*
 * Provides the script commands getObject and getTime. Registering one binds a Lua global to its
 * entry function and files its syntax under the same name. A call wraps a new command object in
 * CommandLuaEntry; the object's Run reads arguments or flags into members and passes on to
 * Execute, which stores the result in LastCommandResult() and pushes a value for Lua. The
 * stopwatch is the one state here that getTime calls share.
 */
#include "lua/ObjectCommands.h"

#include <limits>
#include <memory>

#include "data/store/TTesObjRef.h"
#include "lua/CommandArgType.h"
#include "lua/CommandTable.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaState.h"
#include "lua/ObjectReferences.h"
#include "lua/ScriptValueLua.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"

namespace {

const wchar_t* const kGroup = L"TesObjectCmds";

// The stopwatch of getTime: started by the first reading, shared by every
// script and never reset by loading a game. It counts in 64 bits: a reading
// after 24.8 days is no negative number.
class TScriptStopWatch {
public:
    TScriptStopWatch() : m_start(LuaTickCount()) {}
    // Subtracted before the conversion, so the signed value only has to hold the time passed, not
    // the tick count itself.
    int64_t Elapsed() const { return static_cast<int64_t>(LuaTickCount() - m_start); }
    void Restart() { m_start = LuaTickCount(); }

private:
    uint64_t m_start;
};

// Built on the first call, so the first getTime starts the count and reads about 0.
TScriptStopWatch& ScriptStopWatch() {
    static TScriptStopWatch watch;
    return watch;
}

// name serves both as the Lua global and as the key of the syntax, so the two cannot drift apart.
// A global that already has this name is replaced.
void RegisterCommand(lua_State* L, const wchar_t* name, lua_CFunction entry,
                     void (*define)(TCommandSyntax&)) {
    lua_pushcclosure(L, entry, 0);
    // Also pops the closure, which leaves the Lua stack as it was.
    lua_setglobal(L, wxString(name).ToUtf8().c_str());
    auto syntax = std::make_unique<TCommandSyntax>();
    define(*syntax);
    RegisterCommandSyntax(name, std::move(syntax));
}

} // namespace

bool CmdGetObject::Run() {
    TScriptValue* value = nullptr;
    // The positions 0 and 1 follow the order of the AddArgument calls in DefineGetObjectSyntax;
    // reordering there means changing them here.
    if (GetArgument(0, &value)) m_path = value->GetString();
    // A missing second argument counts as true, as the command's documentation promises.
    m_logWarning = GetArgument(1, &value) ? value->GetBool() : true;
    return Execute();
}

bool CmdGetObject::Execute() {
    TTesObjRef object;
    // The outcome is not tested: object starts out default-constructed and goes on to the script
    // whether or not the path led anywhere.
    ParseObjectReference(m_path, object, m_logWarning);
    // Has to be set before the push, which reads the value back from the same slot.
    LastCommandResult().SetObject(object);
    PushScriptValue(EngineLuaState(), LastCommandResult());
    return true;
}

bool CmdGetTime::Run() {
    static const wxString name = L"reset";
    TScriptValue* reset = nullptr;
    // Both parts are needed: a flag passed as reset=false is present but must not restart the
    // watch.
    m_reset = GetFlagValue(name, &reset) && reset->GetBool();
    return Execute();
}

bool CmdGetTime::Execute() {
    // Read before the restart, so a resetting call still returns the time up to itself: after 3500
    // ms it gives 3500, and the next call counts from 0.
    const int64_t elapsed = ScriptStopWatch().Elapsed();
    if (m_reset) ScriptStopWatch().Restart();
    // Scripts get the whole count; the engine's 32-bit slot takes it as a
    // float once it no longer fits.
    if (elapsed <= std::numeric_limits<int32_t>::max())
        LastCommandResult().SetInt(static_cast<int32_t>(elapsed));
    else
        LastCommandResult().SetFloat(static_cast<double>(elapsed));
    // Pushed from elapsed and not from the result slot: at 2147483648 ms, one past the 32-bit
    // limit, the slot holds a float while the script still gets an integer.
    lua_pushinteger(EngineLuaState(), static_cast<lua_Integer>(elapsed));
    return true;
}

// Adds each argument just before its documentation, in the order in which scripts pass them.
void DefineGetObjectSyntax(TCommandSyntax& syntax) {
    syntax.AddArgument(kScriptString, true);
    syntax.AddArgumentDoc(L"path_or_tuple",
                          L"Path to a Tessarline Object. The path has to start with a table name, then "
                          L"follows the object name in "
                          L"brackets ('[',']') - only the game table does not have an object name. "
                          L"Optionally a field name (field "
                          L"type must either be t_link or t_links) can follow after a dot '.'. For t_links "
                          L"fields you must specify "
                          L"an object name in brackets ('[',']'). For t_link fields there are no brackets. "
                          L"Alternatively you can "
                          L"also pass in a tuple with the table id and the object id, e.g. \"(0,3)\".");
    // Added with false where the path has true; CmdGetObject::Run fills in the default when it is
    // missing.
    syntax.AddArgument(kScriptBool, false);
    syntax.AddArgumentDoc(
        L"logWarning", L"If true (default) a warning will be printed to the log file if the object could not "
                       L"be found.");
    syntax.AddReturnValue(L"tessarlineObject",
                          L"The found tessarline object or an empty object if no object was found.");
    syntax.AddExample(
        L"Access object by scanning whole object table (object name must be unique for whole table)",
        L"getObject(\"Conditions[door_open?]\") -- get condition with name 'door open?'");
    syntax.AddExample(L"Specific object access",
                      L"getObject(\"Scenes[office].SceneConditions[door_open?]\") -- get "
                      L"condition 'door open?' linked to scene 'office'");
    syntax.SetCategory(L"getObject", kGroup);
}

void DefineGetTimeSyntax(TCommandSyntax& syntax) {
    syntax.SetSecondDescription(
        L"Returns the number of milli seconds since the command was called the first time (or the timer was "
        L"reset). Use this command for relative time measurements. E.g. call this command twice at different "
        L"locations and calculate the time differential to see the time passed. ");
    // The long name must stay "reset", since CmdGetTime::Run looks the flag up by it; the
    // documentation below is attached by the short one.
    syntax.AddFlag(L"r", L"reset", kScriptBool, false);
    syntax.SetFlagDoc(
        L"r",
        L"If true the timer will be reset and the next call(s) will return the time passed since "
        L"this call.",
        L"", L"");
    syntax.AddReturnValue(L"time", L"Milli seconds");
    syntax.AddExample(
        L"", L"-- we'll use this function to check current time elapsed & decide what action to "
             L"perform\nfunction checkTime()\n  if getTime() > 3000 then -- if time elapsed is more "
             L"than 3 seconds then ...\n    -- do some action\n    getTime({flags=1, reset=true}) -- "
             L"let's reset timer back to zero\n  end\nend\n\n-- the checkTime() function would be "
             L"most effective if included in a mainLoop event handler");
    syntax.SetCategory(L"getTime", kGroup);
}

// Each call gets a new command object, so no path or warning setting carries over from an earlier
// call.
int GetObjectLuaEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdGetObject>(), "getObject");
}

int GetTimeLuaEntry(lua_State* L) {
    return CommandLuaEntry(L, std::make_unique<CmdGetTime>(), "getTime");
}

void RegisterGetObjectCommand(lua_State* L) {
    RegisterCommand(L, L"getObject", GetObjectLuaEntry, DefineGetObjectSyntax);
}

void RegisterGetTimeCommand(lua_State* L) {
    RegisterCommand(L, L"getTime", GetTimeLuaEntry, DefineGetTimeSyntax);
}

// The globals are set in the given state, so a newly created Lua state needs this call again
// before its scripts can use the commands.
void RegisterObjectCommands(lua_State* L) {
    RegisterGetObjectCommand(L);
    RegisterGetTimeCommand(L);
}
