// The client's profiler operations and the hooks that connect the debugger
// to the Lua binding.

#include "debug/FrameProfiler.h"
#include "debug/LuaCallProfiler.h"
#include "debug/LuaDebugging.h"
#include "debug/TDebugClient.h"
#include "lua/LuaHooks.h"

namespace {

constexpr uint32_t kFrameProfileTag = MakeDebugTag("PFFR");
constexpr uint32_t kCallProfileTag = MakeDebugTag("PFLU");
// The editor takes the call profile before the player goes on shutting down.
constexpr int kSummaryWaitMs = 5000;

void BeginZoneHook(int32_t kind, const char* name, int32_t thread) {
    DebugClient().ProfilerBeginZone(kind, name, thread);
}

void EndZoneHook(int32_t kind, int32_t thread) {
    DebugClient().ProfilerEndZone(kind, thread);
}

void EndCallZoneHook() {
    DebugClient().ProfilerEndCallZone();
}

void SetContextHook(const wchar_t* name) {
    Debugger().ScriptErrorContext = name ? name : L"";
}

} // namespace

void TDebugClient::BeginZone(int32_t kind, const char* name, int32_t thread) {
    m_frameProfiler->Begin(kind, name, thread);
}

void TDebugClient::EndZone(int32_t thread) {
    m_frameProfiler->End(thread);
}

void TDebugClient::EndCallZone() {
    m_callProfiler->CloseOpenNode();
}

void TDebugClient::ProfileLuaEvent(lua_State* L) {
    m_callProfiler->Step(L);
}

void TDebugClient::SendProfileFrame() {
    if (!FrameProfilerOn) return;
    Send(kFrameProfileTag, m_frameProfiler->TakeFrame());
}

void TDebugClient::SendProfileSummary() {
    if (!LuaProfilerOn) return;
    int32_t roots = 0;
    const std::string summary = m_callProfiler->Summary(roots);
    if (roots == 0 || !IsConnected()) return;
    Send(kCallProfileTag, summary);
    m_system.sleepMs(kSummaryWaitMs);
}

void InstallDebuggerHooks() {
    TLuaHooks& hooks = LuaHooks();
    hooks.debugError = LuaDebugErrorFunction;
    // Off, the engine's zone calls end at the binding's test for a hook:
    // they stay in hot paths at the cost of a call that does nothing.
    hooks.profilerBeginZone = FrameProfilerOn ? BeginZoneHook : nullptr;
    hooks.profilerEndZone = FrameProfilerOn ? EndZoneHook : nullptr;
    hooks.profilerEndCallZone = LuaProfilerOn ? EndCallZoneHook : nullptr;
    hooks.setScriptErrorContext = SetContextHook;
}
