// The command layer's life and its texts. InitCommandSystem and
// ShutdownCommandSystem bracket the Lua state, the command table and the undo
// queue; ExecuteCommandString runs a command text (how the editor makes every
// change, so that it lands in the queue).
#pragma once

#include <cstdint>

class TScriptValue;
class TTessarline;
class wxString;

// Sets up the Lua state over the root (the root must outlive it) and creates
// the queue. False when the state cannot be made.
bool InitCommandSystem(TTessarline* root, const wxString& localAppDir, const wxString& localResourcesDir);
// Deletes the queue's commands, the command table and the state.
void ShutdownCommandSystem();

// Runs the Lua text (source only). On success out, when given, points at the
// last command's result, and the last command the text queued gets the mark,
// the text and the caption. False (logged with the text) on a load or run
// error; commands queued before the error stay as they are.
bool ExecuteCommandString(const wxString& text, TScriptValue** out, int32_t mark, const wxString& caption);

// The text as a Lua string literal, by the rules of Lua's %q (control
// characters as escapes): put into a command text, a value stays one string
// whatever characters it holds.
wxString QuoteLuaString(const wxString& text);
