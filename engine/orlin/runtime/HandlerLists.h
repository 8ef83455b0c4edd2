#pragma once

// The multicast lists of scripts: the handler lists EventHandler,
// IEventHandler and IIEventHandler (function values called with none, one
// or two ints) and the hook lists of the text hooks (script objects). A
// list value is one word, the address of its vector; copies of the value
// share the vector. Each element holds one reference.
//
// A handler is a function value: table, count word, then the object it is
// bound to. Its invoke entry is slot 2 of its table; the word in front of
// the table is its class's type record.

#include <cstdint>
#include <vector>

using ScriptHandlerVector = std::vector<void*>;

// The invoke entry of a function-value class without a call of its own;
// Call skips handlers that still hold it (or nothing).
void ScriptDefaultInvoke(void* closure);

// A new, empty vector for a list's storage; it lives until exit.
ScriptHandlerVector* NewHandlerListStorage();

// Calls every handler the list held when the call began and still holds
// when its turn comes, in order: handlers that change the list meanwhile
// change what later calls see.
void EventHandlerCall(ScriptHandlerVector* list);
void IEventHandlerCall(ScriptHandlerVector* list, int32_t a);
void IIEventHandlerCall(ScriptHandlerVector* list, int32_t a, int32_t b);

// list is the address of the list value. A list without storage is the
// range failure.
void HandlerListAddAssign(ScriptHandlerVector** list, void* handler);
// Removes every handler of the given one's class bound to the same object.
void HandlerListSubAssign(ScriptHandlerVector** list, void* handler);
void HookListAddAssign(ScriptHandlerVector** list, void* hook);
// Removes every entry that is the object itself.
void HookListSubAssign(ScriptHandlerVector** list, void* hook);

// Call as a member of the list value, which takes the value's address.
void EventHandlerCallAt(ScriptHandlerVector** list);
void IEventHandlerCallAt(ScriptHandlerVector** list, int32_t a);
void IIEventHandlerCallAt(ScriptHandlerVector** list, int32_t a, int32_t b);

// The statics MainLoop and IIEvent of Tes: their storage is made on the
// first read and lives until exit.
void TesGetMainLoop(ScriptHandlerVector** result);
void TesGetIIEvent(ScriptHandlerVector** result);

// The storage of Tes.MainLoop, which the game's frame walks.
ScriptHandlerVector* TesMainLoopList();
// Calls call(invoke, handler) as Call would call each handler, so the
// caller can run each call under a guard of its own.
void EventHandlerCallEach(ScriptHandlerVector* list, bool (*call)(void* invoke, void* handler));
// Calls call(hook, context) for each hook the list held when the walk began
// and still holds when its turn comes; each is held during its call.
void HookListCallEach(ScriptHandlerVector* list, void (*call)(void* hook, void* context), void* context);
// Empties the list, releasing its elements.
void HandlerListClear(ScriptHandlerVector* list);

// The engine's lists of script text hooks (Game.TextTextHook and
// Game.TextRenderHook), which the text drawing walks.
ScriptHandlerVector* GameTextTextHookList();
ScriptHandlerVector* GameTextRenderHookList();
void GameGetTextTextHook(ScriptHandlerVector** result);
void GameGetTextRenderHook(ScriptHandlerVector** result);
