#pragma once

// Where the editor's debugger, which sits far above the window loop, joins
// it: the per-pass drain of the player's messages, the remote console's
// claim on SDL events, and the debugger's hot keys before the main frame
// sees a key. The program registers them; null hooks do nothing.

#include <SDL.h>

class Event;

using DebugPassHook = void (*)();
// True when the event went to the player and the editor must not see it.
using RemoteConsoleHook = bool (*)(const SDL_Event& event);
// True when the key event was the debugger's.
using DebuggerKeyHook = bool (*)(Event& event);

void SetDebugPassHook(DebugPassHook hook);
void SetRemoteConsoleHook(RemoteConsoleHook hook);
void SetDebuggerKeyHook(DebuggerKeyHook hook);

void RunDebugPassHook();
bool RunRemoteConsoleHook(const SDL_Event& event);
bool RunDebuggerKeyHook(Event& event);
