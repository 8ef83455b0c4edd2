#pragma once

// The player's debugger state: what the editor asked the running scripts to
// do (pause, step over, step out), where they are, the breakpoints and the
// engine hook now running. Main thread only; nothing of it is saved.

#include "debug/TBreakpointTable.h"

#include <cstdint>
#include <string>

struct TDebuggerState {
    // The next script step stops.
    bool PauseRequested = false;
    // Stop at the next step of StepDepth on a line other than StepLine, or on
    // a return below StepDepth.
    bool StepOver = false;
    // Stop at the first step below StepDepth.
    bool StepOut = false;
    int32_t StepDepth = 0;
    int32_t StepLine = 0;
    // The line and source name of the script code the hook saw last.
    int32_t CurrentLine = 0;
    std::string CurrentSource;
    // Whether a breakpoint is in CurrentSource, as the breakpoint table of
    // generation sourceCheckedAt said: the lines of a script without any
    // are passed over at once.
    static constexpr uint64_t kUnchecked = UINT64_MAX;
    bool sourceHasBreakpoints = false;
    uint64_t sourceCheckedAt = kUnchecked;
    // Hook calls since the hook last polled the link.
    int32_t HookEventCount = 0;
    // The engine hook or section running now (a literal; never null).
    const wchar_t* ScriptErrorContext = L"";
    // The editor opened the text console: script errors do not stop.
    bool ConsoleOpenFlag = false;
    TBreakpointTable breakpoints;
};

TDebuggerState& Debugger();

// Set once at start-up from the profiler option, and only with a debugger.
// Plain globals: the profiler zones test them on the engine's hot paths.
inline bool FrameProfilerOn = false;
inline bool LuaProfilerOn = false;
