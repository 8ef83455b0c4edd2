#pragma once

// The Debug page (workspace -4): the hot keys' toolbar with the remote
// console's buttons, the source view with breakpoints, and the call stack,
// variables and log docks over the DebugSessionState. Also the editor-wide
// debugger keys and the remote console's claim on input.

#include "ui/toolkit/DataProvider.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class DockManager;
class Event;

class CallstackDataProvider : public DataProvider {
public:
    CallstackDataProvider();
    ~CallstackDataProvider() override;
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
};

class VariablesDataProvider : public DataProvider {
public:
    VariablesDataProvider();
    ~VariablesDataProvider() override;
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
};

class LogDataProvider : public DataProvider {
public:
    LogDataProvider();
    ~LogDataProvider() override;
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
};

DockManager* CreateDebugWorkspace();
bool HandleDebuggerKey(Event& event);
void ShowCallStackRow(const std::vector<uint64_t>& selection);

// The remote console: while on, key presses and typed text go to the
// player, but for the keys of a stopped player's break loop (F5, F10, F11,
// with Shift too), which stay the editor's.
bool ForwardRemoteConsoleEvent(const SDL_Event& event);
// While the console is on, the status row says where the keys go.
void ShowRemoteConsoleState();
void ToggleRemoteConsole();
void ToggleRemoteDiagnostics();
bool& RemoteConsole();
bool& Diagnostics();

// The source text of an object's script, and whether it is Lua: Scripts
// (table 30) field 652 in Lua; action parts (table 8) field 654, Lua when
// field 161 holds 138, else Orlin; any other table field 904 in Orlin.
std::string ObjectSourceText(int32_t table, const class TTesObjRef& object, bool& lua);
