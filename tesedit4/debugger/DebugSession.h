#pragma once

// The editor's half of a debug or profiling session: once a pass the UI
// thread takes the player's queued messages and applies them to the
// DebugSessionState. The payloads are outside input; nothing in them can
// make the editor crash or stall.

#include "debugger/DebugSessionState.h"

#include <cstdint>
#include <string>
#include <vector>

// The status bar's colour while a player is connected (0xBBGGRR).
constexpr int32_t kConnectedColour = 0x5599FF;

void ProcessDebugMessages();
// The pass itself, for the open project's file: the connection notices and
// every queued message. True when any message was handled.
bool ProcessDebugQueue(const std::string& projectFile);
void HandleDebugMessage(uint32_t tag, const std::string& payload);

// The rows of an "LSTA" payload, innermost first; a frame whose source key
// cannot be read ends the list.
std::vector<CallStackRow> ParseCallStack(const std::string& payload);
// A row's text in the call-stack list.
std::string StackDisplayText(const std::string& key, const std::string& name, int32_t line);
// "LOGM": each line of the payload, the piece after the last line feed too.
void AddLogLines(const std::string& payload);
// "PFFR": one more frame, kept in the slowest-first order as well.
void AddProfileFrame(const std::string& payload);

// What every resume does: the stack goes, the page forgets the stopped
// line, the player is no longer paused.
void ResumeSteps();
// The player went away: a stop it left behind is over too.
void EndDebugSession();

// The main window's status row shows the text, in the colour it has.
void ShowDebugStatus(const std::string& text);

// Sends a tag-only message or a payload to the connected player (nothing
// without one).
void SendDebugTag(const char (&letters)[5]);
void SendDebug(const char (&letters)[5], const std::string& payload);
