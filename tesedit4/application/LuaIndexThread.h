#pragma once

// The thread that keeps the editor's Lua symbol index current: a full
// rebuild after a project load (the request (-2,-2)), one Script or Action
// Part re-indexed per change notice. Requests queue under their own mutex
// and each wakes the thread once; the index changes under the index mutex
// (the lock of EditorLuaGlobalIndex), objects are read under the project's
// data gate, and no two of these are ever held at once.

#include "data/store/TObjectId.h"

#include <atomic>
#include <string>

class LuaGlobalIndex;
class LuaSymbolIndex;
class TTessarline;

// The editor's one index and the Lua service's form of it, which script
// editors complete from; both guarded by EditorLuaGlobalIndex().lock.
LuaSymbolIndex& EditorLuaSymbols();
LuaGlobalIndex& EditorLuaGlobalIndex();

void RequestLuaIndex(const TObjectId& id);
// Runs until the quit flag is set and the thread is woken.
int LuaIndexThreadMain();
// Wakes the thread once without a request (to see the quit flag).
void WakeLuaIndexThread();
// Requests not taken yet.
size_t PendingLuaIndexRequests();

// One request against a root; read under the data gate, written under the
// index mutex. Requests for tables other than 8 and 30 do nothing.
void HandleLuaIndexRequest(TTessarline& root, const TObjectId& id, LuaSymbolIndex& index, LuaGlobalIndex& globals);

// The id text a Script or Action Part is a source under: "(table,id)".
std::string LuaSourceName(const TObjectId& id);
