#pragma once

// What the player's command classes share (private to the commands): the
// Lua entry every command class gets, the table that binds names to entries,
// and readers of the parsed arguments.

#include "lua/CommandTable.h"
#include "lua/TCommand.h"
#include "lua/TScriptValue.h"

#include <memory>
#include <span>
#include <string>

struct lua_State;
using lua_CFunction = int (*)(lua_State*);

// Every command class derives from TCommand through this, which gives it
// LuaEntry, the function bound to its global. Self names its global in kName.
template <class Self> class TPlayerCommand : public TCommand {
public:
    static int LuaEntry(lua_State* state) {
        return CommandLuaEntry(state, std::make_unique<Self>(), Self::kName);
    }
};

struct TPlayerCommandEntry {
    const char* name;
    lua_CFunction entry;
};

template <class Cmd> constexpr TPlayerCommandEntry EntryOf() {
    return {Cmd::kName, &Cmd::LuaEntry};
}

// Each group of commands lists its entries.
std::span<const TPlayerCommandEntry> ActionCommandEntries();
std::span<const TPlayerCommandEntry> WindowCommandEntries();
std::span<const TPlayerCommandEntry> ShaderCommandEntries();
std::span<const TPlayerCommandEntry> DeviceCommandEntries();
std::span<const TPlayerCommandEntry> StoreCommandEntries();

// Gives every object userdata the method "to".
void RegisterObjectTweenMethod();

// The synthetic input event of createEvent, its kind numbered as the
// command's event names; first and second are the command's third and
// fourth arguments. False when the event cannot be queued.
bool PostSyntheticEvent(int32_t kind, const wxPoint& position, int32_t first, int32_t second);

// A position in game pixels as a window position: scaled from the game
// resolution to the viewport, each product truncated, then offset.
struct TViewport;
wxPoint GameToWindowPosition(const wxPoint& position, const wxPoint& resolution, const TViewport& viewport);
// Warps the pointer there and queues the motion for the event pump.
void MoveCursorTo(const wxPoint& position);

// Fills the syntax record of the command of that name; false for a name
// without one.
class TCommandSyntax;
bool DefinePlayerCommandSyntax(const char* name, TCommandSyntax& syntax);

// Parsed arguments by position; false (out unchanged) when the call did not
// give the argument.
bool ArgumentInt(TCommand& command, size_t index, int32_t& out);
bool ArgumentFloat(TCommand& command, size_t index, float& out);
bool ArgumentBool(TCommand& command, size_t index, bool& out);
bool ArgumentString(TCommand& command, size_t index, wxString& out);
bool ArgumentUtf8(TCommand& command, size_t index, std::string& out);
bool ArgumentPoint(TCommand& command, size_t index, wxPoint& out);
bool ArgumentObject(TCommand& command, size_t index, TTesObjRef& out);

// Sets the command result and pushes it.
void ReturnInt(int32_t value);
void ReturnBool(bool value);
void ReturnPoint(const wxPoint& value);
void ReturnRect(const TRect& value);
void ReturnString(const wxString& value);
void ReturnObject(const TTesObjRef& value);

// The warning of a keyword argument outside its list: "Unsupported <what> '%s'.".
void LogUnsupported(const wchar_t* what, const wxString& name);
