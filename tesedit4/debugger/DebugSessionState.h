#pragma once

// What the editor knows of the player it debugs or profiles: the log lines,
// the stack of a stopped player with its variables, and the profiler's
// frames. The session fills it from the player's messages; the Debug and
// Profiler pages, rebuilt on every visit, only show it. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

class CallstackDataProvider;
class VariablesDataProvider;
class LogDataProvider;
class ListBox;
class ScriptEditorB;

struct DebugVariable {
    std::string name;
    std::string value;
};

struct CallStackRow {
    std::string sourceKey;
    std::string displayText;
    int32_t line = -1;
    std::vector<DebugVariable> Locals;
    std::vector<DebugVariable> Upvalues;
};

struct ProfileFrame {
    std::string payload;
    double time = 0.0;
};

// The current Debug page's parts; all null while no page exists.
struct DebugPageReferences {
    CallstackDataProvider* callstack = nullptr;
    ListBox* callstackList = nullptr;
    VariablesDataProvider* variables = nullptr;
    ListBox* variablesList = nullptr;
    LogDataProvider* log = nullptr;
    ListBox* logList = nullptr;
    ScriptEditorB* source = nullptr;
};

struct DebugSessionState {
    std::vector<std::string> LogLines;
    std::vector<CallStackRow> CallStack;
    int32_t SelectedFrame = 0;
    bool Paused = false;
    std::string ShownSourceKey;
    std::vector<ProfileFrame> ProfileFrames;
    std::vector<std::string> FrameLabels;
    std::vector<double> FrameTimes;
    std::vector<int32_t> FramesBySlowest;
    int32_t FrameCount = 0;
    std::string ProfileSummary;
    DebugPageReferences page;
};

DebugSessionState& DebugState();

// The variables of the selected stack row; null while the stack is empty or
// the selection lies outside it.
const std::vector<DebugVariable>* SelectedLocals();
