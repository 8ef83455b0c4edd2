// The runners that load and call Lua code in the game's state. None of them
// lets a Lua error reach engine code: each logs its fixed messages and gives
// its failure result, and each leaves the Lua stack as it found it (apart from
// what RunLuaChunk, CallLuaReference and LoadReadLuaFile say they leave).
// Texts from the game, command strings and debugger input load as text only:
// a precompiled chunk is refused, since a crafted one can corrupt memory.
#pragma once

#include <cstdint>
#include <string>

class wxString;
struct lua_State;
struct TFileRead;

// A file; with the runtime mode set, under the handler "debugfunc". False on
// a load or run error ("Failed to load and run file '%s' in Lua: %s").
bool RunLuaFile(const wxString& path);
// The same without handler, for a UTF-8 path.
bool RunLuaFileUtf8(const char* path);
// A source text named by itself; false on a load or run error ("Failed to run
// string in Lua: %s", "String content: %s").
bool RunLuaString(const char* text);
// A source text under a chunk name, always under the handler. True leaves
// exactly one value on top of the stack, the chunk's first result (nil when it
// returned none), for the caller to read and pop; false leaves nothing.
bool RunLuaChunk(const char* text, const char* chunkName);
// A game script: under the handler when the runtime mode is set and the name
// is not empty. False when it does not load or fails while it runs.
bool LoadLuaScript(const char* text, const char* chunkName);
// LoadLuaScript with an empty name.
bool RunLuaScriptText(const char* text);
// Calls the function kept under the registry reference with the n arguments
// the caller pushed. False when the call failed ("Failed to run reference in
// Lua: %s"), so a failing callback ends; true when it returned no value;
// otherwise the truth of its last result, which is popped (earlier results
// stay for the caller to clear).
bool CallLuaReference(int32_t reference, int32_t argumentCount);

// What luaL_loadfilex in text mode ("t") does with the file, for a file the
// caller has read with ReadRegularFile: the same chunk (a byte-order mark and
// a first line starting with '#' skipped, the line numbers kept, named
// "@path"), a precompiled chunk refused ("attempt to load a binary chunk
// (mode is 't')"), the same status and the same message pushed when the read
// failed ("cannot open %s: %s", "cannot read %s: %s"). The text is cut to the
// chunk in place.
int LoadReadLuaFile(lua_State* state, const std::string& path, const TFileRead& read, std::string& text);

// Pushes the global "debugfunc", the script error handler, and gives its
// index; 0 (nothing pushed) when a script has replaced it with something that
// cannot be called.
int PushScriptErrorHandler(lua_State* state);
// The same, saying only whether it pushed the handler: for callers that
// address the stack from the top and so never need its index.
bool TryPushScriptErrorHandler(lua_State* state);

// The first 120 characters of a script, every backslash-n a blank: a one-line
// preview for messages.
wxString ShortenScriptText(const wxString& text);
