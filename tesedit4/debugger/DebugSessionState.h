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

// A player's log lines and profiler frames are kept up to this many, the
// newest; the oldest go a batch at a time, so that a player that logs on
// for hours (or a peer that floods the link) costs a bounded amount of
// memory and each line or frame a constant time.
constexpr size_t kKeptDebugRecords = 100000;
constexpr size_t kDebugRecordTrim = 1000;

struct DebugSessionState {
    // At most kKeptDebugRecords + kDebugRecordTrim - 1 lines, the newest.
    std::vector<std::string> LogLines;
    std::vector<CallStackRow> CallStack;
    int32_t SelectedFrame = 0;
    bool Paused = false;
    std::string ShownSourceKey;
    // The newest frames as LogLines keeps its lines; their labels keep
    // counting from the first frame of the run.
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
