#pragma once

// Orlin debugging for the editor: the interpreter's line check that stops
// at breakpoints and carries out pause and step commands, and the stack of
// interpreted calls with their variables by name. Compiled code has no
// line checks: a player under the debugger interprets its scripts.

#include <cstdint>
#include <string>

struct MIRInterpFrame;

// Sets the interpreter's line hook; functions prepared after it carry the
// check. Call before the game's scripts are compiled.
void InstallOrlinLineChecks();

// Tells the interpreter which lines may stop now: every line while a pause
// or step is pending, else the lines of the breakpoints. The poll and the
// break loop call it after the editor's commands.
void WatchOrlinLines();

// The hook: polls the link when periodic (every 10001 checks) and makes the
// stop and step decisions for the frame's line, with the depth its
// interpreted calls give.
void OrlinLineCheck(MIRInterpFrame* frame, bool periodic);

// The name of the script the frame's function is in: "(40,<id>)" for a game
// script's block container, empty when it has none (the built-in library).
std::string OrlinSourceKey(const MIRInterpFrame* frame);

// The interpreted calls from the frame outwards.
int32_t OrlinCallDepth(const MIRInterpFrame* frame);

// The "LSTA" payload of the interpreted calls from the frame outwards: no
// error message, each call's script, class-qualified function and line,
// no upvalues, its parameters and the locals declared before its line with
// their text forms; the engine hook running as a last pseudo level.
std::string OrlinStackMessage(const MIRInterpFrame* frame);
